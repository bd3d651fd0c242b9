// The Lord's Prayer (Matthew 6:9-13): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Our Father in heaven, holy is Your name;",
    "Your kingdom come, Your will be done on earth",
    "as it is in heaven. Give us our bread today,",
    "and forgive us our debts, as we forgive",
    "all those in debt to us, all who do us wrong.",
    "Lead us not into temptation, but deliver us",
    "from evil; for Yours is the kingdom,",
    "the power, the glory, forever and ever. Amen.",
};
// E minor, 4/4. A quiet chant around one reciting note, a breath after every clause.
constexpr std::string_view melody[] = {
    "T60O2E8G8A4P8B8B4P4O3D8C8O2B4P8A8B4P4O3C8O2B8A4P8A8B2.",
    "B8A8G4P4G8A8B4P4O3C8O2B8A4P8G8F+2.",
    "G8G8A4P4G8F+8E4P8B8O3C8D4P8C8O2B8A2.",
    "G8F+4P8B8B8O3D4P8D8E4P8E8D8O2B4P8O3C8O2B4P8A8G4P8F+4E2",
};
}  // namespace

const SongContent song_22{lyrics, melody, "E minor", Metre::four_four};

}  // namespace velloran::app::catalogue
