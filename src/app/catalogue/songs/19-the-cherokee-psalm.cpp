// The Cherokee Psalm (Psalm 121, the psalm of the pilgrims' climb): I will lift up my eyes to the
// hills; where does my help come from? From the Lord, who made heaven and earth. He will not let
// your foot be moved; He who keeps you will not slumber; He who keeps Israel will neither slumber
// nor sleep. The Lord is your keeper, your shade on your right hand; the sun will not harm you by
// day, nor the moon by night. The Lord will keep you from all evil, keep your soul, keep your
// going out and your coming in from this time on for ever. Four stanzas of four lines, two verses
// to a stanza in the psalm's order. "I will lift up my eyes to the hills", "Will neither slumber
// nor sleep", "The sun will not harm you by day" and "Nor the moon by night" are the World English
// Bible's words; "preserve" and "for evermore" the King James Version's; the
// rest is our own paraphrase ("harm" for "evil", "coming home" for "coming in": a line of the song
// does not end on "in").
//
// D major, 3/4, a quarter-note pickup, at a walking pace; one tune of four lines sung to each of
// the four stanzas in turn, all in one playing of the melody, three stresses to a line and each on
// a downbeat, as a waltz carries the psalm's own rhythm ("I will LIFT up my EYES to the HILLS");
// where a stanza's line has a syllable more or less, a note of the tune is split or joined. The
// first line calls twice on the tonic in two quick upbeats, then climbs the scale in
// long-short-short bars, as the eyes go up to the hills, and rests on the dominant; the second
// falls back to a half close on E that waits for its answer; the third leaps to the top D ("My
// help", "Behold", "The sun", "Your going out") and turns back up to it; the fourth comes home to
// the low D. The third lines of the first and third stanzas are the same notes, and so are the
// first lines of the last two. In the third stanza the breath comes after "keeper;" and not at
// the line's end, so that "the Lord / Is your shade" is sung as one thought. Holds on "keeps",
// "moon" and "now". Unlike its neighbours it opens on the tonic twice and a leap to the third,
// and it keeps within the octave D to D.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "I will lift up my eyes to the hills;",
    "And where is the help that I need?",
    "My help comes from God, from the Lord,",
    "The Maker of heaven and earth.",
    "He will not let your foot be moved;",
    "He who keeps you will slumber not;",
    "Behold, He who keeps Israel",
    "Will neither slumber nor sleep.",
    "The Lord is your keeper; the Lord",
    "Is your shade at your right hand;",
    "The sun will not harm you by day,",
    "Nor the moon by night.",
    "The Lord will preserve you from harm;",
    "He will keep your soul; He will keep",
    "Your going out and your coming home,",
    "Both now and for evermore.",
};
constexpr std::string_view melody[] = {
    "T120O2D8D8F+2G8A8B2O3C+8O2B8A2P8A8B2A8G8F+2E8D8E2",
    "P8A8O3D4C+4O2B4A2B8O3C+8D2P8O2A8B2A8G8A2F+8E8D4P4",
    "D8D8F+2G8A8B2O3C+4O2A4P4G8A8B2A8G8F+2D4E2P8A8O3D4C+4O2B4A2B4O3D4O2A4",
    "P8A8B2G4A2F+8E8D2P8D8F+2G8A8B4O3C+4P8O2B8A2G8A8B2A8G8F+2.E2",
    "P8A8O3D4C+4O2B4A2B8O3C+8D4P4O2G8A8B2.A2E4D2P8D8F+2G8A8B2O3C+8O2B8A4P4",
    "G8A8B2A4F+2E8D8E2A4O3D8C+8O2B4A8G8A2B4O3D4P4O2A4B4O3C+4O2B8G8A2E4D2",
};
constexpr std::string_view stanza[] = {
    "I will lift up my eyes to the hills; And where is the help that I need?",
    "My help comes from God, from the Lord, The Mak -- er of heav -- en and earth.",
    "He will not let your foot be moved; He who keeps you will slum -- ber not; Be -- hold, He who "
    "keeps _ Is -- rael",
    "Will nei -- ther slum -- ber nor sleep. The Lord is your keep -- er; the Lord Is your shade "
    "at your right hand;",
    "The sun will not harm you by day, Nor the moon _ by night. The Lord will pre -- serve you "
    "from harm;",
    "He will keep your soul; He will keep Your go -- ing out and your com -- ing home, Both now "
    "_ and for ev -- er -- more.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | D | G | A | G | D | A",
    ". | D | A | D | G | A7 | D",
    ". | D | G . A | D | G | D | A | Bm | A | D",
    ". | G | A | D | D | G A . | D | Em | D | A",
    ". | D | A | D | G | A | D | D | G | D",
    ". | G | D | A | D | A | D | G | A7 | D",
};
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
    .key = "D major",
    .metre = Metre::three_four,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
