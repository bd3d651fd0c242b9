// The Lord Has Won! (Psalm 98:1-4, in its order): the call to sing the Lord a new song, for He has
// done marvellous things; His holy arm has won the victory; He has made His salvation known to the
// nations and remembered His loving kindness and faithfulness to Israel; so all the earth shouts
// for joy. "marvellous things" and "remembered" are the King James Version's words, "He has done"
// and "faithfulness" the World English Bible's; the rest is our own paraphrase.
//
// F major, 4/4, the first phrase opening on a rest where the others have a quarter-note pickup; one
// stanza of four lines, 13.14.14.12, every stress on a beat. The call is a fanfare: "Sing the Lord"
// climbs the tonic chord to C and "new song" steps down to G, and "marvellous things" climbs by
// steps from the leading note to rest on the third. "His holy arm has won" is a short figure that
// rises from the low dominant to A and turns back to the tonic; "made salvation known" climbs on to
// the high C. "He remembered His love and faithfulness to Israel" walks gently down the scale to
// the low dominant, and "All the earth" climbs again to the shout on C, "joy" falling down the
// chord to the tonic. The title words close the song on the notes of "His holy arm has won", so
// that the victory named in the second line comes back as the earth's song. Unlike its
// neighbours it opens with a dotted fanfare up the tonic chord that turns down by steps, and it
// keeps within the octave from C to C, so that the shout stays easy for children.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Sing the Lord a new song! He has done marvellous things;",
    "His holy arm has won; He made salvation known to all;",
    "He remembered His love and faithfulness to Israel;",
    "All the earth, shout for joy and sing 'The Lord has won!'",
};
constexpr std::string_view melody[] = {
    "P4O2F4.A8O3C4.O2A+8A4G2F8E8F4G4.A8A+4A2.",
    "C4F4.G8A4G4F2.C4F4G4A4A+4O3C4.O2A+8A4",
    "C8E8F4G8A8A+4A4G4.F8E4D4C4D4C2F4G4A2O3C4O2A4F4C4F4.G8A4G4F2.",
};
constexpr std::string_view stanza[] = {
    "Sing the Lord a new song! He has done mar -- vel -- lous things;",
    "His ho -- ly arm has won; / He made sal -- va -- tion known to all;",
    "He re -- mem -- bered His love and faith -- ful -- ness to Is -- ra -- el; All the earth, "
    "shout for joy / and sing 'The Lord has won!'",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | F . . . | F C . . | F C . C7 | F . .",
    "F | F . . C | F . . . | Bb . F Gm | C7 . F",
    "C | F . Bb F | Gm . C Bb | C . . . | F . . . | F . . C7 | F . . C | F . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(22), B, L, L, L, L, B};
}  // namespace

const SongRecord song_21 = {
    .number = 21,
    .menu_title = "The Lord Has Won!",
    .title = "THE LORD HAS WON!",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 11,
    .inner_width = 59,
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
