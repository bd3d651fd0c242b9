// The Great Commission (Matthew 28:18-20): the risen Jesus, to whom all authority in heaven and
// on earth is given, sends His disciples to make disciples of all nations, baptizing them in the
// name of the Father, the Son and the Holy Spirit and teaching them to keep all He commanded; and
// behold, He is with them always, to the end of the age. His words, in His own order, quoted as
// His: "All power is given unto Me", "Holy Ghost" and "the world shall end" after the King James
// Version, "In heaven and on earth" and "Go, make disciples of all nations" after the World
// English Bible, the rest our own paraphrase ("every day" is the Greek's "all the days").
//
// G major, 4/4, a quarter-note pickup; one stanza of eight lines, 8.6.9.6.8.6.8.6, every stress
// on beat 1 or 3 ("nations" on a long second beat after "all"). The tune opens with a trumpet
// call on the third, B, in a dotted rhythm, steps down to the tonic on "given" and turns up to
// D for "unto Me"; "In heaven and on earth" answers by steps round the tonic. The sending climbs
// the scale from the low D to the top D on "all nations", and the Name of Father, Son and Holy
// Ghost climbs it again. "Behold, I'm with you every day" is sung to the opening call and "Until
// the world shall end" to the notes of "In heaven and on earth", so that the promise answers the
// authority. Unlike its neighbours it opens on a repeated third falling to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "'All power is given unto Me",        "In heaven and on earth;",
    "Go, make disciples of all nations,", "Baptizing in the Name",
    "Of Father, Son, and Holy Ghost;",    "Teach them to keep My word;",
    "Behold, I'm with you every day,",    "Until the world shall end.'",
};
constexpr std::string_view melody[] = {
    "T120O2B4B4.A8G4B4O3D4C4O2B4A4G4A4B4A4G2P4",
    "D4G4A4B4O3C8O2B8O3D4D4.O2B8A4B4A4G4A4B2.",
    "D4G4A4B4O3C4D4C4O2B2O3C4O2B8A8B4A4G2.B4B4.A8G4B4O3D4C4O2B4A4G4A4B4A4G2.",
};
constexpr std::string_view stanza[] = {
    "'All power is giv -- en un -- to Me In heav -- en and on earth;",
    "Go, make dis -- ci -- ples of all na -- tions, Bap -- tiz -- ing in the Name",
    "Of Fa -- ther, Son, and Ho -- ly Ghost; Teach them to keep My word; Be -- hold, I'm with you "
    "ev -- ery day, Un -- til the world shall end.'",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | G | G . . D | C . G D | G",
    ". | G . . C | D | G . . D | G",
    ". | G . . C | D . G . | C . G D | G | G | G . . D | C . G D | G",
};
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
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
