#pragma once
// Songs as LilyPond source: the melody engraved with every stanza's syllables under its notes;
// one song alone, or the whole book with its contents and the songs two to a page where they
// fit.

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

// The songbook: `title` over the contents (every song's number, title, reference and page, and
// an index of titles and first lines), then the songs, each headed by its number and title,
// two to a page where both fit and never a page turn inside one.
std::string lilypond_book(const std::string& title, std::span<const BookSong> songs,
                          const ChordPrinting& printing = {});

}  // namespace velloran::cli::notation
