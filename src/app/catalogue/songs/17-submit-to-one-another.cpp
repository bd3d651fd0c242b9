// Submit To One Another (Ephesians 5:20-21): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Give thanks to God the Father, always and for all,",
    "in the name of Jesus Christ, our Lord and King;",
    "and in the fear of God, submit to one another,",
    "each heart made humble, serving one another.",
};
// D major, 3/4. A gracious, thankful minuet that bows down step by step at the end.
constexpr std::string_view melody[] = {
    "T80O2D4F+4A4B2A4G4F+4E4F+2P4A4B4O3C+4D2O2A4B4A4G4A2.",
    "O3D2C+4O2B4A4B4O3C+2P4O2A4B4O3C+4D4E4F+4E2.",
    "F+4E4D4O2B2A4B2P4A4F+4G4E4F+4E4D2.",
};
}  // namespace

const SongContent song_17{lyrics, melody, "D major", Metre::three_four};

}  // namespace velloran::app::catalogue
