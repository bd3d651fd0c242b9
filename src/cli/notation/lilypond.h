#pragma once
// Songs as LilyPond source: the melody engraved with the first stanza's syllables under its
// notes and the further stanzas printed below it as verses; one song alone, or the whole book
// with a contents page and every song on a page of its own.

#include <span>
#include <string>

#include "cli/notation/score.h"

namespace velloran::cli::notation {

// A LilyPond string literal: the text in quotes, with quotes and backslashes escaped.
std::string lilypond_string(const std::string& text);

// The notes of `score` in LilyPond's input language, with bar checks and ties, for the body of
// a voice: e.g. "\\partial 4 d'4 | g'4 g'8 a'8 b'4 ...".
std::string lilypond_notes(const Score& score);

// How the chords of a song are printed above its staff.
struct ChordPrinting {
  int capo = 0;           // the shapes for a capo at this fret, 0 for none
  bool diagrams = false;  // a guitar fret diagram under each chord name
};

// One song, ready for `lilypond`. `lyric_lines` are the words as the screen shows them, printed
// below the music when no stanza is laid under its notes. The chord names stand over the staff.
std::string lilypond_song(const Score& score, std::span<const std::string> lyric_lines,
                          const ChordPrinting& printing = {});

struct BookSong {
  Score score;
  std::vector<std::string> lyric_lines;
};

// The songbook: `title` on a contents page that lists every song with its number, then each
// song from a page of its own.
std::string lilypond_book(const std::string& title, std::span<const BookSong> songs,
                          const ChordPrinting& printing = {});

}  // namespace velloran::cli::notation
