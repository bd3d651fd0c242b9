// The Battle Is The Lord's (on the theme of its title, in David's words to Goliath, 1 Samuel
// 17:45-47): you come against me with sword and spear and shield, but I come against you in the
// name of the Lord of hosts; it is not by sword or spear that the Lord saves, and all gathered
// here will know that the battle is the Lord's. The whole song is David's speech and is quoted as
// his.
//
// G major, 4/4, a quarter-note pickup (the first phrase opens on two short rests and a sixteenth);
// one stanza, a march with every stress on a beat. The giant's weapons are counted off in dotted
// steps that climb to D on "sword" and fall back to a held "shield"; "I come at you in the name of
// the Lord of hosts" answers in a quicker stride and recites on D and C from "name" to "Lord". The
// second phrase stands firm on D for "it is not by sword", sinks to a held "saves", and the last
// line climbs by steps from the low D to the song's peak, E, on "battle", coming home to the tonic
// on "the Lord's", held as the shout dies away.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "'You come at me with sword and spear and shield,",
    "I come at you in the name of the Lord of hosts;",
    "It is not by sword or spear that the Lord saves;",
    "So all here will know the battle is the Lord's!'",
};
constexpr std::string_view melody[] = {
    "T120P8P16O2D16G4.G8B4B4O3D4.C8O2B4A4B2A4D4G4A4B4O3C8C8D4C8C8D4C4O2B2.",
    "O3D8D8D4.C8O2B4O3C4D4C8O2B8A2G2F+4D4G4A8B8O3C4D4E4.D8C4O2A4B4G2",
};
constexpr std::string_view stanza[] = {
    "'You come at me with sword and spear and shield, _ I come at you in the name of the Lord of "
    "hosts;",
    "It is not by sword or spear that the Lord saves; _ So all here will know the bat -- tle is "
    "the "
    "Lord's!' _",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(13), B, L, L, L, L, B};
}  // namespace

const SongRecord song_18 = {
    .number = 18,
    .menu_title = "The Battle Is The Lord's",
    .title = "THE BATTLE IS THE LORD'S",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 6,
    .box_left = 16,
    .inner_width = 50,
    .box_colour = colour_of(11, 5),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
