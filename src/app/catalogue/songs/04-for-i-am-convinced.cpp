// For I Am Convinced (Romans 8:38-39): for I am persuaded that neither death, nor life, nor
// angels, nor principalities, nor things present, nor things to come, nor powers, nor height, nor
// depth, nor any other created thing, will be able to separate us from the love of God, which is
// in Christ Jesus our Lord. "I am persuaded that neither death, nor life", "nor angels", "nor
// powers, nor height, nor depth", "separate us from the love of God" and "in Christ Jesus our
// Lord" are the words of the World English Bible and the King James Version; "rulers" for
// "principalities", "present" and "future" for "things present" and "things to come", and "any
// created thing" are our own. One sentence: the whole list is the subject of "can separate", kept
// in its order.
//
// G major, 4/4, a quarter-note pickup (two quick repeated notes on the tonic and a step up); one
// stanza in three phrases. "I am persuaded" climbs to D on "neither" and comes down to the tonic
// on "life". "Nor angels, nor rulers" and "Nor present, nor future" are one line of music sung
// twice, and "Nor powers" starts it a third time, so that the list is heard as a list and a class
// learns it at once; then "height" leaps up to D and "depth" falls an octave to the low D. "Nor
// any created thing" rests on A, a half close that leads on, and the last phrase climbs through
// "separate us" to D on "God" and comes home through "Christ Jesus" to the tonic on "Lord". Its
// repeated-note upbeat and its list sung on one figure set it apart from its neighbours.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I am persuaded that neither death, nor life,",
    "Nor angels, nor rulers,",
    "Nor present, nor future,",
    "Nor powers,",
    "Nor height, nor depth,",
    "Nor any created thing",
    "Can separate us",
    "From the love of God",
    "In Christ Jesus our Lord.",
};
constexpr std::string_view melody[] = {
    "T60O2G16G16A8B4A8G8O3D4C4O2B4.A8G4D4G2A4B4O3C2O2B4D4G2A4B4O3C2O2B4",
    "D4G2B4O3C4D4.C8O2D4.P16G16B4A8G8O3C4O2B4A2.",
    "G4O3C4.O2B8A4B8A16B16O3C4O2B4O3D4O2B8A8O3C4O2B4.A8A4B4G2",
};
constexpr std::string_view stanza[] = {
    "I am per -- sua -- ded that nei -- ther death, nor life, Nor an -- gels, nor ru -- lers, Nor "
    "pres -- ent, nor fu -- ture,",
    "Nor pow -- ers, Nor height, nor depth, Nor an -- y cre -- a -- ted thing",
    "Can sep -- a -- rate us From the love of God _ In Christ Je -- sus our Lord. _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "G | G . . C | G . Em D | G . D G | C . G D | Em . D G | C . G",
    "D | G . . C | D . . G | Em . C G | D . .",
    "G | C . D G | C G . D | Am G . D7 | G . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(15), R(17), B, L, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_04 = {
    .number = 4,
    .menu_title = "For I Am Convinced",
    .title = "FOR I AM CONVINCED",
    .reference = "Romans 8:38-39",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 3,
    .box_left = 18,
    .inner_width = 46,
    .box_colour = colour_of(13, 1),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
