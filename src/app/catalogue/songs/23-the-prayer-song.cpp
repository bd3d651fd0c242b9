// The Prayer Song (on the theme of its title): the singer comes to God in prayer, trusting that
// every call is heard, in sorrow, pain and joy alike, and asks, as the disciples did, to be taught
// how to pray.
//
// C major, 3/4, a quarter-note pickup; one stanza of four lines of six syllables (6.6.6.6), each
// line iambic: a pickup, two bars of half and quarter, and a half note on its last stress. The
// first line climbs from the dominant to E and settles on the tonic; the second turns back down
// to G, a half close under "call", as if waiting for the answer. The third line climbs step by
// step through "sorrow, pain, and joy" to the song's one high point, E, on "joy"; the last line
// comes home by steps to the tonic on "pray".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I come to You in prayer;",
    "You hear my every call",
    "Through sorrow, pain, and joy;",
    "So teach me how to pray.",
};
constexpr std::string_view melody[] = {
    "T120O2G4O3C2D4E2D4C2O2G4A2B4O3C2O2A4G2",
    "G4A2B4O3C2D4E2D4C2O2A4G2B4O3C2",
};
constexpr std::string_view stanza[] = {
    "I come to You in prayer; You hear my ev -- ery call",
    "Through sor -- row, pain, and joy; So teach me how to pray.",
};
constexpr SungStanza sung[] = {stanza};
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
    .key = "C major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
