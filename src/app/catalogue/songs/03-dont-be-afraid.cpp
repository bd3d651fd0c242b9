// Don't Be Afraid (Philippians 1:28, with 1:27 for whom the adversaries oppose): in nothing
// frightened by the adversaries, which is for them a proof of destruction, but to you of
// salvation, and that from God. Our own paraphrase in the verse's order; "a proof" is the World
// English Bible's word, "sure proof" leans on the King James Version's "an evident token", and
// "all of it from God" is our own for "and that from God". The adversaries are named as the
// gospel's, since 1:27 has the church striving side by side for the faith of the gospel.
//
// D major, 4/4, a quarter-note pickup; one stanza in two phrases, a line to every two or three
// bars with the stressed words on the strong beats. Courage, not lament: the call opens with a
// leap of a fifth from the tonic to A on "nothing" and steps down, then climbs back to A on
// "those", a bold figure no other song opens with. "This is for them a proof that they will
// perish" comes down to the tonic; "But sure proof of your salvation" starts from the top, B, and
// turns up to A on "salvation", and "And all of it from God" settles on the tonic. The range, D to
// B, is narrow and in the middle of a child's voice.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In nothing be afraid of those who fight the gospel:",
    "This is for them a proof that they will perish,",
    "But sure proof of your salvation,",
    "And all of it from God.",
};
constexpr std::string_view melody[] = {
    "T120O2D4A4.G8F+4E4F+4.G8A4.G8F+4.E8G4F+4A4G8F+8G4.F+8E4.D8E4F+4G4F+4D4",
    "A4B4A4.G8F+8E8F+4G4A4F+4G2F+8E8E4F+4D2",
};
constexpr std::string_view stanza[] = {
    "In noth -- ing be a -- fraid of those who fight the gos -- pel: This is for them a proof that "
    "they will per _ -- ish,",
    "But sure proof of your sal -- va _ -- tion, And all of it from God. _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "D | D . . A | Bm . D . | D . G D | D . Em . | Em . A D | G D .",
    "A | G . D . | D . . . | G . . A7 | D . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(17), R(17), B, L, L, L, L, B};
}  // namespace

const SongRecord song_03 = {
    .number = 3,
    .menu_title = "Don't Be Afraid",
    .title = "DON'T BE AFRAID",
    .reference = "Philippians 1:28",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 14,
    .inner_width = 54,
    .box_colour = colour_of(14, 6),
    .lyric_indent = 2,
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
