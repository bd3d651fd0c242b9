// Chosen People (1 Peter 2:9): but you are a chosen race, a royal priesthood, a holy nation, a
// people for God's own possession, that you may proclaim the excellence of Him who called you out
// of darkness into His marvellous light. "A royal priesthood", "a holy nation", "who called you
// out of darkness into His marvellous light" are the words of the World English Bible and the
// King James Version, "the praises" the King James Version's; the rest is our own paraphrase, the
// verse in its order, once, with God named where the verse says "Him".
//
// F major, 4/4, a quarter-note pickup; one stanza in three phrases. The song opens with a quick
// run of three short notes up from the low C, "But you are", into a climb that reaches C on
// "race": the upbeat from the fifth below is its face, and the second phrase, "That you
// declare the praises", starts with the same quick run a fifth higher. "His royal priesthood", "A
// holy nation" and, in the last phrase, "Of God, who called you" are one line of music sung three
// times, falling from B flat to the tonic, so that the names of the people and the One who calls
// them are heard alike. "Out of darkness" sinks to the low C; "Into His marvellous light" climbs
// from the tonic to C on "marvellous" and comes home on "light".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "But you are chosen, God's own race, His royal priesthood,",
    "A holy nation,",
    "A people all His own,",
    "That you declare the praises",
    "Of God, who called you",
    "Out of darkness",
    "Into His marvellous light.",
};
constexpr std::string_view melody[] = {
    "T120O2C16D16E8F4A4G4A+4O3C2.P8O2A+8A4.G8A4F8A+8A4.G8A4F8G8A+4A4G4E4F2P4",
    "G16A16A+8O3C2.O2A+4G2A4",
    "P8A+8A4.G8A4F4F4.E8D4C4F4G8A8O3C4O2A+8G8F2.",
};
constexpr std::string_view stanza[] = {
    "But you are cho -- sen, God's own race, / His roy -- al priest -- hood, A ho -- ly na -- "
    "tion, A peo -- ple all His own,",
    "That you de -- clare the prais -- es",
    "Of God, who called you Out of dark -- ness In -- to His mar -- vel -- lous light.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "C | F . . Bb | C . . C7 | F . Dm Bb | F . Dm C | Gm . C7 . | F . .",
    "C | F . . Gm | C . F",
    "Gm | F . Dm . | Dm . Bb C | F . . C7 | F . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(23), R(24), B, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_01 = {
    .number = 1,
    .menu_title = "Chosen People",
    .title = "CHOSEN PEOPLE",
    .reference = "1 Peter 2:9",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 12,
    .inner_width = 59,
    .box_colour = colour_of(5, 7),
    .lyric_indent = 1,
    .rows = rows,
    .prompt_row = 24,
    .lyrics = lyrics,
    .melody = melody,
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
