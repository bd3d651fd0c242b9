// Don't Be Afraid (Philippians 1:28): do not be frightened in any way by those who oppose you;
// this is a sign to them that they will be destroyed, but that you will be saved, and that by God.
//
// E minor, 3/4, a quarter-note pickup; one stanza, two phrases, every line iambic with one stress
// to a bar and no rest, so that courage runs on without a breath of doubt. The first line creeps
// up from the tonic and leaps to B on "those"; "be not afraid" rises to the high D and stops on B,
// a half close. The second phrase starts from the top, E, on "them", and sinks by steps to F sharp
// under "perish"; "But you will be saved" leaps back to E and comes down the scale, a step to each
// bar, to the tonic on "God".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Don't be frightened by those who stand against you;",
    "In anything they do, be not afraid;",
    "To them it is a sign that they will perish,",
    "But you will be saved, and saved by God.",
};
constexpr std::string_view melody[] = {
    "T120O2E8F+8G4F+4E4B2A4G2A4B4.A8B4O3C2O2B4A2G4A2B4O3D2C4O2B2",
    "B4O3E2D4C2O2B4A2B4O3C2O2B4A2F+8B8O3E2D8C8O2B2A4G2F+4E2",
};
constexpr std::string_view stanza[] = {
    "Don't be fright -- ened by those who stand a -- gainst you; "
    "In an -- y -- thing they do, be not a -- fraid;",
    "To them it is a sign that they will per -- ish, But you will be saved, and saved by God.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(17), R(17), B, L, L, L, L, B};
}  // namespace

const SongRecord song_03 = {
    .number = 3,
    .menu_title = "Don't Be Afraid",
    .title = "DON'T BE AFRAID",
    .reference = "Philippians 1:28",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 14,
    .inner_width = 54,
    .box_colour = colour_of(14, 6),
    .lyric_indent = 2,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "E minor",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
