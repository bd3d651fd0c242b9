// Prayer Is (on the theme of its title): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Prayer is talking with my Father above,",
    "prayer is listening for His quiet voice,",
    "prayer is bringing each care to the Lord,",
    "prayer is resting in His faithful love.",
};
// G major, 4/4. Quiet and unhurried; each line opens with the same "prayer is" figure.
constexpr std::string_view melody[] = {
    "T60O2B4A8B8O3D4C8O2B8A2.P4B4A8G8E4G4A1",
    "O3D4E8D8C4O2B4A2.P4B4O3C8D8E4D8C8O2B1",
    "B4A8B8O3D4C8O2B8A2.P4G4A4F+2G1",
};
}  // namespace

const SongContent song_15{lyrics, melody, "G major", Metre::four_four};

}  // namespace velloran::app::catalogue
