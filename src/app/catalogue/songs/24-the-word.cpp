// The Word (John 1:1-5): in the beginning was the Word, and the Word was with God, and the Word
// was God; He was with God in the beginning. Through Him all things were made; without Him nothing
// was made that has been made. In Him was life, and that life was the light of all people. The
// light shines in the darkness, and the darkness has not overcome it. The song follows the
// passage clause by clause and sings its last sentence twice, as a refrain.
//
// C major, 3/4, a quarter-note pickup; one stanza of thirteen iambic lines, one stress to a bar
// on a half note, in five phrases without a rest, as the passage runs on without a break. "In the
// beginning" takes three quick notes before the barline, so that "-gin-" stands on the downbeat
// and "-ning" after it. "And the Word was there with God" and "And the Word Himself was God" are
// sung to the same notes, each "God" held over a falling step to a half close. "In Him was life"
// climbs to the song's peak, E, held on "life", and "that same life" reaches it again; the last
// phrase, "The light is shining in the dark, / And darkness has not put it out", climbs to E on
// "in the dark" and comes home to the tonic on "out", and is sung a second time to close.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In the beginning was the Word,",    "And the Word was there with God,",
    "And the Word Himself was God.",     "He was with God when all began;",
    "Through Him all things were made;", "Without Him nothing came to be",
    "Of all that has been made.",        "In Him was life, and that same life",
    "Was light for all the human race;", "The light is shining in the dark,",
    "And darkness has not put it out.",  "The light is shining in the dark,",
    "And darkness has not put it out.",
};
constexpr std::string_view melody[] = {
    "T120O2G16G16A8O3C2O2B4A2B4O3C2C8D8E2D4C2O2B4A4G4O3C8D8E2D4C2O2B4A4G4",
    "G4O3C2D4E2D4C2O2B4O3C2O2G4A2B4O3C2D4C4O2B4G4A2B4O3C2O2B4A2F4G2",
    "E4F2G4A2B4O3C4O2B4G4O3C2D4E4D4C4D2C4E2C4D2C4O2B2A4B2A4G2",
    "G4O3C2O2B4O3C2D4E2D4C2O2G4A2B4O3C2O2B4A2B4O3C2",
    "O2G4O3C2O2B4O3C2D4E2D4C2O2G4A2B4O3C2O2B4A2B4O3C2",
};
constexpr std::string_view stanza[] = {
    "In the be -- gin -- ning was the Word, And the Word was there with God, _ And the Word "
    "Him -- self was God. _",
    "He was with God when all be -- gan; Through Him all things were made; _ With -- out Him "
    "noth -- ing came to be",
    "Of all that has been made. _ In Him was life, _ and that same life Was light for all the "
    "hu -- man race;",
    "The light is shin -- ing in the dark, And dark -- ness has not put it out.",
    "The light is shin -- ing in the dark, And dark -- ness has not put it out.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
// A light grey panel at columns 17 to 68, rows 2 to 22, framed by black.
constexpr auto strokes = [] {
  constexpr TextAttribute black = colour_of(7, 0);
  constexpr TextAttribute grey = colour_of(7, 7);
  constexpr TextAttribute text = colour_of(1, 7);
  StrokeList<63> list;
  list.add(1, 1, black, spaces<80>);
  int line = 1;
  for (int row = 2; row <= 22; ++row) {
    list.add(row, 1, black, spaces<16>);
    if (row == 2) {
      list.add(2, 17, grey, spaces<52>);
    } else if (row == 3) {
      list.add(3, 17, grey, spaces<23>);
      list.add(3, 40, text, title_text);
    } else if (row == 4) {
      list.add(4, 39, text, reference_text);
    } else if (row != 5 && row != 9 && row != 13 && row != 18 && row != 22) {
      list.add(row, 19, text, lyric_text[line++ - 1]);
    }
    list.add(row, 69, black, spaces<12>);
  }
  for (int row = 23; row <= 25; ++row) list.add(row, 1, black, spaces<80>);
  return list.done();
}();
}  // namespace

const SongRecord song_24 = {
    .number = 24,
    .menu_title = "The Word",
    .title = "THE WORD",
    .reference = "John 1:1-5",
    .clear_colour = colour_of(1, 7),
    .layout = SongLayout::custom,
    .strokes = strokes,
    .lyrics = lyrics,
    .melody = melody,
    .key = "C major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
