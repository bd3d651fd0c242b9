// The Great Commission (Matthew 28:19-20): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Go now and make disciples",
    "of all the nations of the earth,",
    "baptizing them in the name",
    "of the Father and the Son",
    "and of the Holy Spirit;",
    "teach them to obey all things",
    "that I have commanded you; and lo,",
    "I am with you always, to the end.",
};
// A major, 4/4. A confident striding tune that sets out and keeps going.
constexpr std::string_view melody[] = {
    "T120O2E2A4.B8O3C+4D4E2F+4E4D4C+4O2B4A4B2",
    "O3C+4C+8D8E4E4F+2E2D4D8D8C+4O2B4O3C+4O2B4A2B4B8O3C+8D4C+4O2B2E2",
    "O3E4E8E8F+4E4D4C+4O2B2O3C+4D4E4F+4E2.P4O2A4A4B4O3C+4D4C+4O2B4G+4A1",
};
}  // namespace

const SongContent song_20{lyrics, melody, "A major", Metre::four_four};

}  // namespace velloran::app::catalogue
