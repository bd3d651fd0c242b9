// The Battle Is The Lord's (on the theme of its title, in David's words to Goliath, 1 Samuel
// 17:45-47): you come against me with sword and spear and shield, but I come against you in the
// name of the Lord of hosts; it is not by sword or spear that the Lord saves, and all gathered
// here will know that the battle is the Lord's. The whole song is David's speech and is quoted as
// his; its words follow the King James Version ("sword, and ... spear, and ... shield", "the
// Lord of hosts", "the battle is the Lord's") in today's English.
//
// F major, 4/4, a quarter-note pickup (the first phrase opens on two short rests and a sixteenth);
// one stanza, a march with every stress on a beat. David's answer starts as a shout on the tonic,
// struck three times before it climbs to A, and the giant's weapons are counted off in dotted
// steps that rise to C on "sword" and fall back to a held "shield"; "I come at you in the name of
// the Lord of hosts" answers in a quicker stride and recites on B flat and A from "name" to
// "Lord". The second phrase stands firm on C for "it is not by sword", sinks to the tonic on
// "saves" and holds it over the third, and the last line climbs by steps from the low C to the
// song's peak, D, on "battle", coming home to the tonic on "the Lord's", held as the shout dies
// away. Unlike its neighbours it opens on the repeated tonic, and it keeps within C to D.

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
    "T120P8P16O2F16F4.F8A4A4O3C4.O2A+8A4G4A2G4C4F4G4A4A+8A+8A+4A8A8A+4G4A2.",
    "O3C8C8C4.O2A+8A4A+4O3C4O2A+8A8G2F2A4C4F4G8A8A+4O3C4D4.C8O2A+4G4A4F2",
};
constexpr std::string_view stanza[] = {
    "'You come at me with sword and spear and shield, _ I come at you in the name of the Lord of "
    "hosts;",
    "It is not by sword or spear that the Lord saves; _ So all here will know the bat -- tle is "
    "the "
    "Lord's!' _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | F | F . . C | F . C . | F . . Bb | Bb . . C | F",
    ". | F | F . C . | F | F . Bb . | Bb . Gm C | F",
};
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
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
