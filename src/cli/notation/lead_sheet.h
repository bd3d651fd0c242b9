#pragma once
// A song as the words with the chords among them, for the formats that chord-sheet and
// projection programs read (ChordPro, OpenLyrics): the lines of the song in sections, verses
// and refrains, each chord at the syllable it falls on.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "app/catalogue/chords.h"
#include "cli/notation/score.h"

namespace velloran::cli::notation {

// A chord placed in a line's text: it sounds from the syllable that begins at byte `at` (or, at
// the end of a word, from the note that word is held on).
struct SheetChord {
  std::size_t at = 0;
  app::catalogue::ChordSymbol chord;
  friend bool operator==(const SheetChord&, const SheetChord&) = default;
};

struct SheetLine {
  std::string text;  // UTF-8, the syllables joined into their words
  std::vector<SheetChord> chords;
  friend bool operator==(const SheetLine&, const SheetLine&) = default;
};

enum class SectionKind { verse, refrain };

struct SheetSection {
  SectionKind kind = SectionKind::verse;
  std::string name;  // "v1", "c1": one name for each different section, refrains alike
  std::vector<SheetLine> lines;
};

// The sections in the order they are sung. A refrain is a run of lines whose words the song
// sings again elsewhere (case and punctuation aside); the other lines, up to a refrain or a new
// stanza, are a verse. A chord that begins in a rest goes with the syllable after it; one that
// begins while a syllable is held, after that syllable. A song whose words are not yet laid on
// its notes is its `lyric_lines` as one verse, without chords. With `capo` (1 to 11), the chords
// are the shapes a guitarist fingers with a capo at that fret.
std::vector<SheetSection> lead_sheet(const Score& score, std::span<const std::string> lyric_lines,
                                     int capo = 0);

// The key as chord symbols write it: "G", "Em", "Bb".
std::string key_symbol(const Key& key);

}  // namespace velloran::cli::notation
