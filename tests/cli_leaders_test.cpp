// What a leader of the singing asks of the program: the chords in every output, the songs moved
// into any key, chord shapes for a capo, and file names that say which format they want.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/keys.h"
#include "app/catalogue/passages.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/sung_words.h"
#include "cli/notation/lilypond.h"
#include "cli/notation/midi_file.h"
#include "cli/notation/musicxml.h"
#include "cli/notation/score.h"
#include "cli/notation/song_files.h"
#include "cli/transposed_music.h"
#include "cli_run.h"
#include "midi_reader.h"
#include "music/music_string.h"

namespace velloran::testing {
namespace {

namespace catalogue = app::catalogue;
namespace notation = cli::notation;

// Three bars of C major: C E G E | F2 G2 | C1, with a chord on the fourth beat of the held G.
constexpr std::string_view tune[] = {"T120O2C4E4G4E4F2G2C1"};
constexpr std::string_view tune_chords[] = {"C . G7/B . | F . . G | C"};

app::SongRecord record_of(std::span<const std::string_view> melody,
                          std::span<const std::string_view> chords, std::string_view key) {
  return {.number = 99,
          .menu_title = "Tune",
          .title = "TUNE",
          .reference = "",
          .clear_colour = 0,
          .layout = app::SongLayout::framed,
          .melody = melody,
          .key = key,
          .chords = chords};
}

notation::Score score_of(const app::SongRecord& record, const notation::KeyChoice& choice = {}) {
  auto score = notation::score_in_key(record, choice);
  EXPECT_TRUE(score.ok()) << score.problem().message;
  return score.ok() ? std::move(*score) : notation::Score{};
}

// ---- MusicXML -----------------------------------------------------------------------------------

std::string child_text(xmlNode* node, std::string_view name) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (name == reinterpret_cast<const char*>(child->name)) {
      xmlChar* content = xmlNodeGetContent(child);
      std::string text = reinterpret_cast<const char*>(content);
      xmlFree(content);
      return text;
    }
  }
  return {};
}

xmlNode* child_node(xmlNode* node, std::string_view name) {
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(child->name))
      return child;
  return nullptr;
}

// Each <harmony> of the part as "root alter kind text /bass +degree @offset", with the number of
// the note it stands before.
std::vector<std::string> harmonies_of(const std::string& xml) {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "score.musicxml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  std::vector<std::string> found;
  if (!doc) return {"not XML"};
  xmlNode* part = child_node(xmlDocGetRootElement(doc.get()), "part");
  int notes = 0;
  for (xmlNode* measure = part->children; measure; measure = measure->next) {
    if (measure->type != XML_ELEMENT_NODE) continue;
    for (xmlNode* item = measure->children; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE) continue;
      const std::string name = reinterpret_cast<const char*>(item->name);
      if (name == "note") ++notes;
      if (name != "harmony") continue;
      xmlNode* root = child_node(item, "root");
      xmlNode* kind = child_node(item, "kind");
      xmlChar* text = xmlGetProp(kind, reinterpret_cast<const xmlChar*>("text"));
      std::string line = child_text(root, "root-step") + child_text(root, "root-alter") + " " +
                         child_text(item, "kind") + " '" + reinterpret_cast<const char*>(text) +
                         "'";
      xmlFree(text);
      if (xmlNode* bass = child_node(item, "bass"))
        line += " /" + child_text(bass, "bass-step") + child_text(bass, "bass-alter");
      if (xmlNode* degree = child_node(item, "degree"))
        line += " +" + child_text(degree, "degree-value") + child_text(degree, "degree-type");
      if (child_node(item, "offset")) line += " @" + child_text(item, "offset");
      found.push_back(line + " before note " + std::to_string(notes + 1));
    }
  }
  return found;
}

TEST(LeadersMusicXml, ChordsStandBeforeTheNotesTheyFallOn) {
  const std::string xml =
      notation::musicxml_document(score_of(record_of(tune, tune_chords, "C major")), "velloran");
  EXPECT_EQ(harmonies_of(xml), (std::vector<std::string>{
                                   "C major '' before note 1",
                                   "G dominant '7' /B before note 3",
                                   "F major '' before note 5",
                                   "G major '' @64 before note 6",  // the fourth beat, under G2
                                   "C major '' before note 7",
                               }));
}

