#pragma once
// The words and the tune of each song, one file each under songs/, so that a song can be edited
// in one place without reading code.
//
// Setting the words of a song
// ---------------------------
// Every song gives its words twice: `lyrics`, the lines the screen shows, and `sung`, the same
// words laid on the notes, one line of notation for each phrase of the melody:
//
//     "Free -- dom! Christ has set us free, _"
//
// Tokens stand between spaces. A word is one token; `--` joins the syllables of a longer word
// ("Free -- dom!"); `_` holds the syllable before it over one more note; `/` ends a line of the
// song inside a lyric line, where a long line of the screen is sung as two. Every note of the
// phrase takes exactly one token other than `--` and `/`, in order; rests take none. Punctuation
// stays on its word, as on the screen. Joined up, the sung syllables are exactly the words of the
// lyric lines, in order, each sung once. The lines of the song end at each `/`, at the end of
// each lyric line and at the end of each phrase.
//
// When the words are longer than one playing of the tune, they form stanzas of one metre: `sung`
// lists them, each set to the whole tune, and the replay prompt plays the tune again for the next
// one. The song's comment says so.
//
// `metre` and `pickup` place the barlines: the first barline of every phrase falls `pickup` 64ths
// of a whole note after the phrase begins (its rests included), then one every bar; every phrase
// fills whole bars, so the beats run on unbroken from phrase to phrase.
//
// What the checks ask of a set song (tests/catalogue_singing_test.cpp; run them with
// `ctest --preset default -R 'Singing|Sung'`):
// - one syllable or hold per note, phrase by phrase and stanza by stanza; a hold follows a sung
//   syllable of its phrase, and a stanza holds at most one for every eight notes;
// - a line of the song that begins with an unstressed word (an article, a preposition, a
//   conjunction, a pronoun, an auxiliary) begins off the strong beats, on a pickup, and no line
//   ends on one (an object pronoun or an auxiliary may, stressed at the end of its clause: "a
//   wretch like me", "what we are");
// - a rest only where the words pause: after a word ending in punctuation or at a line's end;
// - a tune of three or more phrases brings back at least one whole line of music within one
//   playing, and a lyric line whose words come again is sung to the same notes;
// - no two songs open with the same five intervals;
// - the range: nothing below C of octave 2 or above G of octave 3; at most three notes above E
//   of octave 3 in a playing of the tune, each no longer than a quarter note;
// - house style: every lyric line begins with a capital letter (after an opening quotation mark);
//   pronouns for God are capitalised (He, Him, His, You, Your); the words of a speaker whom the
//   passage quotes stand in quotation marks.
// `velloran show N` prints the setting, the syllables under their notes with the barlines, a
// line of the song to a pair of rows, so that each line can be spoken in the rhythm of its notes
// before it is sung. The older checks of tests/catalogue_test.cpp hold as well: the notes and
// rests counted in the melody table, each phrase filling whole bars, steps, key and endings.

#include <array>
#include <span>
#include <string_view>

namespace velloran::app::catalogue {

enum class Metre { four_four, three_four, six_eight };

// Durations in the words' settings are counted in 64ths of a whole note: a dotted 32nd is 3.
inline constexpr int whole_note = 64;

// One stanza of the words as sung: a line of notation for each phrase of the melody.
using SungStanza = std::span<const std::string_view>;

struct SongContent {
  std::span<const std::string_view> lyrics;
  std::span<const std::string_view> melody;  // phrases, each a music string
  std::string_view key;                      // "G major", "E minor", ...
  Metre metre;
  int pickup = 0;                      // 64ths from the start of a phrase to its first barline
  std::span<const SungStanza> sung{};  // the words laid on the notes, stanza by stanza
};

// The list of the songs, in menu order: a song is added here and in its own file.
extern const SongContent song_01, song_02, song_03, song_04, song_05, song_06, song_07, song_08,
    song_09, song_10, song_11, song_12, song_13, song_14, song_15, song_16, song_17, song_18,
    song_19, song_20, song_21, song_22, song_23, song_24, song_25, song_26, song_27;
// Entry k - 1 is song k. Addresses only, so the table is constant although the songs are
// defined in their own files.
inline constexpr std::array<const SongContent*, 27> song_contents = {
    &song_01, &song_02, &song_03, &song_04, &song_05, &song_06, &song_07, &song_08, &song_09,
    &song_10, &song_11, &song_12, &song_13, &song_14, &song_15, &song_16, &song_17, &song_18,
    &song_19, &song_20, &song_21, &song_22, &song_23, &song_24, &song_25, &song_26, &song_27,
};

// The words and tune of song `number`, 1 to 27.
const SongContent& song_content(int number);

}  // namespace velloran::app::catalogue
