// The Prayer Song (on the theme of its title): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Lord, I come to You in prayer;",
    "hear me when I call Your name;",
    "teach me how to pray each day,",
    "keep me close and make me new.",
};
// C major, 3/4. A simple, childlike waltz that rises in hope and settles in trust.
constexpr std::string_view melody[] = {
    "T120O2E4G4O3C4O2B2A4G2.A4B4O3C4D2O2B4G2.",
    "O3C4D4E4F2E4D2.E4D4C4O2A2B4O3C2.",
};
}  // namespace

const SongContent song_23{lyrics, melody, "C major", Metre::three_four};

}  // namespace velloran::app::catalogue