TEST(LeadersMusicXml, EveryQualityHasItsKind) {
  constexpr std::string_view whole_notes[] = {"T120O2C1C1C1"};
  constexpr std::string_view qualities[] = {
      "Bbmaj7 Dm7/A F#m Gsus4 | G7sus4 C6 Cm6 Dsus2 | Cadd9 Bdim Caug Ebm"};
  const std::string xml = notation::musicxml_document(
      score_of(record_of(whole_notes, qualities, "C major")), "velloran");
  EXPECT_EQ(harmonies_of(xml), (std::vector<std::string>{
                                   "B-1 major-seventh 'maj7' before note 1",
                                   "D minor-seventh 'm7' /A @64 before note 1",
                                   "F1 minor 'm' @128 before note 1",
                                   "G suspended-fourth 'sus4' @192 before note 1",
                                   "G suspended-fourth '7sus4' +7add before note 2",
                                   "C major-sixth '6' @64 before note 2",
                                   "C minor-sixth 'm6' @128 before note 2",
                                   "D suspended-second 'sus2' @192 before note 2",
                                   "C major 'add9' +9add before note 3",
                                   "B diminished 'dim' @64 before note 3",
                                   "C augmented 'aug' @128 before note 3",
                                   "E-1 minor 'm' @192 before note 3",
                               }));
}

// ---- LilyPond -----------------------------------------------------------------------------------

