// God Has Made Us What We Are (Ephesians 2:10): we are God's workmanship, created in Christ Jesus
// for good works, which God prepared in advance for us to do, that we should walk in them.
//
// C major, 3/4, the lead-in rest as a quarter-note pickup; one stanza in two phrases, a graceful,
// thankful waltz with one stress to a bar. The title line is trochaic and settles down the scale
// from G to the low tonic, like a piece of work set down finished; it comes back, on the same
// notes, to close the song. "Created in Christ Jesus" rises to E and rests on D under "Christ";
// the second phrase walks up by steps through "in advance" to the high point, E, on "walk".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "God has made us what we are,", "We are the work of His hand,",
    "Created in Christ Jesus",      "For the good works God prepared",
    "In advance, for us to do,",    "That we might walk in them.",
    "God has made us what we are!",
};
constexpr std::string_view melody[] = {
    "T120P4O2G2E4A2G4F2D4C2G4A2B4A2G8F8E2G4O3C2O2B8A8O3D2.O2B4G4",
    "G8A8B2A4G2F4G2G8A8B2O3C4D2C4O2B2G4A2B4O3E2D4C2.O2G2E4A2G4F2D4C2",
};
constexpr std::string_view stanza[] = {
    "God has made us what we are, We are the work of His hand, Cre -- a -- ted in Christ Je -- sus",
    "For the good works God pre -- pared In ad -- vance, for us to do, That we might walk in them. "
    "God has made us what we are!",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
// No box, all in 3 on 0.
constexpr auto strokes = [] {
  constexpr TextAttribute text = colour_of(3, 0);
  StrokeList<9> list;
  list.add(5, 25, text, title_text);
  list.add(6, 32, text, reference_text);
  for (int line = 1; line <= 7; ++line) list.add(7 + line, 24, text, lyric_text[line - 1]);
  return list.done();
}();
}  // namespace

const SongRecord song_06 = {
    .number = 6,
    .menu_title = "God Has Made Us What We Are",
    .title = "GOD HAS MADE US WHAT WE ARE",
    .reference = "Ephesians 2:10",
    .clear_colour = grey_on_black,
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
