// How the notation spells each note: by its place in the key, as an engraver would, for every song
// and for small tunes that show each rule, in the song's own key and moved into another.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/keys.h"
#include "app/catalogue/song_catalogue.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/musicxml.h"
#include "cli/notation/score.h"

namespace velloran::testing {
namespace {

namespace catalogue = app::catalogue;
using cli::notation::KeyChoice;
using cli::notation::Score;

// Writes a pitch as its letter, its accidentals and its octave: step B, alter -1 and octave 4 give
// "Bb4", and an alter of 2 would give two sharps. With an alter of 0 no accidental is appended, so
// the choice between # and b makes no difference then.
std::string name_of(const cli::notation::Pitch& pitch) {
  std::string name(1, pitch.step);
  name.append(static_cast<std::size_t>(std::abs(pitch.alter)), pitch.alter > 0 ? '#' : 'b');
  return name + std::to_string(pitch.octave);
}

// Rests carry no pitch and are skipped, so an expected list names the sounding notes alone.
std::vector<std::string> names_of(const Score& score) {
  std::vector<std::string> names;
  for (const auto& note : score.notes)
    if (note.pitch) names.push_back(name_of(*note.pitch));
  return names;
}

// Builds a song of one phrase around the music and has it scored as the key choice asks; the
// record's fields not named here keep their defaults. A tune that cannot be scored fails the test
// here and comes back as an empty Score, so the caller can still compare names without reading a
// missing value.
Score score_of_tune(std::string_view key, std::string_view music, const KeyChoice& choice = {}) {
  const std::string_view melody[] = {music};
  const app::SongRecord record{.number = 99,
                               .menu_title = "Tune",
                               .title = "TUNE",
                               .reference = "",
                               .clear_colour = 0,
                               .layout = app::SongLayout::framed,
                               .melody = melody,
                               .key = key};
  auto score = cli::notation::score_in_key(record, choice);
  EXPECT_TRUE(score.ok()) << score.problem().message;
  return score.ok() ? std::move(*score) : Score{};
}

TEST(PitchSpelling, SmallTunesShowEachRule) {
  struct Case {
    std::string_view what;
    std::string_view key;
    std::string_view music;
    std::vector<std::string> names;
    KeyChoice choice{};
  };
  // Octave 2 of a music string is octave 4 in the names. A choice holds semitones to move by, then
  // the name of a key. Moved down one semitone, D minor's C sharp sounds as C5 but is written B#4,
  // because the octave number goes with the letter. Into B minor by name, the tune falls three
  // semitones, D5 to B4, instead of rising nine.
  const Case cases[] = {
      {"D minor's leading note falls and rises as C sharp",
       "D minor",
       "O3D8C+8D4O3D8C+8O2A+4",
       {"D5", "C#5", "D5", "D5", "C#5", "Bb4"}},
      {"its raised sixth is B natural under the flat of the signature",
       "D minor",
       "O2A4B4O3C+4D4",
       {"A4", "B4", "C#5", "D5"}},
      {"G minor's raised sixth and seventh", "G minor", "O2E4F+4G4", {"E4", "F#4", "G4"}},
      {"a chromatic note rising is a sharp", "C major", "O2F8F+8G4", {"F4", "F#4", "G4"}},
      {"falling, a flat", "C major", "O2A8G+8G4", {"A4", "Ab4", "G4"}},
      {"a flat the music writes is kept", "C major", "O2A-8A4", {"Ab4", "A4"}},
      {"the key's own flats from sharps in the string",
       "F major",
       "O2A+4A4O3C4",
       {"Bb4", "A4", "C5"}},
      {"a chromatic white key is a natural", "F major", "O2B8A+8A4", {"B4", "Bb4", "A4"}},
      {"with nowhere to go, the key's sharps", "G major", "O2D+4", {"D#4"}},
      {"moved up a tone, the leading note of E minor",
       "D minor",
       "O3D8C+8D4",
       {"E5", "D#5", "E5"},
       {2, std::nullopt}},
      {"moved down a semitone, C sharp minor's B sharp",
       "D minor",
       "O3D8C+8D4",
       {"C#5", "B#4", "C#5"},
       {-1, std::nullopt}},
      {"into B minor by name, the nearer way",
       "D minor",
       "O3D8C+8D4",
       {"B4", "A#4", "B4"},
       {0, std::string("B")}},
      {"C major's F sharp in D flat major",
       "C major",
       "O2F8F+8G4",
       {"Gb4", "G4", "Ab4"},
       {1, std::nullopt}},
      {"an octave's move crosses the octave",
       "C major",
       "O2B4O3C4",
       {"A#5", "B5"},
       {11, std::nullopt}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names_of(score_of_tune(c.key, c.music, c.choice)), c.names) << c.what;
}

TEST(PitchSpelling, MovedScoresTakeTheNewKeySignature) {
  struct Case {
    std::string_view key;
    KeyChoice choice;
    std::string name;
    int fifths;
  };
  // Sharps count as positive fifths and flats as negative. Six semitones above C could be written
  // F sharp or G flat, and G flat is expected. A key named by its note alone keeps the song's
  // mode: "f#" from D minor gives F sharp minor.
  const Case cases[] = {
      {"C major", {2, std::nullopt}, "D major", 2},
      {"C major", {6, std::nullopt}, "G flat major", -6},
      {"D minor", {0, "E minor"}, "E minor", 1},
      {"D minor", {0, "f#"}, "F sharp minor", 3},
      {"G major", {0, "Gb"}, "G flat major", -6},
  };
  for (const Case& c : cases) {
    const Score score = score_of_tune(c.key, "O2C4", c.choice);
    EXPECT_EQ(score.key.name, c.name);
    EXPECT_EQ(score.key.fifths, c.fifths) << c.name;
  }
}

// Every song's every note by its place in the key: the scale as the signature spells it, a minor
// key's raised sixth and seventh as the scale's note raised, and no note more than one sharp or
// flat away from its letter.
TEST(PitchSpelling, EverySongSpellsItsNotesByTheKey) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok()) << score.problem().message;
    const catalogue::MusicalKey key = *catalogue::key_named(song.key);
    for (const auto& note : score->notes) {
      if (!note.pitch) continue;
      // The octave is left out, since the spelling is a matter of letter and accidental.
      const catalogue::NoteName name{note.pitch->step, note.pitch->alter};
      const int semitone = name.semitone();
      EXPECT_LE(std::abs(name.alter), 1) << "song " << song.number;
      // Degrees count from 0. In F major a note of semitone 10 sounds as degree 3, B flat, so it
      // must be written that way and not as A sharp. A chromatic note matches no degree and is
      // held only to the limit of one accidental above.
      for (int degree = 0; degree < 7; ++degree) {
        const catalogue::NoteName scale = catalogue::scale_note(key, degree);
        catalogue::NoteName raised = scale;
        ++raised.alter;
        if (scale.semitone() == semitone) {
          EXPECT_EQ(name, scale) << "song " << song.number << " " << name_of(*note.pitch);
        } else if (key.minor && degree >= 5 && raised.semitone() == semitone) {
          // Degrees 5 and 6 are the sixth and seventh. D minor's seventh is C, so semitone 1 must
          // be written as C sharp.
          EXPECT_EQ(name, raised) << "song " << song.number << " " << name_of(*note.pitch);
        }
      }
    }
  }
}

// D minor's leading note, which the key signature alone would spell D flat.
TEST(PitchSpelling, DMinorsLeadingNoteIsCSharpInEveryFormat) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    if (song.key != "D minor") continue;
    const auto score = cli::notation::score_of(song);
    ASSERT_TRUE(score.ok());
    for (const std::string& name : names_of(*score))
      EXPECT_FALSE(name.starts_with("Db")) << "song " << song.number;
    const std::string xml = cli::notation::musicxml_document(*score, "velloran");
    // The search text includes the line break and the indentation between the two elements, so it
    // has to follow any change in how the XML is laid out.
    EXPECT_EQ(xml.find("<step>D</step>\n          <alter>-1</alter>"), std::string::npos)
        << "song " << song.number;
    // The music only: the passage printed under it has words of its own ("desires").
    const std::string ly = cli::notation::lilypond_notes(*score);
    // LilyPond's default note names call D flat "des".
    EXPECT_EQ(ly.find("des"), std::string::npos) << "song " << song.number;
  }
}

}  // namespace
}  // namespace velloran::testing
