// God Has Made Us What We Are (Ephesians 2:10): we are God's workmanship, created in Christ Jesus
// for the good works he prepared for us.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "God has made us what we are,",          "We are the work of his own hand,",
    "Created new in Christ Jesus",           "To do the good works that he planned;",
    "Long ago he made them ready,",          "Prepared the road for us to go,",
    "That we should walk in them each day.",
};
// C major, 3/4: a graceful, thankful waltz of balanced phrases, like a well-made piece of work.
constexpr std::string_view melody[] = {
    "T120P4O2G4G4O3C4E4D8C8D2O2G4A4B4O3C4O2B4A4G4A2O3C4E4E4D8C8D4C4O2A4G2.",
    "O3E4D4C4O2B4O3C4D4O2G2G4A4B4O3C4D4E4F4E2C4O2A2B4O3C4D4E4D2O2B4O3C2.",
};
}  // namespace

const SongContent song_06{lyrics, melody, "C major", Metre::three_four};

}  // namespace velloran::app::catalogue
