// I Can Talk To Jesus (no reference; it sings the theme of its title): prayer as talking with
// Jesus, who listens, comforts and is a friend.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I can talk to Jesus any time of day,",    "He is near to listen every time I pray;",
    "I can tell him every worry, every fear,", "He will comfort me and dry my tears;",
    "I can talk to Jesus, he's my friend.",
};
// A major, 6/8: a gentle, lilting tune, quiet and close, like talking with a friend.
constexpr std::string_view melody[] = {
    "T60O2E8A8B8O3C+4O2B8A4F+8E4P8F+8G+8A8B4O3C+8O2B2.",
    "E8A8B8O3C+4D8E4P8D4C+8O2B8O3C+8O2A8F+4F+8E2.",
    "E8A8B8O3C+4E8D4C+8O2B4.B4O3C+8O2B4G+8A2.",
};
}  // namespace

const SongContent song_08{lyrics, melody, "A major", Metre::six_eight};

}  // namespace velloran::app::catalogue
