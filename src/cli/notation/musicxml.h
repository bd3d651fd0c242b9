#pragma once
// A song as MusicXML 4.0 (partwise), the form notation programs import: one part with the key,
// the metre and the tempo, every note and rest at its written length, ties across barlines, and
// each stanza's syllables as numbered lyrics under their notes.

#include <string>

#include "cli/notation/score.h"

namespace velloran::cli::notation {

// The whole document, UTF-8. `software` names the program in the encoding notes.
std::string musicxml_document(const Score& score, const std::string& software);

}  // namespace velloran::cli::notation
