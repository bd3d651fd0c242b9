// Peace, Love, Grace (Ephesians 6:23-24): peace be to the brothers, and love with faith, from God
// the Father and the Lord Jesus Christ; grace be with all who love our Lord Jesus Christ with an
// incorruptible love, in sincerity. The letter's last blessing in its order: the peace and the
// love with faith and where they come from, then the grace and to whom it is given. "From God the
// Father" and "our Lord Jesus Christ" are the World English Bible's words; "love sincere" is the
// King James Version's "in sincerity", the love that is not feigned and does not decay.
//
// G major, 3/4, no pickup; one stanza, four lines in two phrases, one stress to a bar. "Peace"
// stands long on the third, B, turns round the C above it and settles on the tonic for
// "brothers", a blessing laid down rather than called out; "love" climbs to C and the first line
// rests on the tonic. "From God the Father" runs its weak syllables together in eighths so that
// "God", "Father" and "Lord" keep their downbeats, and "Lord Jesus Christ" turns on B, "Je" the
// long note and "sus" the short, to come home to G. The second phrase opens on the top C for
// "Grace", sings "our Lord Jesus Christ" on the same notes as the first, and closes "love sincere"
// through the leading note. Unlike its neighbours it opens with a long third and a turn round the
// note above, and it keeps within D to C.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Peace to the brothers, and love with faith,",
    "From God the Father, and from the Lord Jesus Christ;",
    "Grace be with all who love our Lord Jesus Christ",
    "With love sincere.",
};
constexpr std::string_view melody[] = {
    "T80O2B2O3C8O2B8G4.A8B4O3C2O2B4G2D4G2A4B4O3C8O2B8A8G8A4B4.A8G2P4",
    "O3C2O2B8A8B2G4A2G4A4B4.A8G2D4A2F+4G2.",
};
constexpr std::string_view stanza[] = {
    "Peace to the broth -- ers, and love with faith, From God the Fa -- ther, and from the Lord Je "
    "-- sus Christ;",
    "Grace be with all who love our Lord Je -- sus Christ With love sin -- cere.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "G | Em | C | G | C | G | D | G",
    "C | G | D | D | G | D | G",
};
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
    .key = "G major",
    .metre = Metre::three_four,
    .pickup = Length::none,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
