#pragma once
// Songs as ChordPro, the plain text that chord-sheet and worship programs read: directives for
// the title, the reference, key, metre and tempo, then the words in verses and refrains with
// each chord in brackets before the syllable it falls on ("Free[C]dom!").

#include <optional>
#include <span>
#include <string>

#include "app/catalogue/passages.h"
#include "cli/notation/score.h"

namespace velloran::cli::notation {

// The song `score` with its words as `lead_sheet` lays them out; with `capo` (1 to 11) the chord
// shapes for a capo at that fret and a {capo:} directive. `passage` ends the song as a comment.
std::string chordpro_song(const Score& score, std::span<const std::string> lyric_lines, int capo,
                          const std::optional<app::catalogue::SongPassage>& passage);

}  // namespace velloran::cli::notation
