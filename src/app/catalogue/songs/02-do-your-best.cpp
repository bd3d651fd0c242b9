// Do Your Best (2 Timothy 2:15): a worker approved by God, with no cause for shame, handling the
// word of truth rightly.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Do your best to stand before the Lord as one approved,",
    "A worker with no cause to be ashamed before his face,",
    "Handling rightly the word of truth in all you say or do;",
    "Do your best, for it is God you serve in all your ways.",
};
// D major, 4/4: a steady, sturdy walk in quarter notes, like a workman at his task.
constexpr std::string_view melody[] = {
    "T120P4O2D4E4F+4G4A4B4A8G8F+4E4D2A2B4O3C+4D4C+8O2B8A4F+4G4F+8E8A2",
    "O3D4D4C+4O2B4A4B8O3C+8D2E4D4C+4O2B4A4F+4G4A4B4A8G8F+4G4E4D2.",
};
}  // namespace

const SongContent song_02{lyrics, melody, "D major", Metre::four_four};

}  // namespace velloran::app::catalogue
