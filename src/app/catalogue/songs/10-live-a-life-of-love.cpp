// Live A Life Of Love (Ephesians 5:2): walk in love, as Christ also loved us and gave Himself up
// for us, an offering and a sacrifice to God for a sweet-smelling fragrance. "Walk in love", "as
// Christ loved us" and "gave Himself up" are the words of the World English Bible and the King
// James Version, in their order; "a sacrifice for us" gathers "for us" and "a sacrifice", and "a
// fragrance to God" the fragrance it is to God; the offering is not named apart from the
// sacrifice, which is the same gift.
//
// C major, 4/4, no pickup; one stanza of five short lines in the single phrase the song has, every
// stress on beat 1 or 3. "Walk in love" climbs the tonic chord, C, E, G, and "love" is held on the
// way down to the third; "As Christ loved us" steps down from G, the measure of that love being the
// ground of the command, and "And gave Himself up" climbs back by steps to G, where the giving is
// held and the song takes its one breath. "A sacrifice for us" turns about the tonic and settles
// on the third, and "A fragrance to God" leaps to the one high note, C, on "fra-", and "God" is
// held down the tonic chord to the low C. The tune opens on the tonic with a rising arpeggio, as no
// other song of the book does.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Walk in love,",       "As Christ loved us",  "And gave Himself up,",
    "A sacrifice for us,", "A fragrance to God.",
};
constexpr std::string_view melody[] = {
    "O2C4E4G4E8F8G2F4E8D8E4F4G2G2P4F4E4.D8C8D8E8G8O3C4O2B8A8G2E2C2",
};
constexpr std::string_view stanza[] = {
    "Walk in love, _ As Christ loved us And gave Him -- self up, A sac -- ri -- fice for us, A "
    "fra -- grance to God. _ _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "C . . . | C . F G | C F C . | G . . G7 | C . Am C | F G G7 . | C .",
};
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
    .key = "C major",
    .metre = Metre::four_four,
    .pickup = Length::none,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
