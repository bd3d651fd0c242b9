// The Lord Has Won! (on the theme of its title; 1 Samuel 17:47): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "The Lord has won! The battle was His from the very start;",
    "no sword or spear could save us, but the Lord alone;",
    "He broke the power of sin and death and rose again,",
    "so lift your voice and sing it out: the Lord has won!",
};
// D major, 4/4. A bright fanfare of rising fourths and running steps, ringing to the end.
constexpr std::string_view melody[] = {
    "P4O2A8A8O3D4E4F+2.D4E4F+4G4F+4E4D4E2",
    "O2B4B4A4B4O3C+4D4E4C+4D4.E8F+4E4D2.O2A4O3D4D4E4F+4G2F+4E4D4E4F+4G4E1",
    "F+4F+4G4F+4E4D4E4F+4E2.O2A4O3D2E4C+4D1",
};
}  // namespace

const SongContent song_21{lyrics, melody, "D major", Metre::four_four};

}  // namespace velloran::app::catalogue
