// Do Your Best (2 Timothy 2:15): give diligence to present yourself approved by God, a workman
// who doesn't need to be ashamed, properly handling the Word of Truth. "Present yourself approved
// by God" and "a workman" are the World English Bible's words, "the word of truth" the King James
// Version's as well; "need not be ashamed" and "rightly" lean on the King James Version ("that
// needeth not to be ashamed, rightly dividing"); "Do your best" is our own for "give diligence".
//
// F major, 4/4, a quarter-note pickup (a sixteenth's rest and a quick "Do your"); one stanza, two
// phrases of five and six bars, the charge's every "Do your" an upbeat to "best". It opens on the
// tonic and climbs by steps, a workman's steady walk, and "present yourself" reaches C. "A workman
// who need not be ashamed" runs up in eighths and rests on A, a half close under "ashamed". The
// second phrase climbs from the low C to the high point, D, on "word", and "truth" settles on A.
// Then the title is called again, falling from A to the tonic on a long "best", and "do your best
// to present yourself approved" comes back on the notes of the first line, so that the charge is
// what a class carries home; "approved" ends on the tonic. It opens on the tonic with a stepwise
// rise, unlike its neighbours.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Do your best to present yourself approved by God,",
    "A workman who need not be ashamed,",
    "Who rightly handles the word of truth.",
    "Do your best, do your best to present yourself approved!",
};
constexpr std::string_view melody[] = {
    "T120P16O2F16G8A4G8A8O3C4O2A+4A4G4A4.G8F2.E4F4G8A8O3C4O2A+8A16G16A2F4",
    "C4F4G4A4A+8O3C8D4O2A+4O3C4O2A8A16G16F2.F8G8A4G8A8O3C4O2A+4A4G4A2F2.",
};
constexpr std::string_view stanza[] = {
    "Do your best to pre -- sent your -- self ap -- proved by God, A work -- man who need not be a "
    "-- shamed, _",
    "Who right -- ly han -- dles the word of truth. _ Do your best, do your best to pre -- sent "
    "your -- self ap -- proved! _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "F | F . . Bb | F C F . | F . . C7 | F . Am C7 | F . .",
    "C | F . . Bb | Bb . F C | F . . C | F . . Bb | F C F . | F . .",
};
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
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
