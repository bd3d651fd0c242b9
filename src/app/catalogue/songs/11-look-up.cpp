// Look Up! (Mark 13:26-27, 33): they will see the Son of Man coming in clouds with great power and
// glory; He will send His angels and gather His chosen from the four winds, from the ends of the
// earth to the ends of heaven. Be on guard, be alert, for you do not know when the time will come.
// The song keeps that order: the coming, the sending and the gathering, then the warning, whose
// reason closes the song.
//
// B minor, 4/4, an eighth-note pickup; one stanza, seven lines in three phrases. "Look up!" leaps
// a fourth from the low F sharp to the tonic and climbs to D on "Son"; "Comes in the clouds"
// rises to the one high note, F sharp, on "glory", and "power" (one note, as hymns sing it) holds
// a half close on C sharp before a breath. "He sends His angels out" is sung to the notes of "Look
// up! The Son of Man", so that the sending is heard as the coming's own work; "those He chose"
// steps down to the dominant, and "earth to heaven" climbs again to D and breathes. The warning
// opens with the call's own leap, "Keep watch!" rising to D, and "You know not the time" comes
// down through the leading note to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Look up! The Son of Man",
    "Comes in the clouds, in glory and power;",
    "He sends His angels out",
    "To gather those He chose",
    "From the four winds, earth to heaven;",
    "Take heed! Keep watch!",
    "You know not the time.",
};
constexpr std::string_view melody[] = {
    "T60P16P16O2F+8B4.A8O3D4.C+8O2B2O3D4C+8O2B8O3E4.D8F+4E8D8C+2.",
    "P8O2F+8B4.A8O3D4.C+8O2B2.B4O3C+4.O2B8A4.G8F+2.F+8G8A4F+4B4.O3C+8D2.",
    "P8O2F+8B4.A8O3D4.D8C+2O2B4A+4B2.",
};
constexpr std::string_view stanza[] = {
    "Look up! The Son of Man Comes in the clouds, in glo -- ry and power;",
    "He sends His an -- gels out To gath -- er those He chose From the four winds, earth to "
    "heaven;",
    "Take heed! Keep watch! You know not the time.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(17), R(12), B, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_11 = {
    .number = 11,
    .menu_title = "Look Up!",
    .title = "LOOK UP!",
    .reference = "Mark 13:26-27, 33",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 6,
    .box_left = 20,
    .inner_width = 42,
    .box_colour = colour_of(11, 1),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "B minor",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
