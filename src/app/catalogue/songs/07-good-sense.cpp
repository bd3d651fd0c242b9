// Good Sense (Matthew 7:6): don't give that which is holy to the dogs, neither throw your pearls
// before the pigs, lest perhaps they trample them under their feet, and turn and tear you to
// pieces. The World English Bible's words, in its order, with the King James Version's "lest they
// trample": the trampling is what may come, not what will.
//
// E minor, 6/8, the lead-in rest and an eighth-note pickup; one stanza, two phrases. A warning, so
// minor, and a lilt that lets the verse's little words run quick between its stresses. It opens
// with a repeated-note call on the fifth, "Don't give", held, and walks down twice, "that which is
// holy" and "to the dogs", to the tonic; "Neither throw your pearls before the pigs" is trochaic,
// a stress on every beat, rising to D on "pearls" and resting on B. The warning climbs: "Lest they
// trample" leaps to the high E and tumbles down in eighths to "feet", and "tear you to pieces"
// sinks by steps to the tonic. No neighbour opens with a held repeated call in 6/8.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Don't give that which is holy to the dogs,",
    "Neither throw your pearls before the pigs,",
    "Lest they trample them under their feet, and turn,",
    "And tear you to pieces.",
};
constexpr std::string_view melody[] = {
    "T80P8O2B8B4.A8G8F+8G4.A8G8F+8E4.P8P4B4A8B4O3C8D4C8O2B4A8B2",
    "B8O3C8E8D8C8D8C8O2B8O3C4O2A8B4G8A4.G4F+8G4.F+4.E2",
};
constexpr std::string_view stanza[] = {
    "Don't give that which is ho -- ly to the dogs, Nei -- ther throw your pearls be -- fore the "
    "pigs,",
    "Lest they tram -- ple them un -- der their feet, and turn, And tear you to pie -- ces. _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | Em D | C D | Em . | Em Am | D G | B7",
    "B7 | C G | Am Em | Am B7 | Em B7 | Em",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(20), R(20), B, L, L, L, L, B};
}  // namespace

const SongRecord song_07 = {
    .number = 7,
    .menu_title = "Good Sense",
    .title = "GOOD SENSE",
    .reference = "Matthew 7:6",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 16,
    .inner_width = 52,
    .box_colour = colour_of(14, 6),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "E minor",
    .metre = Metre::six_eight,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
