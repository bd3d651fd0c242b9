// Do Your Best (2 Timothy 2:15): do your best to present yourself to God as one approved, a worker
// who does not need to be ashamed, who correctly handles the word of truth. The first three lines
// keep the well-known wording; the last gathers the charge up again.
//
// D major, 4/4, a pickup of three eighths (the lead-in rest and "Do your", then "And who cor-");
// one stanza, two phrases. A steady walk, like a workman at his task: "Do your best" springs up
// from A to the tonic D and the charge walks down by steps to the low E of "ashamed", a half close
// held over two notes. The second phrase climbs from the low D by steps through "correctly
// handles" to the high point, E, on "truth"; then "Do your best" comes back on its own notes and
// "approved" settles from E to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Do your best to present yourself to God as one approved,",
    "A worker who does not need to be ashamed,",
    "And who correctly handles the word of truth.",
    "Do your best, as one approved!",
};
constexpr std::string_view melody[] = {
    "T120P8O2A8B8O3D4C+8O2B8A4B4A4G4F+4E4F+4G4A4.A8B2A8G8F+4G4E4F+8G8A4G4.E4",
    "D8E8F+8G4A4B4A8B8O3C+4O2B4O3D8E8O2A8B8O3D4.C+8O2B4O3C+4E8D2",
};
constexpr std::string_view stanza[] = {
    "Do your best to pre -- sent your -- self to God as one ap -- proved, "
    "A work -- er who does not need to be a -- shamed, _",
    "And who cor -- rect -- ly han -- dles the word of truth. _ "
    "Do your best, as one ap -- proved! _",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(21), R(20), B, L, L, L, L, B};
}  // namespace

const SongRecord song_02 = {
    .number = 2,
    .menu_title = "Do Your Best",
    .title = "DO YOUR BEST",
    .reference = "2 Timothy 2:15",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 12,
    .inner_width = 58,
    .box_colour = colour_of(5, 7),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::dotted_quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
