// We Claim The Lost (on the theme of its title): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "We claim the lost for Jesus, every soul far from home;",
    "in His name we pray for them to come back to the Lord;",
    "He came to seek and save the ones who went astray,",
    "so we claim the lost for Jesus; we will not give up.",
};
// D minor, 6/8. An earnest, rocking plea in the minor that reaches up on "save".
constexpr std::string_view melody[] = {
    "T70O2D4F8A4A8A+4.A4G8F4G8A4F8E2.",
    "A4A8A+4O3C8D4.C4O2A+8A4G8F4G8A2.O3F4E8D4C8D4.O2A4A8A+4A8G4F8E2.",
    "D4F8A4G8F4E8D4C+8D2.",
};
}  // namespace

const SongContent song_25{lyrics, melody, "D minor", Metre::six_eight};

}  // namespace velloran::app::catalogue
