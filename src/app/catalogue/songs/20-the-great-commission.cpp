// The Great Commission (Matthew 28:19-20): the risen Jesus, to whom all authority in heaven and
// on earth is given, sends His disciples to make disciples of all nations, baptizing them in the
// name of the Father, the Son and the Holy Spirit and teaching them to keep all He commanded; and
// He is with them always, to the end of the age. His words are quoted as His.
//
// D major, 4/4, a quarter-note pickup; one stanza in Common Metre doubled (8.6.8.6.8.6.8.6), every
// stress on beat 1 or 3; "power" and "heaven" are sung on one note each, as hymns sing them. The
// first line climbs from the tonic to B on "power" and the second steps down to the low D on
// "below"; "So go" climbs to D and sets out. The middle phrase lifts to the song's peak, E, on
// the Name of Father, Son and Spirit and breathes on a half close after "word". The promise "And
// I am with you every day" is sung to the notes of the first line, so that the sending and the
// presence sound alike, and "until the end of time" comes home, "time" held over the last step.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "And Jesus said, 'All power is Mine", "In heaven and earth below;",
    "So go, disciple every land,",        "Baptizing all who come",
    "In Father, Son, and Spirit's name;", "And teach them all My word;",
    "And I am with you every day,",       "Until the end of time.'",
};
constexpr std::string_view melody[] = {
    "T120O2D4F+4.G8A4B4A4F+4A4A4B4.A8G4E4D2.A4B4O3C+4D4.C+8C+4O2B4A4",
    "A4G4F+4G4A4E2.E4F+4.G8A4B4O3C+4D4E4D4C+4.O2B8A4G4A2P4",
    "D4F+4.G8A4B4A4F+4A4A4B4.A8G4E4E4D2",
};
constexpr std::string_view stanza[] = {
    "And Je -- sus said, 'All power is Mine In heaven and earth be -- low; So go, dis -- ci -- ple "
    "ev -- ery land,",
    "Bap -- tiz -- ing all who come In Fa -- ther, Son, and Spir -- it's name; And teach them all "
    "My word;",
    "And I am with you ev -- ery day, Un -- til the end of time.' _",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(8), R(10), B, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_20 = {
    .number = 20,
    .menu_title = "The Great Commission",
    .title = "THE GREAT COMMISSION",
    .reference = "Matthew 28:19-20",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 23,
    .inner_width = 37,
    .box_colour = colour_of(10, 1),
    .lyric_indent = 2,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
