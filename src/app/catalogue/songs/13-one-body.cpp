// One Body (Ephesians 4:4-6): there is one body and one Spirit, even as you also were called in
// one hope of your calling; one Lord, one faith, one baptism; one God and Father of all, who is
// over all and through all and in us all. The words are the World English Bible's, in its order,
// the "and" between body and Spirit left out as the list goes on without it; "you also" is
// shortened to "you" and "who is over all" to "over all". The song sings "One Lord, one faith, one
// baptism, One God and Father of all" again at its end, on the same notes, as the refrain a class
// can join.
//
// A major, 6/8, a dotted-quarter pickup; one stanza, nine lines in four phrases. Every "one" and
// every thing it names stands on one of the bar's two beats, "one" a dotted quarter in the first
// line, so that the word is heard again and again, as in the letter. The song opens on the tonic
// and climbs by steps through "one body, one Spirit" to the top E on "hope", where it breathes; "Of
// your calling" comes down to the tonic. The refrain climbs from the low E, "one" by "one", to the
// top E on "One God" and comes home to the tonic on "all", held; "Over all and through all" rises
// again to E, "and" passing between the beats so that "through" has the second one, and "And in us
// all" settles on the tonic, before the refrain comes back, begun half a bar earlier, as the close.
// It is the book's one song in A major in 6/8, and no other opens with its two steps up from the
// tonic and down again.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "There is one body, one Spirit,",
    "Even as you were called in one hope",
    "Of your calling:",
    "One Lord, one faith, one baptism,",
    "One God and Father of all,",
    "Over all and through all",
    "And in us all.",
    "One Lord, one faith, one baptism,",
    "One God and Father of all.",
};
constexpr std::string_view melody[] = {
    "T60P8O2A8B8O3C+4.O2B4A8O3D4.C+4O2B8O3C+4O2B8A8G+8A8B4O3C+8D4.E4.",
    "P8O3D8C+8O2B4O3C+8O2A4.E4A8B4O3C+8D4.C+4O2B8O3E4.D4C+8O2B8A8G+8B4.A4.",
    "O2A4B8O3C+4O2B8O3C+4.E4.C+8O2B16A16G+8O3C+8O2A4",
    "O2E4A8B4O3C+8D4.C+4O2B8O3E4.D4C+8O2B8A8G+8B4.A2.",
};
constexpr std::string_view stanza[] = {
    "There is one bod -- y, one Spir -- it, E -- ven as you were called in one hope",
    "Of your call _ -- ing: One Lord, one faith, one bap -- tism, One God and Fa -- ther of all, _",
    "O -- ver all and through all _ And in us all. _",
    "One Lord, one faith, one bap -- tism, One God and Fa -- ther of all. _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | A E | D A | A E | E D | E",
    "D | E A | A E | D A | A D | E7 . | A",
    "A | A . | A E | A",
    "A | E D | A . | D E | E7 A | .",
};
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
    .key = "A major",
    .metre = Metre::six_eight,
    .pickup = Length::dotted_quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
