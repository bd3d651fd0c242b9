// God Has Made Us What We Are (Ephesians 2:10): we are God's workmanship, created in Christ Jesus
// for good works, which God prepared in advance for us to do, that we should walk in them.
//
// C major, 3/4, the lead-in rest as a quarter-note pickup; one stanza in two phrases, a graceful,
// thankful waltz with one stress to a bar. The title line is trochaic and settles down the scale
// from G to the low tonic, like a piece of work set down finished; it comes back, on the same
// notes, to close the song. "Created in Christ Jesus" rises to E and rests on D under "Christ";
// the second phrase walks up by steps through "in advance" to the high point, E, on "walk".

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "God has made us what we are,", "We are the work of His hand,",
    "Created in Christ Jesus",      "For the good works God prepared",
    "In advance, for us to do,",    "That we might walk in them.",
    "God has made us what we are!",
};
constexpr std::string_view melody[] = {
    "T120P4O2G2E4A2G4F2D4C2G4A2B4A2G8F8E2G4O3C2O2B8A8O3D2.O2B4G4",
    "G8A8B2A4G2F4G2G8A8B2O3C4D2C4O2B2G4A2B4O3E2D4C2.O2G2E4A2G4F2D4C2",
};
constexpr std::string_view stanza[] = {
    "God has made us what we are, We are the work of His hand, Cre -- a -- ted in Christ Je -- sus",
    "For the good works God pre -- pared In ad -- vance, for us to do, That we might walk in them. "
    "God has made us what we are!",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

const SongContent song_06{lyrics, melody, "C major", Metre::three_four, 16, sung};

}  // namespace velloran::app::catalogue
