// Don't Be Afraid (Philippians 1:28): fear no opponent: your courage is a sign of their ruin and of
// your salvation from God.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Don't be afraid of those who stand against you,",
    "Let nothing that your enemies may do alarm you;",
    "Your courage shows to them that they will perish,",
    "But to you a sign of your salvation, sent from God.",
};
// E minor, 3/4: a calm, unhurried minor tune that rises with courage and settles firmly on E.
constexpr std::string_view melody[] = {
    "T120O2E4E4G4B4.A8G4A4B4O3C4O2B2.G4G4A4B4O3D4C4O2B4A4G4F+2.",
    "B4O3E4E4D4.C8O2B4O3C4O2B4A4G2F+4E4F+4G4A4B4O3C4O2B4G4F+4E2.",
};
}  // namespace

const SongContent song_03{lyrics, melody, "E minor", Metre::three_four};

}  // namespace velloran::app::catalogue
