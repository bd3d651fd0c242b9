// Chosen People (1 Peter 2:9): a chosen people, called out of darkness to tell the praises of the
// one who called them.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "You are a chosen people, a royal priesthood for the King,",
    "A holy nation set apart, a people all his own;",
    "He called you out of darkness into his marvellous light,",
    "So sing aloud his praises till the nations hear his name;",
    "Proclaim the mighty wonders of the one who set you free,",
    "Who brought you out of night into the shining of his day;",
    "You are a chosen people, a royal priesthood for the King.",
};
// G major, 4/4: a bright proclamation that climbs from the tonic to a high G and comes home.
constexpr std::string_view melody[] = {
    "T120O2G4G8A8B4G4O3D4C4O2B4.P8O3C4O2A4G4E4D4G8A8B2",
    "B4B8O3C8D4O2B4O3E4D4C4.P8O2B4O3C8D8E4D4C4O2B4A2",
    "O3D4E4F+4G4E4.D8C4.P8O2B4G8A8B4O3D4C4O2A4G2",
};
}  // namespace

const SongContent song_01{lyrics, melody, "G major", Metre::four_four};

}  // namespace velloran::app::catalogue
