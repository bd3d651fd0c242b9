// Freedom! (Galatians 5:1): stand firm therefore in the liberty by which Christ has made us free,
// and don't be entangled again with a yoke of bondage. Our own paraphrase: "for liberty He has set
// us free" is the verse's first clause as the older manuscripts read it, "stand firm" and
// "liberty" are the World English Bible's words, and the yoke and the slavery come in its order:
// the gift, the command to stand, the warning against the yoke, the gift again as the reason.
//
// C major, 4/4, an eighth-note pickup; one stanza, eight lines in four phrases. The cry "Freedom!
// Freedom!" is a rising fanfare in dotted quarters (G E, then C G an octave's reach higher), and
// "Christ has set us free" runs up in eighths to the tonic; the same line comes back, on the same
// notes, to open the last phrase, so that the refrain is what people carry home. "Stand firm and
// keep your liberty" climbs step by step to E; "Let no one lay the yoke on you" falls a whole
// octave of steps, as if the load were laid down. The third phrase reaches the one high note, F,
// on "slave", and holds "again" over a falling step; "Nor let its burden weigh you down" sinks to
// G, and the last line settles from D to the tonic on "free!". No other song opens with a
// fanfare of falling thirds and a leap of a sixth.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Freedom! Freedom! Christ has set us free,",
    "For liberty He has set us free;",
    "Stand firm and keep your liberty;",
    "Let no one lay the yoke on you;",
    "And never be a slave again,",
    "Nor let its burden weigh you down;",
    "Freedom! Freedom! Christ has set us free,",
    "Stand firm, for you are free!",
};
constexpr std::string_view melody[] = {
    "T60P8O2G4.E8O3C4.O2G8A8G8A8B8O3C4.O2G8A4B4O3C4O2B8A8B4A4G4P8",
    "G8O3C4O2G4A4B4O3C4D4E4.D8C4O2B4A4G4F4E4D4P8",
    "G8O3C4D4E4D4F4E4D4C8O2B8A4B4O3C4O2A4G4F4G4.",
    "P8G4.E8O3C4.O2G8A8G8A8B8O3C4.O2G8O3C4O2B4A4B4O3D4C2P8",
};
constexpr std::string_view stanza[] = {
    "Free -- dom! Free -- dom! Christ has set us free, For lib -- er -- ty He has set us free;",
    "Stand firm and keep your lib -- er -- ty; Let no one lay the yoke on you;",
    "And nev -- er be a slave a -- gain, _ Nor let its bur -- den weigh you down;",
    "Free -- dom! Free -- dom! Christ has set us free, Stand firm, for you are free! _",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | C . . . | F G C . | F G C G | G . F . C . .",
    "C | C . F G | Am G C G | Am Em F C | Dm . C . G . .",
    "G | C . . G | F C G . | Am G C F | C . G7 . C . .",
    "C | C . . . | F G C . | C Em F G | G7 . C . . . .",
};
}  // namespace

namespace {
constexpr StrokePiece top_border[] = {{Kind::character, 0, box::double_top_left},
                                      {Kind::repeated, 52, box::double_horizontal},
                                      {Kind::character, 0, box::double_top_right}};
constexpr StrokePiece bottom_border[] = {{Kind::character, 0, box::double_bottom_left},
                                         {Kind::repeated, 52, box::double_horizontal},
                                         {Kind::character, 0, box::double_bottom_right}};

// An unpainted box, borders in 4 on 0 and text in 9 on 0.
constexpr auto strokes = [] {
  constexpr TextAttribute border = colour_of(4, 0);
  constexpr TextAttribute text = colour_of(9, 0);
  StrokeList<44> list;
  list.add(3, 15, border, top_border);
  int line = 1;
  for (int row = 4; row <= 15; ++row) {
    list.add(row, 15, border, vertical_border);
    if (row == 4) {
      list.add(4, 39, text, title_text);
    } else if (row == 5) {
      list.add(5, 36, text, reference_text);
    } else if (row != 6 && row != 11) {
      list.add(row, 16, border, spaces<4>);
      list.add(row, 20, text, lyric_text[line++ - 1]);
    }
    list.add(row, 68, border, vertical_border);
  }
  list.add(16, 15, border, bottom_border);
  return list.done();
}();
}  // namespace

const SongRecord song_05 = {
    .number = 5,
    .menu_title = "Freedom!",
    .title = "FREEDOM",
    .reference = "Galatians 5:1",
    .clear_colour = grey_on_black,
    .layout = SongLayout::custom,
    .strokes = strokes,
    .lyrics = lyrics,
    .melody = melody,
    .key = "C major",
    .metre = Metre::four_four,
    .pickup = Length::eighth,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
