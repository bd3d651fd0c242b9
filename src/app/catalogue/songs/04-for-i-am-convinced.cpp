// For I Am Convinced (Romans 8:38-39): neither death nor life, neither angels nor demons, neither
// the present nor the future, nor any powers, neither height nor depth, nor anything else in all
// creation, can separate us from the love of God that is in Christ Jesus our Lord. One sentence:
// the long list is the subject of "can separate", and the song keeps it whole and in its order.
//
// F major, 4/4, a quarter-note pickup; one stanza in three phrases, a broad hymn in quarter notes.
// The first line climbs from the low C to A on "convinced" and breathes after "life". "Nor
// angels, nor demons" and "Nor present, nor future" are the same line of music, a step down from
// D, so that the list is heard as a list. "Nor height" leaps to the high F and "nor depth" drops
// an octave to the low C. The last phrase climbs again, through "separate", to E on "God", the
// high point, and comes down by steps to the tonic, with "Lord" held over the last step.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I am convinced that neither death, nor life,",
    "Nor angels, nor demons,",
    "Nor present, nor future,",
    "Nor any powers,",
    "Nor height, nor depth,",
    "Nor anything created",
    "Can separate us",
    "From the love of God",
    "In Christ Jesus our Lord.",
};
constexpr std::string_view melody[] = {
    "T60O2C4F4G4A4.G8A+4A4G4F4G2P4O3C4D2C4O2A+4A2G4",
    "O3C4D2C4O2A+4A2G4G4A4A+4O3C4O2A+8A8O3F4C4O2C4",
    "F4G4A4A+4A4O3C2O2A+4A4O3D4C8O2A+8A4G8A8A+4O3C4E4D4C4O2A4A+4G4G4F2",
};
constexpr std::string_view stanza[] = {
    "I am con -- vinced that nei -- ther death, nor life, Nor an -- gels, nor de -- mons,",
    "Nor pres -- ent, nor fu -- ture, Nor an -- y pow -- ers, Nor height, nor depth,",
    "Nor an -- y -- thing cre -- a -- ted Can sep -- a -- rate us From the love of God "
    "In Christ Je -- sus our Lord. _",
};
constexpr SungStanza sung[] = {stanza};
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
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
