// For I Am Convinced (Romans 8:38-39): nothing in all creation can separate us from the love of God
// in Christ Jesus our Lord.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "For I am convinced that not death, not life,", "Nor angels, nor the rulers of the air,",
    "Nor things of today, nor things yet to come,", "Nor any powers, nor the height above us,",
    "Nor depth below us, nor anything made,",       "Nothing in all creation will be able",
    "To separate us from the love of God,",         "The love we have in Christ Jesus our Lord;",
    "Nothing can separate us from his love.",
};
// F major, 4/4: a broad, confident hymn; it climbs for the height and sinks for the depth.
constexpr std::string_view melody[] = {
    "T60O2C4F8G8A4F4A+4A8G8A2O3C4C8D8C4O2A+4A4G8F8G2",
    "A4A+8O3C8D4F4E4D8C8O2A+4.P8G4F8E8D4C4F4G8A8G2",
    "F4A8O3C8F4E8D8C4O2A+8A8G2A4A+8O3C8D4C8O2A+8A4G4F2",
};
}  // namespace

const SongContent song_04{lyrics, melody, "F major", Metre::four_four};

}  // namespace velloran::app::catalogue
