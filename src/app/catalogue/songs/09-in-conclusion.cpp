// In Conclusion (Philippians 4:8): finally, whatever things are true, honourable, just, pure,
// lovely and of good report; if there is any virtue and anything worthy of praise, think about
// these things. The words are the King James Version's, in its order: "whatsoever things are
// true", "honest", "just", "pure", "lovely" and "of good report", "if there be any virtue", "if
// there be any praise" and "think on these things", which many know by heart. Its repeated
// "whatsoever things are" is sung twice, "if there be" is shortened to "if", and the closing
// charge is sung twice; nothing else is added.
//
// F major, 3/4, a dotted-quarter pickup, an eighth's breath and "What-so-" in two even eighths; one
// stanza in three phrases of four to seven bars, each line two or three bars, a stress on the long
// first beat of every bar. The tune opens on the third degree, A, and falls by steps to the low D
// before it turns home to the tonic on "true"; "Honest, just, and pure" answers from the low C and
// closes on it, the dominant. The second phrase opens on the same notes, "Whatsoever things are"
// again, so that the list is heard as one sentence, and climbs to the top C on "good" before it
// settles on the third at "report". The last phrase rises from "virtue" to "praise" and gives the
// charge twice on the same notes, down from the top C to the tonic. No other song opens falling,
// step by step, from the third; the tune lies low, between the two Cs, as a meditation does.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Whatsoever things are true,",
    "Honest, just, and pure,",
    "Whatsoever things are lovely and of good report,",
    "If virtue, and if praise,",
    "Think on these things,",
    "Think on these things.",
};
constexpr std::string_view melody[] = {
    "T80P8O2A8G8F2E4D2E4F2.C2D4E2D4C4.",
    "P8A8G8F2E4D2E4G4A4A+8A8O3C2O2A+4A4.",
    "P4E8F4.E8F8G8A2.O3C4O2A+4G4F2.O3C4O2A+4G4F2.P4P8",
};
constexpr std::string_view stanza[] = {
    "What -- so -- ev -- er things are true, Hon -- est, just, and pure,",
    "What -- so -- ev -- er things are love -- ly and of good re -- port,",
    "If vir -- tue, and if praise, Think on these things, Think on these things.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | F . C | Dm . C | F . . | F . Dm | C . Dm | C",
    "C | F . C | Dm . C | C F Bb | F . C7 | F",
    "C | F . C | F . . | F Bb C | F . . | F Bb C7 | F . . | .",
};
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
    .key = "F major",
    .metre = Metre::three_four,
    .pickup = Length::dotted_quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
