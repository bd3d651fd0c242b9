// The Lord Has Won! (on the theme of its title, in the words of Psalm 98:1-4): the Lord's right
// hand and holy arm have won the victory; He has made His salvation known before the nations and
// remembered His love and faithfulness to Israel; so all the earth shouts for joy to Him.
//
// D major, 4/4, the first phrase opening on a rest where the others have a quarter-note pickup;
// one stanza. The first line is the psalm's call, trochaic, each stress on beat 1 or 3 in a
// dotted fanfare that leaps up to D on "joy", touches E after "Lord" and runs down by steps to E
// on "saved".
// The second line, "He made salvation known", walks down the scale from B to the tonic, "see"
// held over the last step; the last line, "So shout for joy", is sung to the same notes, so that
// the title words close the song where the news of salvation closed the first phrase. Between
// them the middle phrase climbs to the peak, E, on "Israel" and comes to rest on the dominant.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Shout for joy! The Lord has won! His holy arm has saved;",
    "He made salvation known for all the world to see;",
    "He kept His love and faithfulness to Israel, His own;",
    "So shout for joy, all lands, and sing 'The Lord has won!'",
};
constexpr std::string_view melody[] = {
    "P4O2A4.B8O3D4C+4D4.E8D4C+4O2B4.A8G4F+4E2.A4B4A4G4F+4E4F+4G4A4G4F+4E2D2.",
    "A4O3D4.C+8O2B4A4B4.O3C+8D4D4E4.D8C+4O2B4A2.",
    "A4B4A4G4F+4E4F+4G4A4G4F+4E2D2.",
};
constexpr std::string_view stanza[] = {
    "Shout for joy! The Lord has won! His ho -- ly arm has saved; He made sal -- va -- tion known "
    "for all the world to see; _",
    "He kept His love and faith -- ful -- ness to Is -- ra -- el, His own;",
    "So shout for joy, all lands, and sing 'The Lord has won!' _",
};
constexpr SungStanza sung[] = {stanza};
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
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
