// Look Up! (Mark 13:26-27, 33): the Son of Man comes in the clouds to gather his chosen; keep
// watch, for the time is unknown.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Look up! The Son of Man is coming",        "In the clouds with power and glory;",
    "He will send his angels out to gather",    "His chosen ones from the four winds,",
    "From the ends of earth to heaven's end.",  "Take heed, keep watch, and pray,",
    "You do not know when the time will come.",
};
// B minor, 4/4: an expectant tune that rises to its height at once, then keeps watch with repeated
// notes.
constexpr std::string_view melody[] = {
    "T60P4P8O2F+8B4O3D4C+8O2B8O3C+8D8E4.P8C+4O2B8O3C+8D4D4E4F+2.",
    "F+4E8D8E4C+4D4O2B4A4.P8G4G8A8B4O3D4C+1",
    "D4D8D8C+4O2B4A4B8O3C+8D2E4C+4O2B4A+4B1",
};
}  // namespace

const SongContent song_11{lyrics, melody, "B minor", Metre::four_four};

}  // namespace velloran::app::catalogue
