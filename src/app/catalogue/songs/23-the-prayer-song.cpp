// The Prayer Song (on the theme of its title): the disciples' request, "Lord, teach us to pray"
// (Luke 11:1), made by one child; in everything, glad or sad, bringing all to God in prayer
// (Philippians 4:6); and the trust that God hears prayer (Psalm 65:2, "you who hear prayer"). The
// words are our own paraphrase.
//
// A major, 4/4, a quarter-note pickup; one stanza of four lines of six syllables (6.6.6.6), the
// first a plea that opens on its stressed "Lord", the others iambic, each line a pickup, a bar and
// a long last note. "Teach me how to pray" leans up to the third and comes back to the tonic;
// "Through sorrow, pain, and joy" climbs by steps from the low dominant to the third on "joy", as
// if out of the sorrow. "I bring You everything" pours down the scale from the top, C sharp, to the
// low E, and "O God, You hear my prayer" climbs back on the notes of "sorrow, pain, and joy" but
// turns home to the tonic at its end, so that the answer is the question's own tune. It is set in
// 4/4 with a quarter-and-half rhythm of its own, and stays within the dominant below the tonic and
// the third above it, apart from its 3/4 neighbour The Word.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Lord, teach me how to pray;",
    "Through sorrow, pain, and joy,",
    "I bring You everything;",
    "O God, You hear my prayer.",
};
constexpr std::string_view melody[] = {
    "T120O2A4O3C+4O2B4A4.G+8A2.E4F+4.G+8A4B4O3C+2.",
    "C+4O2B4.A8G+4F+4E2.E4F+4.G+8A4B4A2.",
};
constexpr std::string_view stanza[] = {
    "Lord, teach me how to pray; Through sor -- row, pain, and joy,",
    "I bring You ev -- ery -- thing; O God, You hear my prayer.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | A E A . | A . . E | D . A E | A . .",
    "A | E . . Bm | E . . . | D . A E | A . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(8), B, L, L, L, L, B};
}  // namespace

const SongRecord song_23 = {
    .number = 23,
    .menu_title = "The Prayer Song",
    .title = "THE PRAYER SONG",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 24,
    .inner_width = 32,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "A major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
