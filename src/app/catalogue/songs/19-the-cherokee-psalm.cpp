// The Cherokee Psalm (Psalm 121): I lift up my eyes to the hills; my help comes from the Lord,
// the Maker of heaven and earth. He will not let your foot slip; He who watches over Israel
// neither slumbers nor sleeps. The Lord is your shade at your right hand; the sun will not harm
// you by day, nor the moon by night. He keeps you from all harm and watches over your going out
// and your coming in, now and for evermore. The sixteen lines follow the psalm verse by verse.
//
// G major, 3/4, a quarter-note pickup; one stanza of sixteen lines, most of them Long Metre
// eights, in six phrases, every line iambic with one stress to a bar on a half note, as a slow
// walking song moves. A breath after every line but the two that run on ("who made / The
// heavens", "going out / He keeps"). The opening climbs step by step from the low D to the hills
// and lifts "hills" up to E; "From where will come the help I need?" walks back down the scale
// to a half close. "The Lord is watching over you" and "The Lord will keep you safe from harm"
// are sung to the same notes, the psalm's one assurance told twice; "The sun will not strike
// you" stands on the song's top, D and E, and the last line settles by steps to the tonic on
// "evermore". Four syllables are held: "hills" and "earth" at their cadences, "moon" and "guards"
// on the open vowels of the night and of the keeping.

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I lift my eyes up to the hills;",        "From where will come the help I need?",
    "My help comes from the Lord, who made",  "The heavens and the earth.",
    "He will not let your foot slip down;",   "He never sleeps who watches you;",
    "He guards His people Israel;",           "He will not slumber, will not sleep.",
    "The Lord is watching over you,",         "The Lord, your shade at your right hand;",
    "The sun will not strike you by day,",    "Nor will the moon by night.",
    "The Lord will keep you safe from harm;", "He guards your very life;",
    "Your coming in and going out",           "He keeps, both now and evermore.",
};
constexpr std::string_view melody[] = {
    "T120O2D4G2A4B2O3C4D2C4D8E4.P8D8E2D4C2O2B4A2G4A2",
    "P8G8B2A4G2F+4G2A4B2O3C4D2C4O2B2A4A8G4.",
    "P8D8G2G4A2B4O3C2O2B4A2P8A8B2A4G2F+4G2A4G2P8D8G2A4B2O3C4D2C4O2B2",
    "P8B8O3D2C4O2B2A4B2A4G2P8D8G2A4B2O3C4O2B2A4G2P8D8G2P8A8B2A4B2A4G2",
    "P8G8O3D2E4D2C4O2B2O3C4D2P8C8O2B2A4B4A4B4A2P8D8G2A4B2O3C4O2B2A4G2",
    "P8G8B4A4B4O3C2O2B4A2P8G8A2B4O3C2O2B4O3C2D4E2D4D2C4O2B2A4B2A4G2",
};
constexpr std::string_view stanza[] = {
    "I lift my eyes up to the hills; _ From where will come the help I need?",
    "My help comes from the Lord, who made The heav -- ens and the earth. _",
    "He will not let your foot slip down; He nev -- er sleeps who watch -- es you; He guards His "
    "peo -- ple Is -- ra -- el;",
    "He will not slum -- ber, will not sleep. The Lord is watch -- ing o -- ver you, The Lord, "
    "your "
    "shade at your right hand;",
    "The sun will not strike you by day, Nor will the moon _ by night. The Lord will keep you safe "
    "from harm;",
    "He guards _ your ver -- y life; Your com -- ing in and go -- ing out He keeps, both now and "
    "ev -- er -- more.",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

const SongContent song_19{lyrics, melody, "G major", Metre::three_four, 16, sung};

}  // namespace velloran::app::catalogue
