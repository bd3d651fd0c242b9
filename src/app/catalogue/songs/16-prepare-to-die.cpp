// Prepare To Die (on the theme of its title): your life is a vapour that appears for a little time
// and then vanishes away (James 4:14); it is appointed for men to die once, and after this,
// judgment, so Christ, offered once to bear the sins of many, will appear a second time to save
// those who wait for Him (Hebrews 9:27-28); prepare to meet your God (Amos 4:12). The warning
// and the hope stand together, in the passages' order; the last line keeps the words of Amos as
// the World English Bible has them. The other lines are our own paraphrase.
//
// A minor, 4/4, no pickup; one stanza, 10.9.10.9, every line opening on its stress on the
// downbeat. The tune is A B A B: "Life, like a mist" wavers up from the tonic to the top E on
// "appears" and sinks through the dominant chord to the low E on "fades away", a half close that
// leads on; "All must die" answers with a bell-like call on the repeated top E and steps down
// through the leading tone to the tonic on "God". Christ's coming again is sung to the notes of
// the mist's appearing, and "Wait for Him; prepare to meet your God!" to the notes of the
// judgment, so that the summons answers the warning. No neighbour opens by climbing a third from
// the tonic and turning back, nor tolls a repeated note after an octave's leap.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Life, like a mist, appears, then fades away;",
    "All must die, and then be judged by God;",
    "Christ bore our sins; He'll come again to save.",
    "Wait for Him; prepare to meet your God!",
};
constexpr std::string_view melody[] = {
    "T60O2A4O3C8O2B8O3C4.D8E4D4C4.O2B8E2.P4",
    "O3E4.E8E4D4C4O2A4B4G+4A2.P4A4O3C8O2B8O3C4.D8E4D4C4.O2B8E1",
    "O3E4.E8E4D4C4O2A4B4G+4A1",
};
constexpr std::string_view stanza[] = {
    "Life, like a mist, ap -- pears, then fades a -- way;",
    "All must die, and then be judged by God; Christ bore our sins; He'll come a -- gain to save.",
    "Wait for Him; pre -- pare to meet your God!",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "Am | C . F . | E",
    "Am | Am . E . | Am | Am | C . F . | E",
    "Am | F . E7 . | Am",
};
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
    .key = "A minor",
    .metre = Metre::four_four,
    .pickup = Length::none,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
