// The Lord's Prayer (Matthew 6:9-13), as churches pray it: the Father's name hallowed, His
// kingdom come and His will done on earth as in heaven; bread for today; our sins forgiven as we
// forgive; not led into temptation, but delivered from evil. The words are the World English
// Bible's ("Our Father in heaven", "on earth", "Give us today our daily bread") and the King James
// Version's ("Hallowed be thy name", "Thy kingdom come", "Thy will be done", "lead us not",
// "but deliver us from evil"), with You and Your for God. Three places are shortened so that the
// whole prayer fits the tune's 54 notes, one syllable to each: "as in heaven" for "as it is in
// heaven", "Forgive our sins as we forgive" for the forgiving of debts and debtors, and "to
// temptation" for "into". The closing praise ("for Yours is the kingdom") is left out, as the
// oldest copies of Matthew leave it out.
//
// D major, 4/4, an eighth-note pickup; one stanza, a clause to a line, sung as a chant: the words
// move as they are spoken, their stresses on the beats, and every clause ends on a long note with a
// breath after it. "heaven" is sung on one note, as hymns sing it. The prayer opens on the tonic
// and climbs through the third to "heaven" on the fifth; "Your kingdom come" and "Your will be
// done" are one figure, a turn about A that falls to the third, and "Forgive our sins" is sung to
// the same notes, so that the three asks sound alike. Earth is the song's low D and heaven its high
// one, a leap of a fourth away. The two petitions that follow begin on that high D and step down:
// bread comes to rest on the fifth, forgiveness on the tonic, and "evil" leans on E before the
// long last tonic. Unlike its neighbours it opens on a rising third from the tonic in a rocking
// quarter and eighths, and moves in a chant's steps with one leap.

#include "app/catalogue/screen_parts.h"

namespace velloran::app::catalogue {

namespace {
constexpr std::string_view lyrics[] = {
    "Our Father in heaven,",
    "Hallowed be Your name;",
    "Your kingdom come, Your will be done on earth",
    "As in heaven.",
    "Give us today our daily bread;",
    "Forgive our sins as we forgive;",
    "Lead us not to temptation,",
    "But deliver us from evil.",
};
constexpr std::string_view melody[] = {
    "T60O2D8F+4E8F+8A4P8P8B4.A8G4E4F+2P4P8",
    "A8B4.A8F+4P8A8B4.A8F+4.E8D2P8P8F+8A8O3D2P4P8",
    "P8D4C+8O2B8A4.A8B4G4A4P8A8B4.A8F+4G16F+16E8D2P4P8",
    "P8O3D4.C+8O2B4A8A8G4F+4P8P8F+8G8A4.G8F+4F+4E4D2P8",
};
constexpr std::string_view stanza[] = {
    "Our Fa -- ther in heaven, Hal -- lowed be Your name;",
    "Your king -- dom come, / Your will be done on earth As in heaven.",
    "Give us to -- day our dai -- ly bread; For -- give our sins / as we for -- give;",
    "Lead us not to temp -- ta -- tion, But de -- liv -- er us from e -- vil.",
};
constexpr SungStanza sung[] = {stanza};
constexpr std::string_view chords[] = {
    "- | D . . . | G . Em A7 | D",
    "D | G . D . | Em . D A7 | D . . . | D",
    ". | D . . . | G . A . | G . D A7 | D",
    ". | D . G A | Em D . . | D . Bm . | A7 . D . . . .",
};
}  // namespace

namespace {
constexpr BoxRow rows[] = {B, T(14), B, L, L, L, L, L, L, L, L, B};
}  // namespace

const SongRecord song_22 = {
    .number = 22,
    .menu_title = "The Lord's Prayer",
    .title = "THE LORD'S PRAYER",
    .reference = "",
    .clear_colour = grey_on_black,
    .layout = SongLayout::framed,
    .box_top = 4,
    .box_left = 17,
    .inner_width = 47,
    .box_colour = colour_of(1, 3),
    .lyric_indent = 1,
    .rows = rows,
    .lyrics = lyrics,
    .melody = melody,
    .key = "D major",
    .metre = Metre::four_four,
    .pickup = Length::eighth,
    .sung = sung,
    .chords = chords,
};

}  // namespace velloran::app::catalogue
