// You Must Be Born Again (John 3:3-8): Jesus tells Nicodemus that unless one is born again he
// cannot see the kingdom of God; Nicodemus asks how a man can be born when he is old, and enter
// his mother's womb a second time; Jesus answers that unless one is born of water and Spirit he
// cannot enter the kingdom, that flesh is born of flesh and spirit of the Spirit, that Nicodemus
// should not marvel at being told he must be born again, and that, like the wind whose sound is
// heard though no one can tell where it comes from or where it goes, so is everyone born of the
// Spirit. The words are the World English Bible's and the King James Version's in the passage's
// order: Nicodemus' questions and "unless one is born of water and Spirit" and "The wind blows
// where it wants to" as the WEB has them; "answered and said", "a man", "born again", "the
// kingdom of God", "marvel", "you cannot tell where it comes from", "so is everyone" from the
// KJV; our own plain forms for the rest ("Truly, truly, I tell you" for "Verily, verily, I say
// unto thee", "what is born" for "that which is born", "the sound that it makes" for "the sound
// thereof"). Each speaker's words are quoted as his; "So do not marvel that I said that you must
// be born again" comes back at the end as the refrain.
//
// E minor, 6/8, a quarter-note pickup: the dialogue lilts like the wind it ends on, in eighths
// and quarters, every stressed syllable on a beat and never a weak one on a downbeat ("IN-to"
// with "in" on the beat). Each line of the screen is a phrase of four bars (3:5's, the longest,
// runs five, its "enter the kingdom of God" in the running eighths of "see the kingdom of God"),
// sung as two lines of two bars where its sense divides, and every line ends on a
// long note, most of them held over a step, so that the voice rests without a rest. What comes
// back is what a class learns first: the two sayings of Jesus open alike, "Then Jesus answered
// and said to him" on the same notes both times and "Unless" springing up to the top E before
// falling by steps; the refrain, leaping to E on "marvel", comes down the scale to the tonic,
// "born" held over the beat so that "a-" is a light upbeat to "gain", and is sung twice, note for
// note, after 3:6 and to close. Nicodemus' questions stay low and end rising, "old?" on the fifth;
// "flesh" lies at the bottom and "the Spirit" climbs to D above it; "you cannot tell where" is sung
// twice, the second time a step lower, and "where it goes" sinks to the tonic. Good Sense shares
// its key, metre and compass, E to E, but not its face: this song opens with a leap from the tonic
// to the fifth on "Jesus" and an answer falling by steps.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Then Jesus answered and said to him, 'Truly, truly, I tell you,",
    "Unless a man is born again, he can't see the kingdom of God.'",
    "Nicodemus said to Him, 'How can a man be born when he is old?",
    "Can he enter a second time into his mother's womb and be born?'",
    "Then Jesus answered and said to him, 'Truly, truly, I tell you,",
    "Unless one is born of water and Spirit, he can't enter the kingdom of God;",
    "What is born of the flesh is flesh; what is born of the Spirit is spirit.",
    "So do not marvel that I said that you must be born again.",
    "The wind blows where it wants to, and you hear the sound that it makes,",
    "But you cannot tell where it comes from and you cannot tell where it goes;",
    "And so is everyone who is born of the Spirit.",
    "So do not marvel that I said that you must be born again.'",
};
constexpr std::string_view melody[] = {
    "T60O2E4B4A8B8G8A8B8A8G8F+4E8B4G8O3C8O2B8A8G4F+4",
    "B4O3E4D8C8O2B8A8B4A8G8F+8E8G8A8B8O3C8O2B8F+8G4E4",
    "E8F+8G4F+8E8F+8G8A8B8O3C8O2B4A8B4A8A8G8F+8G4B4",
    "B8A8G8A8B8O3C4O2B8A4G8B8A8G8F+4G8A8G8F+8F+4E4",
    "E4B4A8B8G8A8B8A8G8F+4E8B4G8O3C8O2B8A8G4F+4",
    "B4O3E8D8C8O2B8A8B8O3C8O2B8A8G8F+4E4G8B4A8B8O3C8O2B8A8G8F+8G4E4",
    "E8F+8G8F+8E8G8F+8A8A4.G8B8O3C8D8C8O2B8O3D8C8O2B8A4B4",
    "G16A16B8O3E4.D8C8O2B8A4G8A8B8O3C8O2B4.A4F+8E2",
    "E4B4A8G8A8G8F+4E8F+8G8A8B4A8O3C8O2B8A8B4G4",
    "B8A8G8A8B8O3C8O2B8A8G4F+8E8A8G8F+8G8A8B8A8G8F+4E4",
    "G16A16B8O3C4O2B8A4.G2A8B8O3C8O2B8A8B8G4E2",
    "G16A16B8O3E4.D8C8O2B8A4G8A8B8O3C8O2B4.A4F+8E2",
};
constexpr std::string_view stanza[] = {
    "Then Je -- sus an -- swered and said _ to him, _ / 'Tru -- ly, tru -- ly, I tell you,",
    "Un -- less a man _ is born a -- gain, _ / he can't see the king -- dom of God.' _",
    "Ni -- co -- de -- mus said to Him, / 'How can a man be born _ when he is old? _",
    "Can he en -- ter a sec -- ond time _ / in -- to his moth -- er's womb and be born?' _",
    "Then Je -- sus an -- swered and said _ to him, _ / 'Tru -- ly, tru -- ly, I tell you,",
    "Un -- less one is born _ of wa -- ter and Spir -- it, _ / he can't _ en -- ter the king -- "
    "dom of God; _",
    "What is born of the flesh _ is flesh; _ / what is born of the Spir -- it is spir -- it.",
    "So do not mar -- vel that I said that you must be born _ a -- gain.",
    "The wind _ blows where it wants to, _ and you hear the sound that it makes, _",
    "But you can -- not tell where _ it comes from _ and you can -- not tell where _ it goes; _",
    "And so is ev -- ery -- one _ who is born of the Spir -- it. _",
    "So do not mar -- vel that I said that you must be born _ a -- gain.'",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | Em . | Em B7 | Em C | Em B7",  "Em | Em Am | Em . | C Am | Em",
    "Em | Em . | Am G | Em B7 | Em",    "Em | Em C | Am Em | D B7 | . Em",
    "Em | Em . | Em B7 | Em C | Em B7", "Em | Em G | Am Em | Em . | Em B7 | Em",
    "Em | Em . | Am G | G D | Am B7",   "Em | C G | Am . | Em B7 | Em",
    "Em | Em C | B7 . | Em C | Em",     "Em | Em C | G Em | Bm Em | B7 Em",
    "Em | C Am | G . | Am B7 | Em",     "Em | C G | Am . | Em B7 | Em",
};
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
    .key = "E minor",
    .metre = Metre::six_eight,
    .pickup = Length::quarter,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