TEST(LeadersLilyPond, ChordNamesOverTheStaffAndShapesForACapo) {
  const auto record = record_of(tune, tune_chords, "C major");
  const notation::Score score = score_of(record);
  const std::string plain = notation::lilypond_song(score, {});
  EXPECT_NE(plain.find("\\new ChordNames \\chordmode"), std::string::npos) << plain;
  EXPECT_NE(plain.find("c2 g2:7/b f2. g4 c1"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("FretBoards"), std::string::npos);
  // A capo at fret 2 sounds C with the shape of B flat.
  const std::string capo = notation::lilypond_song(score, {}, {2, true});
  EXPECT_NE(capo.find("bes2 f2:7/a es2. f4 bes1"), std::string::npos) << capo;
  EXPECT_NE(capo.find("piece = \"Capo 2: chord shapes of B flat major\""), std::string::npos);
  EXPECT_NE(capo.find("\\new FretBoards"), std::string::npos);
  EXPECT_NE(capo.find("predefined-guitar-fretboards.ly"), std::string::npos);
  // Moved, the chords move with the notes.
  const std::string moved = notation::lilypond_song(score_of(record, {2, std::nullopt}), {});
  EXPECT_NE(moved.find("d2 a2:7/cis g2. a4 d1"), std::string::npos) << moved;
  EXPECT_NE(moved.find("\\key d \\major"), std::string::npos);
  // A song not harmonised has no chord names.
  EXPECT_EQ(
      notation::lilypond_song(score_of(record_of(tune, {}, "C major")), {}).find("new ChordNames"),
      std::string::npos);
}

// ---- MIDI -------------------------------------------------------------------------------------

struct ChannelNotes {
  std::vector<std::pair<std::uint64_t, int>> ons;  // tick, key
  int program = -1;
};

ChannelNotes channel_notes(const std::vector<std::uint8_t>& bytes, int channel) {
  ChannelNotes notes;
  for (const auto& track : read_midi(bytes).track_events) {
    for (const MidiEvent& event : track) {
      if (event.status == (0x90 | channel) && event.data.size() == 2 && event.data[1] > 0)
        notes.ons.emplace_back(event.tick, event.data[0]);
      if (event.status == (0xC0 | channel) && !event.data.empty()) notes.program = event.data[0];
    }
  }
  return notes;
}

TEST(LeadersMidi, TheAccompanimentOnlyWhenAskedOnASecondChannel) {
  const notation::Score score = score_of(record_of(tune, tune_chords, "C major"));
  const auto tune_only = notation::midi_file(score);
  EXPECT_TRUE(channel_notes(tune_only, 1).ons.empty());
  const auto accompanied = notation::midi_file(score, notation::MidiWords::lyric_events,
                                               notation::MidiParts::with_accompaniment);
  const ChannelNotes chords = channel_notes(accompanied, 1);
  EXPECT_EQ(chords.program, notation::accompaniment_program);
  // The tune is the same with or without it.
  EXPECT_EQ(channel_notes(accompanied, 0).ons, channel_notes(tune_only, 0).ons);
  // C: C3 then C E G from G3 up; G7/B: B2 in the bass octave; each at its chord's tick.
  const std::uint64_t quarter = score.notes[0].sounding_ticks + score.notes[0].silent_ticks;
  std::vector<std::pair<std::uint64_t, int>> expected = {{0, 48},
                                                         {0, 60},
                                                         {0, 64},
                                                         {0, 55},
                                                         {2 * quarter, 59},
                                                         {2 * quarter, 55},
                                                         {2 * quarter, 59 + 12},
                                                         {2 * quarter, 62},
                                                         {2 * quarter, 65}};
  ASSERT_GE(chords.ons.size(), expected.size());
  EXPECT_EQ(std::vector(chords.ons.begin(), chords.ons.begin() + 9), expected);
  // Five chords, the bass and three or four notes each.
  EXPECT_EQ(chords.ons.size(), 4u + 5u + 4u + 4u + 4u);
}

// ---- Music strings moved ----------------------------------------------------------------------

TEST(LeadersTransposedMusic, NotesMoveWithTheOctavesTheyNeed) {
  struct Case {
    std::vector<std::string_view> phrases;
    int semitones;
    std::vector<std::string> moved;  // empty: refused
  };
  const Case cases[] = {
      {{"T120O2C4D4"}, 2, {"T120O2D4E4"}},
      {{"O3B4"}, 1, {"O4C4"}},
      {{"L8CDE"}, 1, {"L8O4C+D+F"}},
      {{"O2A+4 B-8."}, -2, {"O2G+4 G+8."}},
      {{"O3C4", "D4"}, -1, {"O2B4", "O3C+4"}},  // the octave carries into the next phrase
      {{"O3C4>C4<C4"}, 3, {"O3D+4O4D+4O3D+4"}},
      {{"N37 N0 MLP4"}, 2, {"N39 N0 MLP4"}},
      {{"O6B4"}, 1, {}},
      {{"N84"}, 1, {}},
      {{"O0C4"}, -1, {}},
  };
  for (const Case& c : cases) {
    const auto moved = cli::transposed_phrases(c.phrases, c.semitones);
    ASSERT_EQ(moved.ok(), !c.moved.empty()) << c.phrases[0];
    if (moved) {
      EXPECT_EQ(*moved, c.moved) << c.phrases[0];
    }
  }
}

// Every song moved plays the same rhythm with every note at the speaker's divisor for its moved
// pitch.
TEST(LeadersTransposedMusic, EverySongKeepsItsRhythmAndMovesEveryNote) {
  auto semitones_of = [](std::uint16_t divisor) {
    for (int octave = 0; octave <= 6; ++octave)
      for (int semitone = 0; semitone < 12; ++semitone)
        if ((music::note_divisor_table[static_cast<std::size_t>(semitone)] >> octave) == divisor)
          return octave * 12 + semitone;
    return -1;
  };
  for (const app::SongRecord& song : app::song_catalogue()) {
    for (int semitones : {-7, -1, 2, 5, 11}) {
      const auto moved = cli::transposed_phrases(song.melody, semitones);
      ASSERT_TRUE(moved.ok()) << moved.problem().message;
      music::MusicState own_state, moved_state;
      for (std::size_t p = 0; p < song.melody.size(); ++p) {
        const auto own = music::interpret_music(song.melody[p], own_state);
        const auto shifted = music::interpret_music((*moved)[p], moved_state);
        ASSERT_FALSE(shifted.error) << (*moved)[p];
        ASSERT_EQ(own.notes.size(), shifted.notes.size());
        for (std::size_t n = 0; n < own.notes.size(); ++n) {
          EXPECT_EQ(own.notes[n].sounding_ticks, shifted.notes[n].sounding_ticks);
          EXPECT_EQ(own.notes[n].silent_ticks, shifted.notes[n].silent_ticks);
          if (own.notes[n].tone_divisor == music::rest_divisor) {
            EXPECT_EQ(shifted.notes[n].tone_divisor, music::rest_divisor);
          } else {
            EXPECT_EQ(semitones_of(shifted.notes[n].tone_divisor),
                      semitones_of(own.notes[n].tone_divisor) + semitones)
                << "song " << song.number << ", phrase " << p + 1 << ", note " << n + 1;
          }
        }
      }
    }
  }
}

// ---- The command line ---------------------------------------------------------------------------

const app::SongRecord& first_song_in(bool minor) {
  for (const app::SongRecord& song : app::song_catalogue())
    if (catalogue::key_named(song.key)->minor == minor) return song;
  return app::song_record(1);
}

TEST(LeadersCommandLine, WrongKeysAndNamesAreOneLineAndStatus2) {
  const app::SongRecord& minor = first_song_in(true);
  const std::string number = std::to_string(minor.number);
  const std::string minor_key = catalogue::key_named(minor.key)->name();
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case cases[] = {
      {{"show", number, "--key", "E major"},
       "velloran: song " + number + " is in " + minor_key +
           ": it moves to a minor key, not to E major\n"},
      {{"export", "5", "song.mp3"},
       "velloran: 'song.mp3' ends in .mp3, which names no format written here: " +
           notation::format_names() + " (or --format FMT)\n"},
      {{"export", "--accompaniment", "5", "song.wav"},
       "velloran: --accompaniment goes with MIDI files (mid, kar)\n"},
      {{"export", "--accompaniment", "--all", "songs", "--format", "ly"},
       "velloran: --accompaniment goes with MIDI files (mid, kar)\n"},
      {{"export", "--speaker-pitch", "5", "song.musicxml"},
       "velloran: --speaker-pitch goes with MIDI files (mid, kar)\n"},
      {{"play", "--mute", "--key", "D", "--string", "C"},
       "velloran: --key moves songs; a music string has no key\n"},
      {{"show", "5", "--transpose", "12"},
       "velloran: transpose '12' is not a whole number of semitones from -11 to 11\nTry "
       "'velloran --help' for more information.\n"},
      {{"show", "5", "--transpose", ""},
       "velloran: transpose '' is not a whole number of semitones from -11 to 11\nTry "
       "'velloran --help' for more information.\n"},
      {{"show", "5", "--key", "H minor"},
       "velloran: key 'H minor' is not a key such as D, Bb, F#m or \"E minor\" (at most seven "
       "sharps or flats)\nTry 'velloran --help' for more information.\n"},
      {{"show", "5", "--key", "D", "--transpose", "2"},
       "velloran: --transpose and --key do not go together\nTry 'velloran --help' for more "
       "information.\n"},
      {{"songbook", "--capo", "12", "book.pdf"},
       "velloran: capo '12' is not a fret from 0 to 11\nTry 'velloran --help' for more "
       "information.\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = run_velloran(c.words);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_TRUE(r.out.empty());
  }
  // Options that go with other commands.
  for (const auto& [words, goes_with] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"show", "5", "--diagrams"}, "'--diagrams' goes with songbook"},
           {{"play", "5", "--capo", "2"}, "'--capo' goes with export and songbook"},
           {{"--transpose", "2"}, "'--transpose' goes with show, play, export and songbook"},
           {{"export", "5", "x.cho", "--passage"}, "'--passage' goes with show"},
           {{"show", "5", "--passage", "--json"}, "--passage goes with show's text, not --json"}}) {
    const RunResult r = run_velloran(words);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(goes_with), std::string::npos) << r.err;
  }
}

