#pragma once
// The words as sung: the notation of a song's `sung` lines read into syllables, and the notes of
// its melody with their places in time, so that each syllable can be put under its note.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_content.h"
#include "platform/problem.h"

namespace velloran::app::catalogue {

// Holds the syllable before it over one more note.
inline constexpr std::string_view hold_mark = "_";
// Joins two syllables of one word.
inline constexpr std::string_view syllable_joint = "--";
// Ends a line of the song inside a lyric line: the singer's line, where a long lyric line is sung
// as two. Phrases and lyric lines end lines of the song without one.
inline constexpr std::string_view line_mark = "/";

struct SungSyllable {
  std::string_view text;      // as written, punctuation included; the hold mark for a hold
  bool hold = false;          // the syllable before it goes on over this note
  bool word_goes_on = false;  // a later syllable of the same word follows
  bool word_went_on = false;  // an earlier syllable of the same word came before
  bool line_ends = false;     // the last note of a line of the song
};

// The syllables and holds of one phrase, one for each of its notes.
using SungPhrase = std::vector<SungSyllable>;
// Stanza by stanza, phrase by phrase.
using SungSetting = std::vector<std::vector<SungPhrase>>;

// Reads one phrase's notation; the texts point into `notation`.
Result<SungPhrase> read_sung_phrase(std::string_view notation);
// Reads every stanza; a problem names the stanza and phrase it lies in. Where the sung words
// follow `lyrics`, the end of each lyric line ends a line of the song.
Result<SungSetting> read_sung_words(std::span<const SungStanza> sung,
                                    std::span<const std::string_view> lyrics = {});

// The words that the syllables spell, holds left out: "Free", "dom!" make "Freedom!".
std::vector<std::string> words_sung(std::span<const SungSyllable> syllables);
// The pieces of `text` between its spaces, pointing into it.
std::vector<std::string_view> space_separated(std::string_view text);
// The words of text lines, split at spaces.
std::vector<std::string> words_of_lines(std::span<const std::string_view> lines);
// How a syllable is written under its note: "Free-" when its word goes on, "_" for a hold.
std::string underlay_of(const SungSyllable& syllable);

// A note or rest of a phrase, times in 64ths of a whole note.
struct TimedNote {
  int pitch = -1;  // semitones above C of octave 0; -1 for a rest
  int onset = 0;   // from the start of the phrase
  int length = 0;
  bool rest() const { return pitch < 0; }
};

// Each phrase's notes and rests as the music interpreter plays them from the start settings.
Result<std::vector<std::vector<TimedNote>>> timed_phrases(std::span<const std::string_view> melody);

int bar_length(Metre metre);
// Where a moment of a phrase falls in its bar: 0 on the barline.
int place_in_bar(int onset, Metre metre, int pickup);
// Beat 1 of every metre, beat 3 in 4/4, beat 4 in 6/8.
bool on_strong_beat(int onset, Metre metre, int pickup);

// A note as the music string writes it: "G8", "C+4.", "P4"; with its octave first ("O3C4")
// when `with_octave`.
std::string note_name(const TimedNote& note, bool with_octave);

}  // namespace velloran::app::catalogue
