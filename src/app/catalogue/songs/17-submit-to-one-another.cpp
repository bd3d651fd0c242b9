// Submit To One Another (Ephesians 5:20-21): giving thanks always for all things, in the name of
// our Lord Jesus Christ, to God the Father, and submitting to one another in the fear of Christ.
// "Give thanks always for all things unto the Father" follows the King James Version, "In the
// name of our Lord Jesus Christ" and "in the fear of Christ" the World English Bible; the title's
// call, "Submit to one another", comes back as the last line.
//
// D major, 4/4, a quarter-note pickup; one stanza, 12.9.12.7, every stress on a beat and the weak
// syllables in eighths between them. "Give thanks" falls from the dominant to the third and the
// first line winds down to the tonic and up to B for "Father", with a breath; "In the name of our
// Lord Jesus Christ" turns round A and settles on the tonic. "Submit to one another" climbs the
// scale from the leading note to A and drops a fifth home, and "in the fear of Christ" rises to
// the top B; the last line sings "Submit to one another" on the same notes again, so the call the
// title makes is what a class carries away. Holds on "Father", "Christ" twice and "fear". Unlike
// its neighbours it opens with a falling third from the dominant, and it keeps within C sharp to B.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Give thanks always for all things unto the Father,",
    "In the name of our Lord Jesus Christ;",
    "Submit to one another in the fear of Christ;",
    "Submit to one another.",
};
constexpr std::string_view melody[] = {
    "T80O2A4F+2G4A8G8F+4E4D4E8F+8B4A8F+4P8",
    "F+8G8A4B8A8G4F+8E8F+2D4",
    "P8C+8D4E4F+4G4A4D8F+16G16B4A8G8A4F+2P8C+8D4E4F+4G4A4D2",
};
constexpr std::string_view stanza[] = {
    "Give thanks al -- ways for all things un -- to the Fa _ -- ther,",
    "In the name of our Lord Je -- sus Christ; _",
    "Sub -- mit to one an -- oth -- er / in the fear _ of Christ; _ Sub -- mit to one an -- oth -- "
    "er.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | D . G . | D . . A | Em A D",
    ". | D . G A | D",
    ". | D . . G | D . G . | D . . A | D . . G | A7 D .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), R(16), B, L, L, L, L, B};
}  // namespace

const SongRecord song_17 = {
    .number = 17,
    .menu_title = "Submit To One Another",
    .title = "Submit to One Another",
    .reference = "Ephesians 5:20-21",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 15,
    .inner_width = 52,
    .box_colour = colour_of(7, 4),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
