// You Must Be Born Again (John 3:3-8): Jesus tells Nicodemus that no one can see the kingdom of
// God unless they are born again, or from above. Nicodemus asks how anyone can be born when they
// are old: can they enter their mother's womb a second time? Jesus answers that no one can enter
// the kingdom unless born of water and the Spirit; flesh gives birth to flesh and the Spirit to
// spirit, so they should not be surprised that He says they must be born again. The wind blows
// where it pleases; its sound is heard, but no one can tell where it comes from or where it goes,
// and so it is with everyone born of the Spirit. Each speaker's words are quoted as his, in the
// passage's order; the words on being born again are sung once more to close, as a refrain.
//
// G major, 4/4, a quarter-note pickup; one stanza, a line to each four-bar phrase, and no rest: the
// dialogue runs on as it is spoken, in eighths and quarters with its stresses on beats 1 and 3, and
// every line ends on a word held over a step, which carries the breath. Jesus' two sayings that
// begin "Truly" are sung to the same notes, "enter" taking one more than "see": the line climbs to
// D on "Truly" and "the kingdom of God" falls to a half close. "From above" climbs the scale to D,
// and the title's words, "unless they are born again" and "you must be born again", come down from
// D to the tonic on the same notes, "again" held over the last step. Nicodemus' questions sink to
// the low E and end rising, "old" held up to E and "born" up to B. "Born of the flesh is flesh"
// lies at the bottom of the voice and "the Spirit" climbs through the chord above it; "the Spirit
// of God" reaches E both times it comes. The wind rises to E on "pleases"; "you cannot tell where"
// is sung twice, the second time a third lower, and "where it goes" sinks away to the low D. Three
// short holds linger inside lines: on "above", on "wind" and on the top of "surprised". The line of
// the refrain, "So do not be surprised at My saying that you must be born again", comes back note
// for note to end the song.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Then Jesus answered him, 'Truly, no one can see the kingdom of God",
    "Unless they are born from above, unless they are born again.'",
    "And Nicodemus asked Him, 'How can anyone be born when they are old?",
    "Can they enter a second time into their mother's womb to be born?'",
    "And Jesus answered him, 'Truly, no one can enter the kingdom of God",
    "Unless a person is born of water and born of the Spirit of God;",
    "For what is born of the flesh is flesh, but the Spirit to spirit gives birth;",
    "So do not be surprised at My saying that you must be born again.",
    "The wind blows wherever it pleases, and you hear the sound that it makes,",
    "You cannot tell where it's coming from, and you cannot tell where it goes;",
    "And so it is with everyone who is born of the Spirit of God.",
    "So do not be surprised at My saying that you must be born again.'",
};
constexpr std::string_view melody[] = {
    "T60O2D4G4F+4G4A8B8O3D4C4O2B4A8B8O3C4.O2B8A4G8A8B4A2",
    "A4G4A8B8O3C4O2B8O3C8D4C8O2B8O3D4C8O2B8O3C4.O2B8A2G2.",
    "B4G4F+4E4F+4G4.A8B4B4O3C8O2B8A8G8A8B8O3C8C8D4E2",
    "D8C8O2B4B8A8O3C4O2B4A8G8A8B8A4G4E2.F+8G8A4B2",
    "D4G4F+4G4A8B8O3D4C4O2B4A8B8O3C4C8O2B8A4G8A8B4A2",
    "A4G4.A8B4A8B8O3C4O2B4O3D4C8O2B8O3C4O2B8O3C8E4D8C8O2B4A2",
    "D4G4F+4E4F+8E8D4E4D4G8B8O3D4C8O2B8O3C4O2B8O3C8E4D2",
    "O2B8O3C8D4D8C8E8D8C8C8D4C8O2B8O3D4C8O2B8O3C4.O2B8A2G2.",
    "D4G4A4B4A4B4O3C8D8E8D8C8O2B8O3C4O2B4O3D4C8O2B8O3C4O2B2",
    "O3C4D4C4O2B4A8B8O3C4O2B4A4G8A8B4A4G4F+8G8E4D2",
    "D4G4A4B4A4B4A8G8A4A8B8O3C4O2B8O3C8E4D8C8O2B4A2",
    "B8O3C8D4D8C8E8D8C8C8D4C8O2B8O3D4C8O2B8O3C4.O2B8A2G2.",
};
constexpr std::string_view stanza[] = {
    "Then Je -- sus an -- swered him, 'Tru -- ly, no one can see the king -- dom of God _",
    "Un -- less they are born from a -- bove, _ un -- less they are born a -- gain.' _",
    "And Ni -- co -- de -- mus asked Him, 'How can an -- y -- one be born when they are old? _",
    "Can they en -- ter a sec -- ond time in -- to their moth -- er's womb to be born?' _",
    "And Je -- sus an -- swered him, 'Tru -- ly, no one can en -- ter the king -- dom of God _",
    "Un -- less a per -- son is born of wa -- ter and born of the Spir -- it of God; _",
    "For what is born of the flesh is flesh, but the Spir -- it to spir -- it gives birth; _",
    "So do not be sur -- prised _ at My say -- ing that you must be born a -- gain. _",
    "The wind _ blows wher -- ev -- er it pleas -- es, and you hear the sound that it makes, _",
    "You can -- not tell where it's com -- ing from, and you can -- not tell where it goes; _",
    "And so it is with ev -- er -- y -- one who is born of the Spir -- it of God. _",
    "So do not be sur -- prised _ at My say -- ing that you must be born a -- gain.' _",
};
constexpr SungStanza sung[] = {stanza};
}  // namespace

namespace {
// A blue screen, lines across the whole width at three indents, black rows at the foot.
constexpr auto strokes = [] {
  constexpr TextAttribute band = colour_of(7, 1);
  constexpr TextAttribute text = colour_of(10, 1);
  constexpr TextAttribute black = colour_of(7, 0);
  constexpr int line_rows[] = {5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21};
  constexpr int line_columns[] = {1, 6, 1, 11, 1, 6, 1, 11, 1, 6, 1, 11};
  StrokeList<19> list;
  list.add(1, 1, band, spaces<80>);
  list.add(2, 1, band, spaces<29>);
  list.add(2, 30, text, title_text);
  list.add(3, 37, text, reference_text);
  for (int line = 1; line <= 12; ++line) {
    const int column = line_columns[line - 1];
    list.add(line_rows[line - 1], column, text,
             column == 1 ? std::span<const StrokePiece>(spaced_lyric_text[line - 1])
                         : std::span<const StrokePiece>(lyric_text[line - 1]));
  }
  for (int row = 23; row <= 25; ++row) list.add(row, 1, black, spaces<80>);
  return list.done();
}();
}  // namespace

const SongRecord song_27 = {
    .number = 27,
    .menu_title = "You Must Be Born Again",
    .title = "YOU MUST BE BORN AGAIN",
    .reference = "John 3:3-8",
    .clear_colour = colour_of(10, 1),
    .layout = SongLayout::custom,
    .strokes = strokes,
    .lyrics = lyrics,
    .melody = melody,
    .key = "G major",
    .metre = Metre::four_four,
    .pickup = Length::quarter,
    .sung = sung,
};

}  // namespace velloran::app::catalogue
