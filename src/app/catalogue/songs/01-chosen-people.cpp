// Chosen People (1 Peter 2:9): you are a chosen race, a royal priesthood, a holy nation, a people
// for God's own possession, so that you may declare the praises of Him who called you out of
// darkness into His marvellous light. The song says it all, in its order, once.
//
// G major, 4/4, a quarter-note pickup; one stanza. The first phrase names who the people are: a
// rising line to D on "race", then "His royal priesthood" and "A holy nation" on the same notes
// (B, A, G and the leading note under the weak ending),
// a pair of short lines that answer each other, and "A people all His own" comes to rest on A, a
// half close. The second phrase is one line, "That you declare the praises", climbing to D on
// "declare". The third tells the calling: it reaches E, the high point, on "called", sinks by
// steps to G on "darkness", and climbs again in eighths to D on "marvellous" before it settles on
// the tonic for "light".

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "But you are chosen, God's own race, His royal priesthood,",
    "A holy nation,",
    "A people all His own,",
    "That you declare the praises",
    "Of Him who called you",
    "Out of darkness",
    "Into His marvellous light.",
};
constexpr std::string_view melody[] = {
    "T120O2D4G4G4B4A4B4O3C4D4.O2G8B4.A8G4F+8G8B4.A8G4F+8G8A4B4O3C4O2B4A2P4",
    "P8G8B4.O3C8D4C4O2B2A4",
    "B4O3D4C4E4D4C4O2B4A4G4A4B8O3C8D4C8O2A8G2P4",
};
constexpr std::string_view stanza[] = {
    "But you are cho -- sen, God's own race, / His roy -- al priest -- hood, "
    "A ho -- ly na -- tion, A peo -- ple all His own,",
    "That you de -- clare the prai -- ses",
    "Of Him who called you Out of dark -- ness In -- to His mar -- vel -- lous light.",
};
constexpr SungStanza sung[] = {stanza};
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
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
