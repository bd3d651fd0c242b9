// More Than Conquerors (no reference shown; Romans 8:35-37): who shall separate us from the love
// of Christ? Could oppression, or anguish, or persecution, or famine, or nakedness, or peril, or
// sword? As it is written, 'For your sake we are killed all day long. We were accounted as sheep
// for the slaughter.' No, in all these things we are more than conquerors through Him who loved
// us. The hardships are the World English Bible's words, the whole list in its order, and so are
// "separate us", "for Your sake we are killed all day long" and "more than conquerors in all
// these things"; the rest is our own paraphrase: "from our Lord" and "He is Lord" gather the
// chapter's end (8:39, "the love of God which is in Christ Jesus our Lord"), "by Christ" names Him
// who loved us as 8:35 does, and the clause is turned round so that the victory is won in these
// things, not by being spared them.
//
// D major, 4/4, a half-bar pickup; two stanzas of one metre, each sung to the whole tune (the
// replay prompt plays it again for the second): the first asks the question and names every
// hardship, the second gives the psalm's word and the answer. Every line is two bars with every
// stress on a beat. The question opens on the third degree, F sharp, and rises by steps, "love"
// and "long" held on the way down to A; the list runs on in even quarters, trochee by trochee, up
// to the top D on "an-" and "sheep", and closes on F sharp. The second phrase answers by falling
// down the scale from that D: "sword?" and "things" lead on from E, and the last line climbs
// back to D to come home, "Lord" held over three notes to the tonic. No other song opens with
// this rising step from the third, and none lies between the two Ds.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Who shall separate us from Christ's love?",    "Could oppression, anguish, persecution,",
    "Or famine, nakedness, or peril, sword?",       "Can any separate us from our Lord?",
    "'For Your sake we are killed all day long;",   "We are counted sheep to face the slaughter.'",
    "No, more than conquerors in all these things", "Are we by Christ, who loved us: He is Lord.",
};
constexpr std::string_view melody[] = {
    "T100P4O2F+8G8A4B8A8F+8G8A4B8A8A8B8O3C+4O2B4O3D4C+4O2B4A4B8A8F+4",
    "P8P8P8O2A8O3D4C+4O2B8A8G8F+8G8F+8E4P8A8B8O3C+8D4O2B4A8G8F+8E8F+2E2D2",
};
constexpr std::string_view first[] = {
    "Who shall sep -- a -- rate us from Christ's love? _ Could op -- pres -- sion, an -- guish, "
    "per -- se -- cu _ -- tion,",
    "Or fam -- ine, na -- ked -- ness, or per -- il, sword? Can an -- y sep -- a -- rate us from "
    "our Lord? _ _",
};
constexpr std::string_view second[] = {
    "'For Your sake we are killed all day long; _ We are count -- ed sheep to face the "
    "slaugh _ -- ter.'",
    "No, more than con -- quer -- ors in all these things Are we by Christ, who loved us: He is "
    "Lord. _ _",
};
constexpr SungStanza sung[] = {first, second};
constexpr std::string_view chords[] = {
    "- D | D G D A | G . A Bm | D . G A | G D",
    ". A7 | D A G D | Em A . A7 | D G D A7 | D A | D",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), B, B, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_12 = {
    .number = 12,
    .menu_title = "More Than Conquerors",
    .title = "MORE THAN CONQUERORS",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 3,
    .box_left = 17,
    .inner_width = 46,
    .box_colour = colour_of(11, 5),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::half,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
