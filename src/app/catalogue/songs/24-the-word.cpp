// The Word (John 1:1-5): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In the beginning was the Word,",    "and the Word was there with God,",
    "and the Word Himself was God.",     "He was with God in the beginning;",
    "through Him all things were made,", "and without Him nothing was made that was made.",
    "In Him was life, and that life",    "was the light of all mankind;",
    "the light is shining in the dark,", "and darkness could not put it out.",
    "O Word of God, O Light of life,",   "shine in the darkness of our days;",
    "to You be glory, love and praise.",
};
// C major, 4/4. A stately hymn that climbs from the low tonic into the light.
constexpr std::string_view melody[] = {
    "T120O2C4E4G4G4A4G8F8E2E4F4G8A8B4O3C4O2B4G2O3C4C8C8D4C4O2B4G4O3C2",
    "O2G4G4A4G4F4E8F8G2O3C4D4E4D4C4O2B8A8G2A8A8B4O3C4D4O2B4A4G2",
    "O3E4E4D4C4D4E8D8C2C4D4E4F4G4F8E8D2",
    "G4G4E4C4D4E8F8E2O2A4A8A8B4O3C4D4O2B4O3C2",
    "O2G4O3C4C4D4E4D8C8D2E4F4G4E4D4C8O2B8A2O3C4E4D4C4O2A4B4O3C2",
};
}  // namespace

const SongContent song_24{lyrics, melody, "C major", Metre::four_four};

}  // namespace velloran::app::catalogue
