// I Can Talk To Jesus (no reference; it sings the theme of its title): prayer as talking with
// Jesus, who is near and hears, who takes every thought and fear and comforts, a friend.
//
// A major, 4/4 in a lilting long-short rhythm (dotted quarter and eighth), an eighth-note pickup
// pair, "I can", before every line of "I can"; one stanza in three phrases. The "I can" lines
// rise from the low E and fall back; the two answering lines, "He is near to hear me pray" and
// "He will comfort, hold me near", are the same line of music, a gentle climb to C sharp that
// settles on the tonic, and each is followed by a breath. The third line starts from the top, E,
// as if everything were poured out; the last comes home to the tonic on "friend". Unlike its
// neighbours it opens with the leap of a fourth from the low E, the call of "I can", and it alone
// keeps the long-short lilt from its first bar to its last.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I can talk to Jesus every day;",          "He is near to hear me pray;",
    "I can bring Him every thought and fear;", "He will comfort, hold me near;",
    "I can talk to Jesus, He's my friend.",
};
constexpr std::string_view melody[] = {
    "T60O2E8A8B4.A8O3C+4.O2B8A4.F+8E4E8G+8A4.B8O3C+4.O2B8A2P4",
    "O3C+8D8E4.D8C+4.O2B8A4.B8O3C+4O2E8G+8A4.B8O3C+4.O2B8A2P4",
    "E8A8O3C+4.O2B8A8B8O3C+8O2B8A2.",
};
constexpr std::string_view stanza[] = {
    "I can talk to Je -- sus ev -- ery day; He is near to hear me pray;",
    "I can bring Him ev -- ery thought and fear; He will com -- fort, hold me near;",
    "I can talk to Je -- sus, He's my friend.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | E . A . | A D A E | D . A E | A . .",
    "A | A . F#m E | D . A E | A . F#m E | A . .",
    "E | A . D E | A . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(11), B, L, L, L, L, L, B};
}  // namespace

const SongRecord song_08 = {
    .number = 8,
    .menu_title = "I Can Talk To Jesus",
    .title = "I CAN TALK TO JESUS",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 5,
    .box_left = 21,
    .inner_width = 41,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "A major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
