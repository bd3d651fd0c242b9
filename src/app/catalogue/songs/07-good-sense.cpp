// Good Sense (Matthew 7:6): do not give what is holy to dogs, nor throw your pearls before pigs;
// if you do, they may trample them under their feet, and turn and tear you to pieces.
//
// D minor, 4/4, the lead-in rest and an eighth-note pickup; one stanza, two phrases. The counsel
// is plain: "Do not give what is holy" starts on the high D and walks down the scale, a stress to
// each bar, to the low tonic on "dogs", and "Nor throw your pearls" follows it a step lower to a
// half close on A. The warning grows urgent: the second phrase leaps back to D, runs in eighths
// and sixteenths to E on "trample", and after "feet" climbs to E again for "tear", before "apart"
// falls the last step to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Do not give what is holy to the dogs,",
    "Nor throw your pearls before the pigs,",
    "Or else they will trample them beneath their feet,",
    "And turn and tear you apart.",
};
constexpr std::string_view melody[] = {
    "T80P8O2A8O3D4C4O2A+4A4G4.A8F4E4D2P4A4O3C4O2A+4A4G4F8G8A2",
    "P8A8O3D4C8D8E4D16C16O2A+8A4G4F4.A8O3D4C4E4D8C+8E4D2",
};
constexpr std::string_view stanza[] = {
    "Do not give what is ho -- ly to the dogs, Nor throw your pearls be -- fore the pigs,",
    "Or else they will tram -- ple them be -- neath their feet, And turn and tear you a -- part. _",
};
constexpr SungStanza sung[] = {stanza};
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
    .key = "D minor",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
