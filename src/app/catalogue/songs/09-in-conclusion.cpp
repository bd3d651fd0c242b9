// In Conclusion (Philippians 4:8): finally, whatever is true, noble, right, pure, lovely and
// admirable, if anything is excellent or praiseworthy, think about such things. The list is kept
// whole and in its order; "think on these things" is the wording many know.
//
// G major, 3/4, one stress to a bar; one stanza in three phrases. The first phrase rises from the
// low D to D on "whatever's", holds "true" and steps down through "Noble, right, and pure" to the
// tonic. The second runs on without a breath through "admirable" and the long clause of
// "excellent" and "praiseworthy", climbing to the high point, E, on "praise". A bar of silence
// weighs what was said, and "Think on all these things" comes in on the notes of "Noble, right,
// and pure", so that the command is heard as gathering the list.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "In conclusion:",
    "Whatever's true,",
    "Noble, right, and pure,",
    "Lovely, admirable,",
    "If anything is excellent, anything praiseworthy,",
    "Think on all these things.",
};
constexpr std::string_view melody[] = {
    "T80P4O2D4G4B2A8G8O3D2C4O2B2A4A2B4O3C2O2A4G2P4",
    "B2O3C4D4C8O2B8A8D8G4.A8B8O3C8D4.C8O2B4A4.B8O3C4E4.D8O2B4",
    "P4P4P4A2B4O3C2O2A4G2.",
};
constexpr std::string_view stanza[] = {
    "In con -- clu -- sion: What -- ev -- er's true, _ No -- ble, right, and pure,",
    "Love -- ly, ad -- mi -- ra -- ble, If an -- y -- thing is ex -- cel -- lent, "
    "an -- y -- thing praise -- wor -- thy,",
    "Think on all these things.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

const SongContent song_09{lyrics, melody, "G major", Metre::three_four, 0, sung};

}  // namespace velloran::app::catalogue
