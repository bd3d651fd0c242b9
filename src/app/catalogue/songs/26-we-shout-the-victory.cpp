// We Shout The Victory (on the theme of its title): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We shout the victory, for Jesus is the King!",  "He conquered sin and death and rose again;",
    "the grave is empty and the foe is overthrown.", "Lift up your voices, let the praises ring:",
    "we shout the victory in Jesus' name!",
};
// F major, 4/4. A shout of triumph in rising calls, each answered by a firm step down.
constexpr std::string_view melody[] = {
    "T60O2C8F8A4O3C2P4D4C4O2A+4O3C2P4O2A4A+4A8G8A2P4F4A2G1",
    "A4A+4O3C2P4C4D4E4F2P4C4D2C4O2A4A+2O3C2",
    "O2A8O3C8D4C2P4O2A+4A4G4F1",
};
}  // namespace

const SongContent song_26{lyrics, melody, "F major", Metre::four_four};

}  // namespace velloran::app::catalogue
