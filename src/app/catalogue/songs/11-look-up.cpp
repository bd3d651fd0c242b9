// Look Up! (Mark 13:26-27, 33): then they will see the Son of Man coming in clouds with great
// power and glory; then He will send out His angels and will gather His chosen ones from the four
// winds. Watch, keep alert, and pray, for you do not know when the time is. The first line is the
// World English Bible's; "take heed, watch and pray" and "know not ... the time" are the King
// James Version's, and the rest keeps their words in their order, shortened: "His own" for His
// chosen, the four winds for the ends of earth and sky. The title's call ("look up", Luke 21:28)
// stays in the title; the song sings only what Mark says, the coming and the sending in the future
// as he gives them.
//
// B minor, 4/4, a half-bar pickup; one stanza, seven lines in three phrases of four, three and
// three bars, every stress on beat 1 or 3. The song opens with a dotted call on one note, "Then
// they will", and climbs from the tonic to D on "see", turns about it through "the Son of Man" and
// rises to the top, E, on "power", closing on the second degree at "glory" to lead on. "He will
// send His angels" starts from that E again and falls to the low F sharp, and "And gather His own"
// climbs back to the tonic; the warning's last line, "You know not the time", is sung to the same
// notes, so that the gathering and the warning are heard together, and it ends the song on the
// tonic. A repeated-note call on the tonic opens no other song.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Then they will see the Son of Man coming",
    "In clouds with power and glory;",
    "He will send His angels",
    "And gather His own",
    "From the four winds.",
    "Take heed, watch and pray;",
    "You know not the time.",
};
constexpr std::string_view melody[] = {
    "T60P16P16O2B8.B16B8O3D4.C+8O2B4.O3C+8D2C+4O2B8O3C+8D4.D8E4D8C+8D4C+4",
    "P4O2B8O3C+8E4.D8C+4O2B8F+8B4O3C+8D8O2B4O3C+8D8E4D4",
    "P4O2F+4B2O3D4C+4O2B4.F+8B4O3C+8D8O2B2",
};
constexpr std::string_view stanza[] = {
    "Then they will see the Son of Man com -- ing In clouds with pow -- er and glo -- ry;",
    "He will send His an -- gels And gath -- er His own From the four winds.",
    "Take heed, watch and pray; You know not the time.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- Bm | Bm . . F# | Bm . F# Bm | Bm . Em F# | Bm F#",
    ". Bm | Em . F# Bm | Bm . Bm A | A D",
    ". F# | Bm . G F# | Bm . Em F#7 | Bm",
};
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
    .pickup = Length::half,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
