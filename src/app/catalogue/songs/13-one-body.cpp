// One Body (Ephesians 4:4-6): there is one body and one Spirit, just as you were called to one
// hope when you were called; one Lord, one faith, one baptism; one God and Father of all, who is
// over all and through all and in all. The song sings the passage's list in its order and sings
// the first of its three groups again, with the Lord, the faith and the God who is over all,
// before it ends: the sevenfold "one" is what it is about.
//
// D major, 6/8, a dotted-quarter pickup; one stanza, nine lines in four phrases. Every "one" and
// every thing it names stands on one of the bar's two beats, "one" a dotted quarter, so the word
// is heard again and again, as in the letter. "Spirit one" and "baptism one" turn the phrase
// round so that the line closes on its stress. The first phrase leaps up to D on "one" and steps
// down through "body" and "Spirit", then climbs the scale to D on "called" and comes to a half
// close on "hope". "One body, one Spirit, one hope" rises to E on "Spirit" and closes on the high
// tonic; it comes back on the same notes to open the last phrase. The third phrase starts low for
// the Lord, the faith and the baptism, and climbs from "Father of all" to the peak, E, on "through
// all", falling to the leading note. The last line walks down the scale from "hope", a note for
// each "one", to the low tonic on "God".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "There is one body, Spirit one,",
    "Just as you were called to one hope",
    "When you were called;",
    "One body, one Spirit, one hope.",
    "One Lord, one faith, baptism one,",
    "One God and Father of all,",
    "Over all and through all, in all;",
    "One body, one Spirit, one hope,",
    "One Lord, one faith, one God.",
};
constexpr std::string_view melody[] = {
    "T60P8O2A8A8O3D4.C+4O2B8A4G8F+4.G4A8B4O3C+8D4C+8O2B4.A4.",
    "P8O2F+16G16A8B4.A4.O3D4C+8O2B4.O3E4D8C+4.D4.",
    "O2D4.F+4.E4.G4.F+4E8D4.A4.B4A8G8F+8G8A4.B4O3C+8D4C+8D4.E4.D4.C+4.",
    "O2A4.O3D4C+8O2B4.O3E4D8C+4.D4.O2B4.A4.G4.F+4.E2.D2.",
};
constexpr std::string_view stanza[] = {
    "There is one bod -- y, Spir -- it one, Just as you were called to one hope",
    "When you were called; One bod -- y, one Spir -- it, one hope.",
    "One Lord, one faith, bap -- tism one, One God and Fa -- ther of all, O -- ver all and "
    "through all, in all;",
    "One bod -- y, one Spir -- it, one hope, One Lord, one faith, one God.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
// No box, all in 13 on 0, three groups of lines.
constexpr auto strokes = [] {
  constexpr TextAttribute text = colour_of(13, 0);
  constexpr int line_rows[] = {7, 8, 9, 10, 12, 13, 14, 16, 17};
  StrokeList<11> list;
  list.add(4, 37, text, title_text);
  list.add(5, 33, text, reference_text);
  for (int line = 1; line <= 9; ++line) {
    list.add(line_rows[line - 1], 15, text, lyric_text[line - 1]);
  }
  return list.done();
}();
}  // namespace

const SongRecord song_13 = {
    .number = 13,
    .menu_title = "One Body",
    .title = "ONE BODY",
    .reference = "Ephesians 4:4-6",
    .clear_colour = grey_on_black,
    .layout = SongLayout::custom,
    .strokes = strokes,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::six_eight,
    .pickup = Length::dotted_quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
