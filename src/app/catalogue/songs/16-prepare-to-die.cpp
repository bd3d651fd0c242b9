// Prepare To Die (on the theme of its title): life is a mist that appears for a little while and
// then vanishes (James 4:14); all are appointed to die once, and after that comes judgment
// (Hebrews 9:27); so prepare to meet your God (Amos 4:12). The song warns without guessing at the
// hour: it speaks of our death and of judgment, not of the day of the Lord's return.
//
// D minor, 4/4, a quarter-note pickup; one stanza of iambic lines, 12.6.10.10, every stress on a
// beat. The call "Prepare to die" leaps up a fourth to the upper D and sinks through "life is but
// a passing mist" to a half close on the dominant. "It shows a while, then fades" falls by steps
// to the low E and stops, a breath as long as the mist. "For all must die, and then be judged by
// God" and "Prepare to meet your God; prepare to die!" are sung to the same notes, the leap to D
// and the long fall to the tonic, so that the warning and the summons sound as one.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Prepare to die, for life is but a passing mist;",
    "It shows a while, then fades;",
    "For all must die, and then be judged by God;",
    "Prepare to meet your God; prepare to die!",
};
constexpr std::string_view melody[] = {
    "T60O2A4O3D4C4O2A4G4F4G4A4A+4A4G8A4.",
    "P8A8A+4A4G4F4E2P4A4O3D4C4O2A+4A4G4F4E4E4D2.",
    "A4O3D4C4O2A+4A4G4F4E4E4D2.",
};
constexpr std::string_view stanza[] = {
    "Pre -- pare to die, for life is but a pass -- ing mist;",
    "It shows a while, then fades; For all must die, and then be judged by God;",
    "Pre -- pare to meet your God; pre -- pare to die!",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(16), B, L, L, L, L, B};
}  // namespace

const SongRecord song_16 = {
    .number = 16,
    .menu_title = "Prepare To Die",
    .title = "PREPARE TO DIE!",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 17,
    .inner_width = 49,
    .box_colour = colour_of(11, 5),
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
