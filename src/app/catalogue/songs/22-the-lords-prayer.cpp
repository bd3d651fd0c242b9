// The Lord's Prayer (Matthew 6:9-13), in the words people know by heart: the Father's name
// hallowed, His kingdom come and His will done on earth as in heaven; our daily bread; forgiveness
// asked as we forgive; no leading into temptation, and deliverance from evil. The closing praise
// ("for Yours is the kingdom") is left out, as the oldest copies of Matthew leave it out.
//
// E minor, 4/4, an eighth-note pickup; one stanza, a clause to a line, sung as a chant: the words
// run on eighths as they are spoken, their stresses on the beats, and every clause ends on a long
// note with a breath after it. "heaven" is sung on one note, as hymns sing it. The petitions for
// the name and for bread are sung to the same notes, reaching the prayer's top, D, and falling to
// A; "Your will be done" climbs to C and "as it is in heaven" rises to a half close on B. The last
// phrase steps down through "temptation" and comes to rest on the tonic at "evil".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Our Father in heaven,",
    "Hallowed be Your name;",
    "Your kingdom come, Your will be done on earth",
    "As it is in heaven.",
    "Give us our daily bread;",
    "Forgive us as we forgive;",
    "Lead us not into temptation,",
    "Deliver us from evil.",
};
constexpr std::string_view melody[] = {
    "T60O2E8G4A8B8B4P4O3D4C8O2B8O3C4.O2B8A2P4P8",
    "A8B4.A8G4P8G8A4B4O3C4.O2B8A2P8P8G8F+8G4A4B4.",
    "P8O3D4C8O2B8O3C4.O2B8A2P8P8P8G8A4B8A8G4.F+8E2P4P8",
    "P8B4B4O3C8O2B8A8G8A4F+4P4P8G8A8B8B8A8G2E2P4P8",
};
constexpr std::string_view stanza[] = {
    "Our Fa -- ther in heaven, Hal -- lowed _ be Your name;",
    "Your king -- dom come, Your will be done on earth As it is in heaven.",
    "Give us our dai -- ly bread; For -- give us as we for -- give;",
    "Lead us not in -- to temp -- ta -- tion, De -- liv -- er us from e -- vil.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), B, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_22 = {
    .number = 22,
    .menu_title = "The Lord's Prayer",
    .title = "THE LORD'S PRAYER",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 17,
    .inner_width = 47,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "E minor",
    .metre = Metre::four_four,
    .pickup = Length::eighth,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