TEST(LeadersCommandLine, ShowPassagePrintsThePassageUnderTheSong) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const std::string number = std::to_string(song.number);
    const RunResult plain = run_velloran({"show", number});
    const RunResult with = run_velloran({"show", number, "--passage"});
    ASSERT_EQ(with.status, 0) << with.err;
    ASSERT_TRUE(with.out.starts_with(plain.out));  // the song as before, the passage after it
    const auto passage = catalogue::song_passage(song.number);
    ASSERT_TRUE(passage.has_value());
    std::istringstream lines(with.out.substr(plain.out.size()));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    std::getline(lines, line);
    EXPECT_EQ(line, std::string(passage->reference) + " (World English Bible):");
    std::string text;
    while (std::getline(lines, line)) {
      EXPECT_TRUE(line.starts_with("  ")) << line;
      std::size_t characters = 0;
      for (char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(characters, 79u) << line;
      text += (text.empty() ? "" : " ") + line.substr(2);
    }
    EXPECT_EQ(text, passage->text);
  }
}

TEST(LeadersCommandLine, ShowMovesNotesKeyAndChordsTogether) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    if (song.chords.empty()) continue;
    const std::string number = std::to_string(song.number);
    const RunResult r = run_velloran({"show", "--json", number, "--transpose", "-3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const catalogue::MusicalKey own = *catalogue::key_named(song.key);
    const catalogue::MusicalKey to = catalogue::transposed_key(own, -3);
    EXPECT_NE(r.out.find("\"key\": \"" + to.name() + "\""), std::string::npos);
    const auto moved = cli::transposed_phrases(song.melody, -3);
    ASSERT_TRUE(moved.ok());
    EXPECT_NE(r.out.find("\"" + (*moved)[0] + "\""), std::string::npos);
    const auto chords = catalogue::song_chords(song);
    ASSERT_TRUE(chords.ok() && !chords->empty() && !(*chords)[0].empty());
    const std::string first =
        catalogue::symbol_of(catalogue::moved_to_key((*chords)[0][0].chord, own, to));
    EXPECT_NE(r.out.find("{\"chord\": \"" + first +
                         "\", \"onset\": " + std::to_string((*chords)[0][0].onset) + "}"),
              std::string::npos)
        << r.out;
    // The same song by key name lands in the same key.
    const RunResult by_name = run_velloran({"show", "--json", number, "--key", to.name()});
    EXPECT_EQ(by_name.out, r.out);
    break;
  }
}

