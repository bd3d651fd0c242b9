// Live A Life Of Love (Ephesians 5:2): walk in the way of love, just as Christ loved us and gave
// Himself up for us, a fragrant offering and sacrifice to God. The song keeps that order: the
// command, the love of Christ as its measure, His giving of Himself for us, and that gift as a
// sacrifice whose fragrance rises to God ("offered up" carries the offering, "sacrifice" the rest).
//
// F major, 4/4, no pickup; one stanza, five short lines in the single phrase the song has, every
// stress on beat 1 or 3. "Live a life of love" climbs the scale from the tonic to C, and "love"
// is held over a falling step before a pickup brings in "As Christ loved us", which sinks back to
// the tonic, the measure of that love being the ground of the command. "Gave Himself for us"
// rises by steps and leaps up to C, where it breathes. "Fragrant sacrifice" reaches the one high
// note, F, on "sac-", and "Offered up to God" walks down the scale, note by note, to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Live a life of love,", "As Christ loved us", "Gave Himself for us,",
    "Fragrant sacrifice,",  "Offered up to God.",
};
constexpr std::string_view melody[] = {
    "O2F4G4A4A+4O3C2O2A+4A4A+4A4G4F4F4G4A4.G8O3C2.P4D4.C8F4E4D2C4O2A+4A4G4F2",
};
constexpr std::string_view stanza[] = {
    "Live a life of love, _ As Christ _ loved us Gave Him -- self for us, Fra -- grant "
    "sac -- ri -- fice, Of -- fered up to God.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(1), R(4), B, L, L, L, L, L, B};
}  // namespace

const SongRecord song_10 = {
    .number = 10,
    .menu_title = "Live A Life Of Love",
    .title = "LIVE A LIFE OF LOVE",
    .reference = "Ephesians 5:2",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 7,
    .box_left = 29,
    .inner_width = 22,
    .box_colour = colour_of(15, 4),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "F major",
    .metre = Metre::four_four,
    .pickup = Length::none,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
