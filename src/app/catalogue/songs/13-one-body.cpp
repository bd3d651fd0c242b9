// One Body (Ephesians 4:4-6): one body, one Spirit, one hope, one Lord, one faith, one baptism, one
// God and Father of all.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "There is one body and there is one Spirit,",
    "Just as you were called to one hope",
    "When God called you to be his own;",
    "One body, one Spirit, one hope.",
    "One Lord, one faith, one baptism,",
    "One God and Father of us all,",
    "One Lord, one faith, one God.",
    "He is over all and through all and in all,",
    "The God and Father of us all.",
};
// D major, 3/4: a stately hymn whose repeated notes say "one" again and again, rising to a high G.
constexpr std::string_view melody[] = {
    "T60P4O2D4F+4A2A4B4A4G4F+2F+4G4A4B4O3D4C+4O2B4A2.",
    "A4A4B4O3C+4D4E4F+2P4D4.C+8O2B8A8B4G4F+4E2.D2.",
    "F+4F+4A4O3D2C+4O2B4A4G4F+2A4B4B8O3C+8D4O2B4A2",
    "O3D4D4E4F+4.E8D4E2F+4G2F+4E4D4O2B4A2E4D2.",
};
}  // namespace

const SongContent song_13{lyrics, melody, "D major", Metre::three_four};

}  // namespace velloran::app::catalogue
