// We Shout The Victory (on the theme of its title, after 1 Corinthians 15:57, "thanks be to
// God, who gives us the victory through our Lord Jesus Christ"): the victory is Christ's, death
// could not keep its hold on Him and He rose again, and everyone is called to sing His praise.
// The words are our own.
//
// C major, 6/8, an eighth-note pickup: the shout lilts on the bar's two beats, so that
// "VIC-to-ry" falls as speech has it, its stress on the second beat and "-to-ry" after it, and
// no weak syllable stands on a downbeat. The title line opens the song with a leap of a sixth
// from the low G to the top E, a shout no other song has, and falls by steps to the tonic; it
// closes the song on the same notes, held, so that the refrain is the line people join in.
// "For Jesus Christ is King!" climbs from the low G and comes home to the tonic over the
// dominant. "Death could not hold Him down" runs down the scale from C to the low E, the lowest
// note, as if into the grave; after a breath "He rose again!" climbs back up to the top E, and
// "Sing, and let His praises ring" turns about the tonic and settles on it. The six rests fall at
// the line ends and after "down;" and "again!", where a choir breathes.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We shout the victory,",
    "For Jesus Christ is King!",
    "Death could not hold Him down; He rose again!",
    "Sing, and let His praises ring:",
    "We shout the victory!",
};
constexpr std::string_view melody[] = {
    "T60O2G8O3E4D8C8D8O2B8O3C4O2G8A4B8O3D4O2B8O3C2.P4",
    "P8C4O2B8A8G8F8E4.P4G8O3C4D8E4P8D4C8O2B4O3C8D4O2B8O3C2.P4",
    "O2G8O3E4D8C8D8O2B8O3C2P8",
};
constexpr std::string_view stanza[] = {
    "We shout the vic -- to -- ry, _ For Je -- sus Christ is King!",
    "Death could not hold Him down; / He rose a -- gain! Sing, and let His prais -- es ring:",
    "We shout the vic -- to -- ry! _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | C G | C F | G C | C",
    "C | Am Dm | Em G | C . | G Em | G7 C | C",
    "C | C G | C",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(13), B, L, L, L, L, L, B};
}  // namespace

const SongRecord song_26 = {
    .number = 26,
    .menu_title = "We Shout The Victory",
    .title = "WE SHOUT THE VICTORY",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 18,
    .inner_width = 47,
    .box_colour = colour_of(11, 5),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "C major",
    .metre = Metre::six_eight,
    .pickup = Length::eighth,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
