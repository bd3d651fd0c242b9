#pragma once
// What a song is: one record, written in the song's own file songs/NN-name.cpp. Everything about
// a song is there (its place in the menu, its screen, its words, its tune and its setting), so a
// song is edited in that one file. The list of the songs is in song_catalogue.h.
//
// The fields of a song's record
// -----------------------------
// .number        its place in the menu, 1 to song_count; the file's NN.
// .menu_title    the name in the index menu ("Freedom!").
// .title         the heading on the song's own screen ("FREEDOM").
// .reference     the passage it follows ("Galatians 5:1"); "" shows none. Every reference shown
//                is also on the scripture index page (scripture_index.cpp).
// .clear_colour  the colour the screen is cleared to: colour_of(foreground, background), with
//                the 16 text colours 0-15 (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
//                6 brown, 7 light grey, 8-15 their bright forms) and backgrounds 0-7.
// .layout        SongLayout::framed, the words in a double-lined box, or SongLayout::custom, a
//                screen drawn stroke by stroke.
// A framed song's box:
// .box_top, .box_left   the row (1-25) and column (1-80) of its top left corner;
// .inner_width          the columns between its borders: the longest lyric line fills it but
//                       for `lyric_indent` spaces before and one after;
// .box_colour           the colour of the box and everything in it;
// .lyric_indent         spaces before each lyric line;
// .rows                 its rows inside the borders, top to bottom: B a blank row, T(pad) the
//                       title after `pad` spaces, R(pad) the reference after `pad` spaces, L the
//                       next lyric line (screen_parts.h).
// A custom song's screen:
// .strokes       what is printed where, in order: each stroke a row, a column, a colour and its
//                pieces (spaces, a box character, the title, the reference, lyric line k).
// Every song:
// .prompt_row    the row where the replay prompt stands, 25 unless the song says otherwise.
// .lyrics        the lines the screen shows, in order.
// .melody        the tune, one music string for each phrase (notes A-G with + for a sharp and a
//                length, P for a rest, O for the octave, T for the tempo), played one after the
//                other; the replay prompt plays them again.
// .key           "G major", "E minor", ...: the notes of the tune keep to it.
// .metre         Metre::four_four, Metre::three_four or Metre::six_eight.
// .pickup        how long the phrase runs before its first barline: Length::none when every
//                phrase starts on a downbeat, Length::eighth, Length::quarter, ... (see Length).
// .sung          the words laid on the notes, stanza by stanza (below).
// .chords        the chords a leader plays, one line for each phrase of the melody, the same for
//                every stanza; empty until the song is harmonised (below).
// .outside_key   every chord of `chords` that lies outside the key, each with the reason it is
//                there: {"A7", "V7 of V: leads into the half close on 'free'"}.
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
// each lyric line and at the end of each phrase. A word sung in as many syllables is parted the
// same way in every song ("prais -- es" throughout), unless its meaning moves the break ("pres --
// ent", "pre -- sent").
//
// When the words are longer than one playing of the tune, they form stanzas of one metre: `sung`
// lists them, each set to the whole tune, and the replay prompt plays the tune again for the next
// one. The song's comment says so.
//
// `metre` and `pickup` place the barlines: the first barline of every phrase falls `pickup`
// after the phrase begins (its rests included), then one every bar; every phrase fills whole
// bars, so the beats run on unbroken from phrase to phrase.
//
// Chords
// ------
// A line of `chords` is cut at the phrase's barlines (placed by `metre` and `pickup` exactly as
// for `sung`) into segments separated by `|`: with a pickup, the first segment is the pickup and
// the last is the rest of the phrase's last bar; without one, every segment is a whole bar. Every
// segment of the phrase is written, in order. The tokens of a segment, separated by spaces, split
// it into equal parts: 4 tokens in a 4/4 bar are its beats, 3 in 3/4, 2 in 6/8 its dotted
// quarters. A token is a chord symbol, `.` (the chord before goes on) or `-` (no chord, only
// where nothing has sounded yet in the song, as in a pickup). A chord symbol is a root A-G with
// an optional # or b, then a quality: nothing (major), m, 7, m7, maj7, 6, m6, sus2, sus4, 7sus4,
// dim, aug or add9; then optionally / and a bass note (C/E, D/F#). In 4/4 with an eighth pickup:
//
//     "- | C . F . | G7 . C . | F . C/E . | G"
//
// What the checks ask of a song's chords (tests/catalogue_chords_test.cpp; run them with
// `ctest --preset default -R Chord`; each fault names the song, bar and beat): every symbol
// reads and every segment splits evenly; at least 80% of the notes on the first beat of a bar
// belong to the chord sounding there; the last chord is the tonic, with a chord on V or IV
// before it; every chord with a note outside the key (a minor key's raised sixth and seventh are
// in it) is named in `outside_key` with its reason, and `outside_key` names no other.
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
// rests counted in the melody table (tests/catalogue_tables.h), each phrase filling whole bars,
// steps, key and endings.
//
// What the singing measure asks (tests/catalogue_stress_test.cpp; run it with
// `ctest --preset default -R SongMeasure`; espeak-ng gives each word's stress): no weak syllable
// on a stronger place in the bar than a stressed neighbour in its line ("all THE day long",
// "Je-SUS"), no weak syllable on a downbeat, every line ending on degree 1, 3 or 5 of the key (2
// as a half close after a comma, semicolon, colon or question), no two songs sharing a run of six
// notes in pitch and rhythm or their first four intervals, at most 7 songs opening with the
// rising fourth from degree 5 to the tonic and at most 6 of one range. The faults a song still
// has are listed in tests/singing_faults/NN.txt until they are mended;
// `build/default/velloran_singing_report N` prints where each lies and the song's figures.

