// The Word (John 1:1-5), in the words of the World English Bible: "In the beginning was the
// Word, and the Word was with God, and the Word was God. The same was in the beginning with God.
// All things were made through him. Without him, nothing was made that has been made. In him was
// life, and the life was the light of men. The light shines in the darkness" are kept as it has
// them ("All things were made through Him" turned round to "Through Him all things were made",
// and "And" before "without", as the King James Version has it); the last clause, "the darkness
// hasn't overcome it", is sung "The darkness has not overcome the light", so that the line ends
// on the word it means. The passage's last sentence comes back as the refrain.
//
// G major, 3/4, a quarter-note pickup; one stanza, every bar with its stress on the downbeat: a
// long first note only where a word is stressed, and where a bar must carry "was", "in" or "has"
// they stand inside it, between quarters and eighths. The lines run in spans of two bars or four
// ("And without Him nothing was made / That has been made" four between them) and end on the
// tonic, the third or the fifth, with a half close on "God," and "made;" where the next line goes
// on. What comes back carries the song: the call that opens it, "In the be-", a dotted figure on
// the third rising to the fifth on "-gin-" and falling by steps, is echoed by "was in the
// beginning", "That has been made" and "In Him was life", so that the beginning, the making and
// the life share one figure; "And the Word was with God" and "And the Word was God" climb by the
// same steps, the second a third higher, to the top D; and the two lines of light and darkness,
// the darkness sinking to the low E and D before "has not overcome the light" comes home by steps
// to the tonic, are sung twice, as the close. Unlike its neighbours it opens on a dotted repeated
// note, and it lies in the octave from D to D, below the crowded D to E.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In the beginning was the Word,",
    "And the Word was with God,",
    "And the Word was God.",
    "The same was in the beginning with God.",
    "Through Him all things were made;",
    "And without Him nothing was made",
    "That has been made.",
    "In Him was life,",
    "And the life was the light of men.",
    "The light shines in the darkness,",
    "The darkness has not overcome the light.",
    "The light shines in the darkness,",
    "The darkness has not overcome the light.",
};
constexpr std::string_view melody[] = {
    "T120O2B8B16O3C16D4.C8O2B8A8B4G4G8A8B4.O3C8D4O2A4B4B8O3C8D2C4O2B4G4",
    "D4G4A8B8B8O3C8D4.C8O2B4A2.G2G8A8B4O3C4.D8O2B4A4G8A8B2A4G4.A8F+4A4G4",
    "B8B16O3C16O2B4G4B8B16O3C16D2.O2B2G8A8B2O3C8C8D4C4O2B4A2.G2",
    "D4G4B4A8G8E2D8D8B4.A8G4O3C2O2B8A8B2A4G2",
    "D4G4B4A8G8E2D8D8B4.A8G4O3C2O2B8A8B2A4G2",
};
constexpr std::string_view stanza[] = {
    "In the be -- gin -- ning was the Word, _ And the Word was with God, _ And the Word was "
    "God. _",
    "The same was in the be -- gin -- ning with God. _ Through Him all things were made; _ And "
    "with -- out Him noth -- ing was made _",
    "That has been made. _ In Him was life, _ And the life was the light _ of men. _",
    "The light shines in the dark -- ness, The dark -- ness has not o -- ver -- come the light.",
    "The light shines in the dark -- ness, The dark -- ness has not o -- ver -- come the light.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | G | Em . C | G | D | G . D7 | G",
    "G | G | D . G | D | G | G | Em D . | G . D | C . D | D7 G",
    "G | Em | G | G . C | Em . Am | D7 . G | D | G",
    "D | G | Em . D | G | C . D | G . D | G",
    "D | G | Em . D | G | C . D | G . D | G",
};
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
    .key = "G major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
