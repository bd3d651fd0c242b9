// Freedom! (Galatians 5:1): Christ has set us free for freedom: stand firm and take up no yoke of
// slavery again.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Freedom! Christ has set us free,",
    "Free to live in liberty;",
    "Stand firm then, and hold your ground,",
    "Never again be bound.",
    "Do not take the yoke again,",
    "Do not wear the slave's old chain;",
    "It is for freedom Christ has set us free,",
    "Stand fast in his liberty!",
};
// C major, 4/4: a ringing fanfare that leaps to a high G, darkens for the yoke and ends in full
// voice.
constexpr std::string_view melody[] = {
    "T60P8O2G8O3C4E8.D16C8E8G2P4G8F8E4D8C8D8E8F4E2D2",
    "C8.C16C8C8O2G4G4A4B4O3C4.P8E8.E16D8C8O2B4A4B4G2.",
    "A4A8B8O3C4O2A4F4G8A8G4.P8A4B4O3C4E4D4O2B4A2",
    "O3C4E8.D16C8E8G4E2P4E8F8G4F8E8D8E8F8D8C1",
};
}  // namespace

const SongContent song_05{lyrics, melody, "C major", Metre::four_four};

}  // namespace velloran::app::catalogue
