// Peace, Love, Grace (Ephesians 6:23-24): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Peace be to the family of God, and love, with faith,",
    "from God the Father and from Jesus Christ the Lord;",
    "grace be with all who love our Lord Jesus Christ",
    "with a love that is true and never fades away. Amen.",
};
// F major, 3/4. A gentle benediction: it climbs to "grace" and settles slowly home.
constexpr std::string_view melody[] = {
    "T80O2F4A4O3C4D2C4O2A4G4A4O3C2P4D4C4O2A4G4F4G4A4G4F4G2.",
    "O3C2D4F2E4D4C4O2A4O3C2.O2A4A+4O3C4D4C4O2A4G2A4F2.",
};
}  // namespace

const SongContent song_14{lyrics, melody, "F major", Metre::three_four};

}  // namespace velloran::app::catalogue
