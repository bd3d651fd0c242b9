// Prayer Is (on the theme of its title): prayer as Jesus taught it and the letters commend it:
// speaking to the Father, waiting on Him, bringing Him every care (Philippians 4:6) and resting in
// His love. The words are our own.
//
// G major, 4/4, no pickup: every line opens on the downbeat with the same figure for "Prayer is",
// B and A and B again, so that the words that begin each line are heard as one answer given four
// times. The lines run in quick eighths through their weak syllables and settle on a long note
// and a breath. "waiting for His quiet voice" and "resting in His faithful love" are sung to the
// same notes, falling from E to the tonic, so that waiting and resting sound alike; "every care"
// reaches the song's top, E, on "care" before it is laid down on "God". Unlike its neighbours it
// keeps to the upper half of the voice, G to E, and opens on the third with a turn round the
// note below in even quarters, the same at the head of every line.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Prayer is talking with my Father on high,",
    "Prayer is waiting for His quiet voice,",
    "Prayer is bringing every care to God,",
    "Prayer is resting in His faithful love.",
};
constexpr std::string_view melody[] = {
    "T60O2B4A4B8O3C8D8C8O2B4A8G8A4P4",
    "B4A4B8O3C8D8E8D4O2B4G4.P8B4A4B8O3C8D8D8E4D4O2B4P4",
    "B4A4B8O3C8D8E8D4O2B4G2",
};
constexpr std::string_view stanza[] = {
    "Prayer is talk -- ing with my Fa -- ther on high,",
    "Prayer is wait -- ing for His qui -- et voice, Prayer is bring -- ing ev -- ery care to God,",
    "Prayer is rest -- ing in His faith -- ful love.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "G . . D | G . D .",
    "G . . C | G | Em . . D | C . G .",
    "G . . C | D7 . G .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(16), B, L, L, L, L, B};
}  // namespace

const SongRecord song_15 = {
    .number = 15,
    .menu_title = "Prayer Is",
    .title = "PRAYER IS",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 19,
    .inner_width = 43,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::none,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
