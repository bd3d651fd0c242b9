// Submit To One Another (Ephesians 5:20-21): always give thanks to God the Father for everything,
// in the name of our Lord Jesus Christ, and submit to one another out of reverence for Christ. The
// second verse keeps the passage's own words; its reason is reverence for Christ, not fear of men.
//
// D major, 3/4, a quarter-note pickup; one stanza of iambic lines, 10.10.14.10, a stress on every
// downbeat, each on a half note with its weak syllable on the third beat, as a gracious minuet
// bows. "Give thanks to God the Father" steps down the scale from the upper D to the tonic;
// "always, in the name of Christ our Lord" rises and settles on the dominant. The long line
// "Submit to one another out of reverence for Christ" climbs step by step to the song's peak, E,
// on "out", and bows back down to a half close. The last line, "Give thanks to God, and each to
// each submit", is sung to the notes of the first, so the thanks and the yielding sound as one.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Give thanks to God the Father for all things,",
    "And always, in the name of Christ our Lord;",
    "Submit to one another out of reverence for Christ;",
    "Give thanks to God, and each to each submit.",
};
constexpr std::string_view melody[] = {
    "T80O2A4O3D2C+4O2B2A4G2F+4E2E4D2P8F+8A2B4A2G4F+2G4A2B4A2",
    "P8A8B2A4B2O3C+4D2C+4E2D4C+4.O2B8A8G8A4P4",
    "A4O3D2C+4O2B2A4G2F+4E2E4D2",
};
constexpr std::string_view stanza[] = {
    "Give thanks to God the Fa -- ther for all things, And al -- ways, in the name of Christ our "
    "Lord;",
    "Sub -- mit to one an -- oth -- er out of rev -- er -- ence for Christ;",
    "Give thanks to God, and each to each sub -- mit.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), R(16), B, L, L, L, L, B};
}  // namespace

const SongRecord song_17 = {
    .number = 17,
    .menu_title = "Submit To One Another",
    .title = "Submit to One Another",
    .reference = "Ephesians 5:20-21",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 15,
    .inner_width = 52,
    .box_colour = colour_of(7, 4),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
