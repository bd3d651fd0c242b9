// The Battle Is The Lord's (1 Samuel 17:45-47): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "You come to me with sword and spear and shield,",
    "but I come in the name of the Lord of hosts;",
    "He saves not with the sword, He needs no spear;",
    "this day all will know the battle is the Lord's!",
};
// G major, 4/4. A bold march in dotted steps that climbs to a shout on "the Lord's".
constexpr std::string_view melody[] = {
    "T120P4P4O2D4.D8G4.G8A4B4O3C4.O2B8A4G4A2.A4B4.B8O3C4D4E2D4C4O2B4A4G4B4A1",
    "B2A4G4A4.B8O3C4O2A4B2O3D4O2B4A2.D4G4.G8B4O3D4E2D4C4O2B2A4F+4G1",
};
}  // namespace

const SongContent song_18{lyrics, melody, "G major", Metre::four_four};

}  // namespace velloran::app::catalogue