#include <cstdint>
#include <span>
#include <string_view>

namespace velloran::app {

// A cell colour: foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in bit 7.
using TextAttribute = std::uint8_t;
constexpr TextAttribute colour_of(int foreground, int background) {
  return static_cast<TextAttribute>(foreground | (background << 4));
}
constexpr int foreground_of(TextAttribute a) {
  return a & 0x0F;
}
constexpr int background_of(TextAttribute a) {
  return (a >> 4) & 0x07;
}

enum class SongLayout { framed, custom };
enum class BoxRowKind { blank, title, reference, lyric };

struct BoxRow {
  BoxRowKind kind;
  int pad = 0;  // spaces before the title or the reference
};

// One piece of a stroke's content, printed in order from the stroke's place.
struct StrokePiece {
  enum class Kind {
    spaces,     // `count` spaces
    character,  // character `code` once
    repeated,   // character `code`, `count` times
    title,      // the song's title
    reference,  // the song's reference
    lyric,      // lyric line `count` (1-based)
    fill_to,    // spaces until the stroke is `count` cells long
  };
  Kind kind;
  int count = 0;
  int code = 0;
};

struct ScreenStroke {
  int row;
  int column;
  TextAttribute colour;
  std::span<const StrokePiece> content;
};

namespace catalogue {

enum class Metre { four_four, three_four, six_eight };

// Durations in the words' settings are counted in 64ths of a whole note: a dotted 32nd is 3.
inline constexpr int whole_note = 64;

// The lengths a pickup can have, in 64ths of a whole note.
struct Length {
  static constexpr int none = 0;
  static constexpr int sixteenth = whole_note / 16;
  static constexpr int eighth = whole_note / 8;
  static constexpr int dotted_eighth = whole_note * 3 / 16;
  static constexpr int quarter = whole_note / 4;
  static constexpr int dotted_quarter = whole_note * 3 / 8;
  static constexpr int half = whole_note / 2;
  static constexpr int dotted_half = whole_note * 3 / 4;
};

// One stanza of the words as sung: a line of notation for each phrase of the melody.
using SungStanza = std::span<const std::string_view>;

// A chord of a song's `chords` that lies outside its key, and why it is there.
struct OutsideKeyChord {
  std::string_view chord;
  std::string_view reason;
};

}  // namespace catalogue

struct SongRecord {
  int number = 0;
  std::string_view menu_title{};
  std::string_view title{};
  std::string_view reference{};  // empty: no reference shown
  TextAttribute clear_colour = colour_of(7, 0);
  SongLayout layout = SongLayout::framed;
  // framed songs only
  int box_top = 0;
  int box_left = 0;
  int inner_width = 0;
  TextAttribute box_colour = 0;
  int lyric_indent = 0;
  std::span<const BoxRow> rows{};
  // custom songs only
  std::span<const ScreenStroke> strokes{};
  // every song
  int prompt_row = 25;
  std::span<const std::string_view> lyrics{};
  std::span<const std::string_view> melody{};  // phrases, each a music string
  std::string_view key{};                      // "G major", "E minor", ...
  catalogue::Metre metre = catalogue::Metre::four_four;
  int pickup = catalogue::Length::none;  // 64ths from the start of a phrase to its first barline
  std::span<const catalogue::SungStanza> sung{};  // the words laid on the notes, stanza by stanza
  std::span<const std::string_view> chords{};     // a line of chord notation for each phrase
  std::span<const catalogue::OutsideKeyChord> outside_key{};
};

}  // namespace velloran::app
