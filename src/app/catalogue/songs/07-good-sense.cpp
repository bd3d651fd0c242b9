// Good Sense (Matthew 7:6): do not give what is holy to dogs or throw pearls before swine, lest
// they turn on you.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Do not give what is holy to the dogs,",
    "Nor throw your pearls before the swine,",
    "Or else they will trample them beneath their feet,",
    "Then turn on you and tear you all to pieces.",
};
// D minor, 4/4: a sober minor tune of plain counsel that grows urgent at the warning.
constexpr std::string_view melody[] = {
    "T80P4O2A4O3D4O2A4A+4A8G8F4E4D2.P4F4F8G8A4A4A+4.A8G4E4A1",
    "O3D4D8D8C4O2A+4A4G8A8F4.P8F4G4A4O3C+4D4O2A4G4E4D1",
};
}  // namespace

const SongContent song_07{lyrics, melody, "D minor", Metre::four_four};

}  // namespace velloran::app::catalogue
