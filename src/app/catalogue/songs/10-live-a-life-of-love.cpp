// Live A Life Of Love (Ephesians 5:2): walk in love as Christ loved us and gave himself for us, a
// fragrant offering to God.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Live a life of love,", "As Christ loved us",  "And gave himself up",
    "For us, an offering,", "Sweet to God above.",
};
// F major, 3/4: a tender, simple waltz that lifts once and falls gently home.
constexpr std::string_view melody[] = {
    "O2C4F4G4A2F4A+4A4G4A2.O3C4O2A+4A4G2A4A+4G4E4F2P4A4A+4O3C4D2C4O2A4G2F2.",
};
}  // namespace

const SongContent song_10{lyrics, melody, "F major", Metre::three_four};

}  // namespace velloran::app::catalogue
