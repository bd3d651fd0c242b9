// You Must Be Born Again (John 3:3-8): words and tune.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Jesus said, I tell you truly, no one sees the kingdom of God",
    "unless he is born again, born anew from God above.",
    "Nicodemus asked, How can a man be born when he is old?",
    "Can he go back into his mother's womb and be born a second time?",
    "Jesus said, No one can enter into the kingdom of God",
    "unless he is born of water and the Spirit.",
    "What is born of flesh is flesh, and what is born of Spirit is spirit;",
    "do not marvel that I said, You must be born again.",
    "The wind blows where it pleases, and you hear the sound it makes,",
    "but you cannot tell where it comes from or where it goes;",
    "so it is with everyone who is born of the Spirit of God.",
    "You must be born again, my friend, you must be born again!",
};
// G major, 4/4. A storytelling ballad in running eighths that gathers into its refrain.
constexpr std::string_view melody[] = {
    "T60O2D8D8G8G8A8A8B8B8O3C8O2B8A8G8A4B4O3C8O2B8A8G8A2",
    "B8O3C8D8D8E4D4C8C8O2B8B8A8A8G8A8B8A8F+4G2",
    "B8B8B8A8G8A8B8O3C8D8D8D8C8O2B4A4G8A8B8O3C8D2",
    "E8E8D8C8D4O2B4O3C8C8O2B8A8B8B8A8G8B8O3C8O2B4A2",
    "D8D8G8G8A8A8B8B8O3C8C8D8C8O2B4A4B8O3C8D8E8D2",
    "E8D8C8O2B8O3C4O2A4B8B8A8G8A8A8B8O3C8D8C8O2A4G2",
    "O3D8D8E8D8C8C8O2B8B8O3D8D8E8F+8G4D4E8D8C8O2B8A2",
    "B8B8O3C8C8D4O2B4O3D8D8E8D8C8C8O2B8O3C8D8C8O2A4G2",
    "G8A8B8O3C8D8C8O2B8A8B8O3C8D8E8D4O2B4O3C8D8C8O2B8A2",
    "A8B8O3C8D8E4D4E8F+8G8F+8E8D8C8O2B8O3C8O2B8O3C4D2",
    "D8D8O2B8B8O3C8C8O2A8A8B8O3C8D8O2B8O3C4O2A4G8A8B8O3C8D2",
    "D8D8E8D8C4O2B4A8B8O3C8D8E8D8C8O2B8O3C8O2B8A8B8G2",
};
}  // namespace

const SongContent song_27{lyrics, melody, "G major", Metre::four_four};

}  // namespace velloran::app::catalogue
