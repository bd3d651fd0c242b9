// Peace, Love, Grace (Ephesians 6:23-24): peace to the brothers and sisters, and love with faith,
// from God the Father and the Lord Jesus Christ; grace to all who love our Lord Jesus Christ with
// an undying love. The letter's last blessing, sung in its order: the peace and the love with
// faith and where they come from, then the grace and to whom it is given. "God's people" are the
// brothers and sisters; "deathless" is the love that does not die.
//
// F major, 3/4, no pickup; one stanza, four lines in two phrases, one stress to a bar. "Peace"
// stands on the tonic and turns round the note below it; the first line then climbs the scale to
// "love" on the high D and settles on "faith". "From God the Father" runs its unstressed
// syllables together in eighths so that "God", "Father" and "Lord" keep their downbeats, and
// "Lord Jesus Christ" comes to a half close on G before the one breath. The second phrase climbs
// again, "all" on the high D, and sings "our Lord Jesus Christ" on the notes it had in the first
// phrase; "deathless" stands on C and "love" comes down to the tonic.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Peace to God's people, and love with faith,",
    "From God the Father, and from the Lord Jesus Christ;",
    "Grace to all who love our Lord Jesus Christ",
    "With a deathless love.",
};
constexpr std::string_view melody[] = {
    "T80O2F2E8F8A4.A+8O3C4D2C4O2A2F4A2A+4O3C4D8C8O2A+8A8A+4.A8F4G2P4",
    "O3C2O2A4O3D2C4O2A+2A4A+4.A8F4G2A8A+8O3C2O2G4F2.",
};
constexpr std::string_view stanza[] = {
    "Peace to God's peo -- ple, and love with faith, From God the Fa -- ther, and from the Lord "
    "Je -- sus Christ;",
    "Grace to all who love our Lord Je -- sus Christ With a death -- less love.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(16), R(16), B, L, L, L, L, B};
}  // namespace

const SongRecord song_14 = {
    .number = 14,
    .menu_title = "Peace, Love, Grace",
    .title = "PEACE, LOVE, GRACE",
    .reference = "Ephesians 6:23-24",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 16,
    .inner_width = 54,
    .box_colour = colour_of(7, 4),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "F major",
    .metre = Metre::three_four,
    .pickup = Length::none,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
