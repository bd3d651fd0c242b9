// Don't Be Afraid: words and tune still to be written.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {""};
constexpr std::string_view melody[] = {"T120O2C4"};
}  // namespace

const SongContent song_03{lyrics, melody, "C major", Metre::four_four};

}  // namespace velloran::app::catalogue
