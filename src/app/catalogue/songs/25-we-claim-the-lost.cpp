// We Claim The Lost (on the theme of its title): a prayer for everyone, on the ground the
// letters and the gospels give it: prayers and thanks are to be made for all people (1 Timothy
// 2:1-3), for the Son of Man came to seek and to save the lost (Luke 19:10), and God our Saviour
// desires all people to be saved and to come to the knowledge of the truth (1 Timothy 2:4). The
// middle line keeps the World English Bible's words for Luke 19:10, "For the Son of Man came to
// seek and to save", with "save" for "to save" and "the lost" for "that which was lost"; the rest
// is our own paraphrase. The title is the catalogue's; the words do not claim anyone, they pray.
//
// D minor, 6/8, a quarter-note pickup; one stanza of four lines, 10.12.12.10, every stress on a
// beat of the bar. The prayer line is the refrain: it opens the song and, on the same notes,
// closes it, climbing a third to "pray", up to A on "ev-" and sinking by steps through the leading
// note to the tonic on "lost". The middle phrase is the reason for the prayer and turns to the
// brighter relative major: "the Son of Man" stands on A and "seek and save" rise and fall about
// it to a close on F, the third, at "lost"; "God desires that all be saved" climbs through C to
// the song's peak, D, on "saved", and "know the truth" comes down to A, held over the barline as a
// half close that leads into the prayer again. No rest interrupts the plea.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We pray for everyone, for all the lost;",
    "For the Son of Man came to seek and save the lost,",
    "And God desires that all be saved, and know the truth;",
    "We pray for everyone, for all the lost.",
};
constexpr std::string_view melody[] = {
    "T70O2D4F4E8A4G8F4E8D4C+8D2",
    "F8G8A4A8A+8A8G8F4G8A4G8F2E4F4G8A4A+8O3C4O2A+8O3D4C8O2A+4G8A4.A2",
    "D4F4E8A4G8F4E8D4C+8D2",
};
constexpr std::string_view stanza[] = {
    "We pray for ev -- ery -- one, for all the lost;",
    "For the Son of Man came to seek and save the lost, And God de -- sires that all be saved, "
    "and know the truth; _",
    "We pray for ev -- ery -- one, for all the lost.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | Dm . | Dm A7 | Dm",
    "Dm | F C7 | F . | Dm A | Dm F | C Bb | Gm A | A",
    "Dm | Dm . | Dm A7 | Dm",
};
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
    .chords = chords,
};

}  // namespace velloran::app::catalogue