TEST(LeadersCommandLine, ANameWithoutAnEndingIsWav) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "velloran-leaders-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string name = folder + "/freedom";
  ASSERT_EQ(run_velloran({"export", "--rate", "8000", "5", name}).status, 0);
  std::ifstream in(name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(bytes.starts_with("RIFF"));
  // A name with an ending of another case is read as that format.
  ASSERT_EQ(run_velloran({"export", "5", folder + "/freedom.MID"}).status, 0);
  std::ifstream midi(folder + "/freedom.MID", std::ios::binary);
  std::string midi_bytes((std::istreambuf_iterator<char>(midi)), {});
  EXPECT_TRUE(midi_bytes.starts_with("MThd"));
  std::filesystem::remove_all(folder);
}

// The help and the manual list every format of the one table.
TEST(LeadersCommandLine, HelpAndManualListEveryFormat) {
  const std::string help = run_velloran({"--help"}).out;
  std::ifstream in(std::string(VELLORAN_SOURCE_DIR) + "/docs/velloran.1");
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const notation::FormatEntry& entry : notation::song_formats()) {
    // A format whose ending names an earlier one is asked for by its name.
    EXPECT_TRUE(help.find("FILE." + std::string(entry.extensions[0])) != std::string::npos ||
                help.find("FILE --format " + std::string(entry.names[0])) != std::string::npos)
        << entry.names[0];
    for (std::string_view extension : entry.extensions)
      if (!extension.empty()) {
        EXPECT_NE(page.find("." + std::string(extension)), std::string::npos) << extension;
      }
  }
  EXPECT_NE(help.find(notation::format_names()), std::string::npos);
  for (const char* option :
       {"--transpose", "--key", "--capo", "--diagrams", "--accompaniment", "--speaker-pitch"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    std::string escaped;
    for (char c : std::string(option)) escaped += c == '-' ? "\\-" : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace velloran::testing
