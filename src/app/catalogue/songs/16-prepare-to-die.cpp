// Prepare To Die (be ready to meet God; Matthew 7:21): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Prepare to die, for none knows the day or hour;",
    "not all who say 'Lord, Lord' will enter heaven,",
    "but those who do the will of God the Father.",
    "Be ready now to meet your God: prepare to die!",
};
// D minor, 4/4. Solemn and urgent, a call that rises to "God" and falls to rest on "die".
constexpr std::string_view melody[] = {
    "T60O2A8A8A4O3D2C4O2A+8A8G4F4G4A4E2",
    "F4G4A4A4O3D2C2O2A+2.P4O3D4C4O2A+4A4G4E4A2",
    "A8A8A+4O3C4D4E8D8F2P4E8E8C+4D2",
};
}  // namespace

const SongContent song_16{lyrics, melody, "D minor", Metre::four_four};

}  // namespace velloran::app::catalogue
