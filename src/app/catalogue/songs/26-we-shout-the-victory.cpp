// We Shout The Victory (on the theme of its title): thanks be to God, who gives us the victory
// through the Lord Jesus Christ; death could not keep its hold on Him, and He rose again. The song
// shouts that victory, names its King, tells how it was won and calls everyone to sing it.
//
// F major, 4/4, a quarter-note pickup; one stanza of five lines. The shout "We shout the victory"
// leaps from the dominant to the tonic and up to A, holds it and steps back; it opens the song
// and, on the same notes, closes it, so that the title line is the refrain people join in. "King!"
// is held over a falling step at the first close. "Death could not hold Him down" runs down the
// scale from A to the low C, as if into the grave; "He rose again!" climbs back up the chord to C
// and the call "Sing out" stands at the song's peak, D, before "let the praises ring" settles on
// the tonic. The rests fall at the commas and the line ends, where a choir breathes.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We shout the victory,",
    "For Jesus Christ is King!",
    "Death could not hold Him down; He rose again!",
    "Sing out, and let the praises ring:",
    "We shout the victory!",
};
constexpr std::string_view melody[] = {
    "T60O2C4F4A4A4.G8F2P4F4G4.A8O3C4O2A+4A4G2",
    "P4A4G8F8E4D4C2P4C4F4.A8O3C2D4C4.P8O2A4A+4.A8G4A4F2P4",
    "C4F4A4A4.G8F2P4",
};
constexpr std::string_view stanza[] = {
    "We shout the vic -- to -- ry, For Je -- sus Christ is King! _",
    "Death could not hold Him down; He rose a -- gain! Sing out, and let the prais -- es ring:",
    "We shout the vic -- to -- ry!",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(13), B, L, L, L, L, L, B};
}  // namespace

const SongRecord song_26 = {
    .number = 26,
    .menu_title = "We Shout The Victory",
    .title = "WE SHOUT THE VICTORY",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 18,
    .inner_width = 47,
    .box_colour = colour_of(11, 5),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
