// We Claim The Lost (on the theme of its title): a prayer for those far from God, on the ground
// the gospels and the letters give it: the Son of Man came to seek and to save the lost (Luke
// 19:10), and God wants all people to be saved and to come to know the truth (1 Timothy 2:4).
//
// D minor, 6/8, a quarter-note pickup; one stanza of four iambic lines, 10.14.10.10, every
// stress on a beat of the bar. The title line is the refrain: it opens the song and, on the same
// notes, closes it, climbing a third to "claim" and reaching up to A on "lost" before it sinks by
// steps through the leading note to the tonic on "home". The middle phrase carries the reason:
// "seek and save" climbs to the song's peak, D, on "save", and "who go astray" wanders down the
// scale to a half close; "and know the truth" settles home, its last word held over a falling
// step. No rest interrupts the plea.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We claim the lost for Jesus, far from home;",
    "For Jesus came to seek and save the lost who go astray",
    "And wills that all be saved and know the truth;",
    "We claim the lost for Jesus, far from home.",
};
constexpr std::string_view melody[] = {
    "T70O2D4F4E8A4G8F4E8D4C+8D2",
    "A4A4A+8O3C4O2A+8A4A+8O3D4C8O2A+4A8G4F8E2E4F4G8A4A+8A4G8F4E8E4D4",
    "D4F4E8A4G8F4E8D4C+8D2",
};
constexpr std::string_view stanza[] = {
    "We claim the lost for Je -- sus, far from home;",
    "For Je -- sus came to seek and save the lost who go a -- stray And wills that all be saved "
    "and know the truth; _",
    "We claim the lost for Je -- sus, far from home.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(17), B, L, L, L, L, B};
}  // namespace

const SongRecord song_25 = {
    .number = 25,
    .menu_title = "We Claim The Lost",
    .title = "WE CLAIM THE LOST",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 14,
    .inner_width = 56,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D minor",
    .metre = Metre::six_eight,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
