// The Cherokee Psalm (Psalm 121): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I lift my eyes up to the hills;",       "from where will my help come?",
    "My help comes from the Lord alone,",    "the Maker of heaven and earth.",
    "He will not let your foot be moved;",   "the One who keeps you will not sleep.",
    "Behold, the Keeper of Israel",          "will never slumber, never sleep.",
    "The Lord Himself is your keeper,",      "your shade upon your right hand;",
    "the sun shall not strike you by day,",  "nor shall the moon by night.",
    "The Lord will keep you from all harm,", "the Lord will guard your very life;",
    "your going out, your coming in,",       "He keeps, now and forevermore.",
};
// A minor, 3/4. A calm, lilting modal air; its second half answers the first.
constexpr std::string_view melody[] = {
    "T120O2E4A4B4O3C2.D4C4O2B4A2P4O3C4D4E4D2C4O2B2A4B2P4O3E4E4D4C2E4G2E4D2.",
    "C2O2B4A2G4A4O3C4O2B4A2P4A2O3C4D2E4D4C4O2A4G2P4O3C2E4G2E4D2O2B4A2.",
    "O3D4E2P4C4D4E4D4C4O2B2P4A4O3C4D4E2P4D4C4O2B4A2.",
    "E4A4B4O3C2.D4E4D4C2P4C4D4E4D2C4O2B2G4A2P4O3E4E4G4E2D4C2E4D2.",
    "C2D4C2O2B4A4G4E4A2P4A2O3C4D2E4G4E4D4E2P4C2E4G2E4D2O2B4A2.",
    "O3E4D2P4C4D4E4G4E4D2P4D4E2P4D4C4O2B4O3C4O2B4A2.",
};
}  // namespace

const SongContent song_19{lyrics, melody, "A minor", Metre::three_four};

}  // namespace velloran::app::catalogue
