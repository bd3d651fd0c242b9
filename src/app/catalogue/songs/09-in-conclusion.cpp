// In Conclusion (Philippians 4:8): fix your thoughts on whatever is true, noble, just, pure, lovely
// and worthy of praise.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In conclusion, my friends, whatever is true,",
    "Whatever is noble and whatever is just and pure,",
    "Whatever is lovely and whatever is admired,",
    "If anything is excellent or worthy of praise,",
    "Keep all of these before you in your mind;",
    "Think on these things.",
};
// G major, 6/8: a flowing, thoughtful tune; each line pauses as if to weigh what was said.
constexpr std::string_view melody[] = {
    "T80P8O2D8G8B4A8G4.P4G8A8B8O3C8D4O2B8O3C4.O2A4.",
    "B8A8G8A4.B4.P4G8B8O3C8D4P8D8E4D8O2B4.",
    "O3D8C8O2B8O3C4O2A8B4.P4O3D8O2B8A8G8A4F+8G2.",
};
}  // namespace

const SongContent song_09{lyrics, melody, "G major", Metre::six_eight};

}  // namespace velloran::app::catalogue
