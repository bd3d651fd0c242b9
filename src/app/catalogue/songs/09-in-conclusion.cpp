// In Conclusion (Philippians 4:8): finally, whatever is true, noble, right, pure, lovely and
// admirable, if anything is excellent or praiseworthy, think about such things. The list is kept
// whole and in its order; "think on these things" is the wording many know.
//
// G major, 3/4, one stress to a bar; one stanza in three phrases. The first phrase rises from the
// low D to D on "whatever's", holds "true" and steps down through "Noble, right, and pure" to the
// tonic. The second runs on without a breath through "admirable" and the long clause of
// "excellent" and "praiseworthy", climbing to the high point, E, on "praise". A bar of silence
// weighs what was said, and "Think on all these things" comes in on the notes of "Noble, right,
// and pure", so that the command is heard as gathering the list.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In conclusion:",
    "Whatever's true,",
    "Noble, right, and pure,",
    "Lovely, admirable,",
    "If anything is excellent, anything praiseworthy,",
    "Think on all these things.",
};
constexpr std::string_view melody[] = {
    "T80P4O2D4G4B2A8G8O3D2C4O2B2A4A2B4O3C2O2A4G2P4",
    "B2O3C4D4C8O2B8A8D8G4.A8B8O3C8D4.C8O2B4A4.B8O3C4E4.D8O2B4",
    "P4P4P4A2B4O3C2O2A4G2.",
};
constexpr std::string_view stanza[] = {
    "In con -- clu -- sion: What -- ev -- er's true, _ No -- ble, right, and pure,",
    "Love -- ly, ad -- mi -- ra -- ble, If an -- y -- thing is ex -- cel -- lent, "
    "an -- y -- thing praise -- wor -- thy,",
    "Think on all these things.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(19), R(18), B, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_09 = {
    .number = 9,
    .menu_title = "In Conclusion",
    .title = "IN CONCLUSION",
    .reference = "Philippians 4:8",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 3,
    .box_left = 16,
    .inner_width = 50,
    .box_colour = colour_of(15, 1),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::three_four,
    .pickup = Length::none,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
