// More Than Conquerors (no reference shown; Romans 8:35-37): who shall separate us from the love
// of Christ? Shall trouble or hardship or persecution or famine or nakedness or danger or sword?
// As it is written, 'For Your sake we face death all day long; we are considered as sheep to be
// slaughtered.' No, in all these things we are more than conquerors through Him who loved us.
// The song keeps the whole list in its order and the psalm's word of death as the psalm says it:
// the victory is won in these things, not by being spared them.
//
// G major, 4/4, an eighth-note pickup; two stanzas of one metre, four lines of ten syllables,
// each stanza sung to the whole tune: the first asks the question and names the hardships, the
// second gives the psalm's word and the answer; the replay prompt plays the tune again for the
// second. A march in dotted steps, the main stress of every line on the downbeats. The question
// climbs from the low D to D and comes to rest, held, on the second degree; the list climbs
// again to E, where "come" and "kill" are held at the half close. The third line climbs to the
// peak, E, on "con-" of "conquerors", and the last line opens on the notes of the first, "Can
// these divide us" as "Who shall divide us", before it comes home; in the second stanza "Lord" is
// held down the last four notes to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Who shall divide us from the love of Christ?", "Shall trouble, hardship, persecution come,",
    "Or famine, nakedness, or danger, sword?",      "Can these divide us from the love of Christ?",
    "'For You we face our death all the day long;", "We're counted as the sheep led to the kill.'",
    "No, we are more than conquerors in all,",      "Through Him who loved us, Christ our Lord.",
};
constexpr std::string_view melody[] = {
    "T100P8O2D8G4.G8B4.A8G4.B8O3D4.C8O2B4A4P4A4B4.O3C8D4.C8E4.D8C4.D8E4D4P4",
    "P8O2D8G4.A8B4.O3C8E4.D8D4.C8O2B2P4D4G4.G8B4.A8B4.A8O3C4.O2B8A4G2",
};
constexpr std::string_view first[] = {
    "Who shall di -- vide us from the love of Christ? _ Shall trou -- ble, hard -- ship, "
    "per -- se -- cu -- tion come, _",
    "Or fam -- ine, na -- ked -- ness, or dan -- ger, sword? Can these di -- vide us from the "
    "love of Christ? _",
};
constexpr std::string_view second[] = {
    "'For You we face our death all the day long; _ We're count -- ed as the sheep led to the "
    "kill.' _",
    "No, we are more than con -- quer -- ors in all, Through Him who loved us, Christ our Lord. "
    "_ _ _",
};
constexpr SungStanza sung[] = {first, second};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), B, B, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_12 = {
    .number = 12,
    .menu_title = "More Than Conquerors",
    .title = "MORE THAN CONQUERORS",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 3,
    .box_left = 17,
    .inner_width = 46,
    .box_colour = colour_of(11, 5),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
