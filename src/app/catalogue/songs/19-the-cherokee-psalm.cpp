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

#include "app/catalogue/screen_parts.h"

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

namespace {
constexpr StrokePiece panel_title[] = {{Kind::title}, {Kind::fill_to, 37}};

// panel_lyric_text[k - 1]: a row of the panel holding lyric line k.
constexpr auto panel_lyric_text = [] {
  std::array<std::array<StrokePiece, 3>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k) {
    pieces[k - 1] = {{{Kind::spaces, 2}, {Kind::lyric, k}, {Kind::fill_to, 43}}};
  }
  return pieces;
}();

// A light grey panel at columns 21 to 63, rows 1 to 22, black text.
constexpr auto strokes = [] {
  constexpr TextAttribute grey = colour_of(7, 7);
  constexpr TextAttribute text = colour_of(0, 7);
  StrokeList<23> list;
  list.add(1, 21, grey, spaces<43>);
  list.add(2, 21, grey, spaces<6>);
  list.add(2, 27, text, panel_title);
  int line = 1;
  for (int row = 3; row <= 22; ++row) {
    if (row == 3 || row == 8 || row == 13 || row == 18) {
      list.add(row, 21, text, spaces<43>);
    } else {
      list.add(row, 21, text, panel_lyric_text[line++ - 1]);
    }
  }
  return list.done();
}();
}  // namespace

const SongRecord song_19 = {
    .number = 19,
    .menu_title = "The Cherokee Psalm",
    .title = "THE CHEROKEE PSALM (PSALM 121)",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::custom,
    .strokes = strokes,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
