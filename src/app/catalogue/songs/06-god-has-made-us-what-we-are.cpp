// God Has Made Us What We Are (Ephesians 2:10): for we are His workmanship, created in Christ
// Jesus for good works, which God prepared before, that we should walk in them. "Workmanship",
// "created in Christ Jesus" and "good works" are the words of the World English Bible and the King
// James Version, "that we should walk in them" the King James Version's; the rest is our own
// paraphrase, the verse in its order, with its first clause sung again to close.
//
// C major, 4/4, the lead-in rest as a quarter-note pickup; one stanza in two phrases, a line to
// every two bars. The title line opens on the third with a repeated-note call in a dotted figure
// (E, E, up to G) and walks down to the tonic, a piece of work set down finished; its notes come
// back to close the song, shifted by half a bar, under "God has made us: we're His work!", so that
// "work" takes the last downbeat. "God's workmanship" climbs to A, "Created in Christ Jesus" to the
// high C on "Christ", held as the word worth lingering on; the first phrase rests on the third
// under "good works". The second starts again from the high C on "God" and sinks by steps to "walk
// in them", which turns up to G to lead into the title. Among its neighbours it is the one that
// starts on the third with a repeated note.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "God has made us what we are,",     "We are God's workmanship,",
    "Created in Christ Jesus",          "For the good works",
    "Which God prepared beforehand,",   "That we should walk in them.",
    "God has made us: we're His work!",
};
constexpr std::string_view melody[] = {
    "T120P4O2E4.E8G4F4E4D4C4C8D8E4A4.G8E8F8G4A8B8O3C4O2B4A2G4E8F8A4G4E4",
    "G4O3C4.O2B8A4G4A4G4E8D8E8F8G4.F8E2G2E4.E8G4F4E4D4C2.",
};
constexpr std::string_view stanza[] = {
    "God has made us what we are, We are God's work -- man -- ship, "
    "Cre -- a -- ted in Christ _ Je -- sus For the good works _",
    "Which God pre -- pared be -- fore _ -- hand, That we should walk in them. _ "
    "God has made us: we're His work!",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | C . . . | C G C . | Am . . . | G . C G | F . C . | F G C",
    "G | C . F G | Am . C . | G7 . C . | G . C . | C F C G7 | C . .",
};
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
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
