// More Than Conquerors (no reference shown; the theme of Romans 8:37): in all things we are more
// than conquerors through him who loved us.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In all things we are more than conquerors,",   "Through him who loved us and gave his life;",
    "In trouble or in hardship, hunger, sword,",    "In danger or in sorrow we will stand,",
    "Nothing can overcome the ones whom he loves,", "His love will keep us safe from day to day;",
    "So in all things we're more than conquerors,", "Through him who loved us, Christ our Lord.",
};
// G major, 4/4: a triumphant march with dotted steps and a rising fanfare.
constexpr std::string_view melody[] = {
    "T100P4O2D4G4.A8B4B4A8B8O3C4O2B2P4B8O3C8D4.E8D4O2B4A4G8F+8G4.P8E4D2.",
    "D4G4B4O3D4C4.O2B8A4.P8O3C4C4O2B8A8B4G2P4D4G4.A8B4O3C4D4O2B8A8G2",
};
}  // namespace

const SongContent song_12{lyrics, melody, "G major", Metre::four_four};

}  // namespace velloran::app::catalogue
