// The songs as ChordPro and OpenLyrics, for every song of the catalogue: the directives and
// properties a chord-sheet or projection program reads, the words as the screen shows them, the
// chords in the order they are played, verses and refrains, a key or a capo asked for, and the
// OpenLyrics files against the format's own schema. (scripts/test's `readers` stage reads them
// back with parsers written elsewhere, tests/readers.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/passages.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/sung_words.h"
#include "cli/notation/lead_sheet.h"
#include "cli/notation/song_files.h"
#include "cli/song_text.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;
namespace catalogue = app::catalogue;
using cli::notation::SongFormat;
using cli::notation::Syllabic;

// Turns the bytes of notation_file into text for the tests below. On failure it records a
// non-fatal failure with the problem's message and returns an empty string, so the caller carries
// on and its own checks fail as well.
std::string file_of(const app::SongRecord& song, SongFormat format,
                    const cli::notation::NotationChoices& choices = {}) {
  const auto bytes = cli::notation::notation_file(song, format, choices);
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.problem().message);
  return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A ChordPro file taken apart as a chord-sheet program reads it.
struct ChordProSheet {
  // Name and value in file order. A directive without a value is kept with an empty one, and
  // section starts and ends are not listed here.
  std::vector<std::pair<std::string, std::string>> directives;
  std::vector<std::string> words;   // of the lyric lines, chords taken out
  std::vector<std::string> chords;  // in the order they stand
  std::vector<std::string> sections;
  bool balanced = true;  // every section ended before the next one starts
};

// Reads line by line: a line that is wholly one directive is filed by its name, and any other line
// is taken as lyrics with chords in square brackets. Nothing is rejected on the way; faults of
// structure show in balanced.
ChordProSheet read_chordpro(const std::string& text) {
  ChordProSheet sheet;
  std::istringstream in(text);
  std::string line;
  std::string open;
  // "{key: C}" gives the name "key" and the value "C". The value is optional, so
  // "{start_of_verse}" matches too, with an empty second group.
  const std::regex directive(R"(^\{([a-z_]+)(?::\s*(.*))?\}$)");
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, directive)) {
      const std::string name = m[1];
      if (name.starts_with("start_of_")) {
        // The && carries an earlier fault forward, so one bad section leaves the whole sheet
        // unbalanced whatever follows.
        sheet.balanced = sheet.balanced && open.empty();
        // "start_of_" is 9 characters long, so "start_of_verse" opens "verse"; "end_of_" below is
        // 7.
        open = name.substr(9);
        sheet.sections.push_back(open);
      } else if (name.starts_with("end_of_")) {
        // The end must name the section that is open. An "end_of_verse" with nothing open is
        // compared with an empty string and fails.
        sheet.balanced = sheet.balanced && open == name.substr(7);
        open.clear();
      } else {
        sheet.directives.emplace_back(name, m[2]);
      }
      continue;
    }
    // Chords are cut out without leaving a gap, so a word broken by one comes back whole:
    // "[C]Free[G]dom!" yields the word "Freedom!" and the chords C and G.
    std::string words;
    for (std::size_t at = 0; at < line.size();) {
      if (line[at] == '[') {
        const std::size_t end = line.find(']', at);
        // The name without its brackets: for "[G7]" at 0, end is 3 and two characters are taken.
        sheet.chords.push_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
      } else {
        words += line[at++];
      }
    }
    std::istringstream split(words);
    for (std::string word; split >> word;) sheet.words.push_back(word);
  }
  // A section still open when the text ends counts as unbalanced too.
  sheet.balanced = sheet.balanced && open.empty();
  return sheet;
}

// Gives the value of the first directive with this name. The "(none)" for a missing one lets a
// test tell absence from an empty value, as the capo check does.
std::string directive(const ChordProSheet& sheet, const std::string& name) {
  for (const auto& [key, value] : sheet.directives)
    if (key == name) return value;
  return "(none)";
}

// The chords the song plays, stanza after stanza, each named once until it changes.
std::vector<std::string> chord_changes(const app::SongRecord& song,
                                       const cli::notation::KeyChoice& key = {}) {
  // Works from the score rather than from a written file, so it is the expectation that the
  // sheets' chords are held against.
  const auto score = cli::notation::score_in_key(song, key);
  EXPECT_TRUE(score.ok());
  std::vector<std::string> changes;
  const int stanzas = std::max(score->stanza_count, 1);
  // The list runs on across stanzas: chords C G C over two stanzas give C G C G C, the C that ends
  // one and opens the next being named once. With a stanza count of 0 the result is empty, even if
  // the score has chords.
  for (int s = 0; s < stanzas && score->stanza_count > 0; ++s)
    for (const auto& chord : score->chords) {
      const std::string symbol = catalogue::symbol_of(chord.chord);
      if (changes.empty() || changes.back() != symbol) changes.push_back(symbol);
    }
  return changes;
}

// Drops a chord equal to the one before it, so C G G C becomes C G C. A sheet may name the
// sounding chord again where a section opens, which is no change of harmony; this puts it on the
// same footing as chord_changes.
std::vector<std::string> without_repeats(const std::vector<std::string>& chords) {
  std::vector<std::string> changes;
  for (const std::string& chord : chords)
    if (changes.empty() || changes.back() != chord) changes.push_back(chord);
  return changes;
}

// The lyrics as UTF-8 words, split at white space just as read_chordpro splits its lines, so that
// line breaks and spacing play no part when the two are compared.
std::vector<std::string> screen_words(const app::SongRecord& song) {
  std::vector<std::string> words;
  for (std::string_view line : song.lyrics) {
    std::istringstream split(cli::utf8_of(line));
    for (std::string word; split >> word;) words.push_back(word);
  }
  return words;
}

// The key as the files write it: the tonic's symbol, with "m" added for a minor key. "C major"
// gives "C", and moved by 2 semitones "D".
std::string key_symbol_of(const app::SongRecord& song, int semitones = 0) {
  const auto key = catalogue::key_named(song.key);
  EXPECT_TRUE(key.has_value());
  const catalogue::MusicalKey moved = catalogue::transposed_key(*key, semitones);
  return catalogue::symbol_of(moved.tonic) + (moved.minor ? "m" : "");
}

TEST(ChordProFile, EverySongHasItsDirectivesWordsAndChords) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const ChordProSheet sheet = read_chordpro(file_of(song, SongFormat::chordpro));
    EXPECT_EQ(directive(sheet, "title"), cli::utf8_of(song.menu_title));
    const auto passage = catalogue::song_passage(song.number);
    ASSERT_TRUE(passage.has_value());
    // The song's own reference comes first; the passage's stands in where the song has none.
    EXPECT_EQ(directive(sheet, "subtitle"), song.reference.empty() ? std::string(passage->reference)
                                                                   : cli::utf8_of(song.reference));
    EXPECT_EQ(directive(sheet, "key"), key_symbol_of(song));
    EXPECT_EQ(directive(sheet, "time"), song.metre == catalogue::Metre::four_four    ? "4/4"
                                        : song.metre == catalogue::Metre::three_four ? "3/4"
                                                                                     : "6/8");
    // The tempo must be there, but its value is left open.
    EXPECT_NE(directive(sheet, "tempo"), "(none)");
    EXPECT_EQ(directive(sheet, "capo"), "(none)");
    // Since directive() returns the first match, the passage has to be the first comment in the
    // file.
    EXPECT_EQ(
        directive(sheet, "comment"),
        std::string(passage->reference) + " (World English Bible): " + std::string(passage->text));
    EXPECT_TRUE(sheet.balanced);
    EXPECT_FALSE(sheet.sections.empty());
    // Compared in order and number, so a word that is dropped, doubled or moved fails, including
    // in a refrain that is written out again.
    EXPECT_EQ(sheet.words, screen_words(song));
    // A song not yet harmonised is its words alone.
    EXPECT_EQ(without_repeats(sheet.chords), chord_changes(song));
    if (song.chords.empty()) {
      EXPECT_TRUE(sheet.chords.empty());
    }
  }
}

TEST(ChordProFile, AKeyOrATranspositionMovesKeyAndChordsTogether) {
  const struct {
    cli::notation::KeyChoice choice;
    int semitones;  // from the song's own key
  } cases[] = {{{2, {}}, 2}, {{-5, {}}, -5}, {{0, "D"}, -1}};
  // Each choice is tried on the whole catalogue, except that the named key is tried on songs in C
  // major alone.
  for (const auto& c : cases) {
    for (const app::SongRecord& song : app::song_catalogue()) {
      if (song.key != "C major" && c.choice.key) continue;  // "D" moves C major up 2, not -1
      SCOPED_TRACE("song " + std::to_string(song.number));
      const ChordProSheet sheet = read_chordpro(file_of(song, SongFormat::chordpro, {c.choice}));
      // A named key must come back as it was asked for. A shift is worked out from the song's own
      // key instead: C major moved by 2 is D, by -5 it is G.
      if (c.choice.key) {
        EXPECT_EQ(directive(sheet, "key"), "D");
      } else {
        EXPECT_EQ(directive(sheet, "key"), key_symbol_of(song, c.semitones));
      }
      // The score is moved by the same choice, so the spelling of each chord is compared as well
      // as its pitch.
      EXPECT_EQ(without_repeats(sheet.chords), chord_changes(song, c.choice));
    }
  }
}

TEST(ChordProFile, ACapoWritesItsShapesAndSaysWhere) {
  // Freedom! is in C: with a capo at the third fret a guitarist plays it with the shapes of A.
  const app::SongRecord& song = app::song_record(5);
  // The shapes listed below hold for a song in C, so another key must stop the test here.
  ASSERT_EQ(song.key, "C major");
  // The first member, the key choice, stays at its default; the 3 is the capo.
  const ChordProSheet sheet = read_chordpro(file_of(song, SongFormat::chordpro, {{}, 3}));
  EXPECT_EQ(directive(sheet, "capo"), "3");
  EXPECT_EQ(directive(sheet, "key"), "C");  // the key that sounds
  const std::vector<std::string> own = chord_changes(song);
  const std::vector<std::string> shapes = without_repeats(sheet.chords);
  // The two lists are compared index by index below, so unequal lengths must end the test first.
  ASSERT_EQ(shapes.size(), own.size());
  // Sounding chord to written shape, three semitones lower since the capo raises it by three: C
  // becomes A. The quality stays (G7 to E7) and a bass note moves along (C/E to A/C#).
  const std::map<std::string, std::string> shape_of = {
      {"C", "A"},   {"F", "D"},      {"G", "E"},     {"G7", "E7"}, {"Am", "F#m"},     {"Em", "C#m"},
      {"Dm", "Bm"}, {"C/E", "A/C#"}, {"Dm7", "Bm7"}, {"D7", "B7"}, {"Gsus4", "Esus4"}};
  // A chord that has no entry in the table is passed over, though it still counts in the size
  // check above.
  for (std::size_t i = 0; i < own.size(); ++i)
    if (shape_of.contains(own[i])) {
      EXPECT_EQ(shapes[i], shape_of.at(own[i])) << own[i];
    }
}

TEST(OpenLyricsFile, EverySongValidatesAgainstTheSchema) {
  // The shared folder lies beside the checkout (VELLORAN_SHARED names another place).
  const char* shared = std::getenv("VELLORAN_SHARED");
  const fs::path schema =
      (shared ? fs::path(shared) : fs::path(VELLORAN_SOURCE_DIR) / ".." / "shared") / "formats" /
      "openlyrics-0.9.rng";
  // A missing schema or a missing xmllint skips the test rather than failing it, as neither says
  // anything about the files.
  if (!fs::exists(schema))
    GTEST_SKIP() << "no OpenLyrics schema at " << schema.string()
                 << " (the shared folder beside the checkout)";
  if (!tool_installed("xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path folder =
      fs::temp_directory_path() / ("velloran-openlyrics-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // All files go to a single xmllint run, which checks them against the schema; --noout keeps it
  // from printing the documents back.
  std::vector<std::string> words = {"xmllint", "--noout", "--relaxng", schema.string()};
  // Two files for each song, one in its own key and one moved up 6 semitones, so that transposed
  // chords are put to the schema too.
  for (const app::SongRecord& song : app::song_catalogue())
    for (const cli::notation::KeyChoice& key :
         {cli::notation::KeyChoice{}, cli::notation::KeyChoice{6, {}}}) {
      // The shift is part of the name, or the second file would overwrite the first: song 5 moved
      // by 6 is "5-6.xml".
      const fs::path file =
          folder / (std::to_string(song.number) + "-" + std::to_string(key.semitones) + ".xml");
      // The unnamed stream closes at the end of this statement, so the file is complete on disk
      // before xmllint opens it.
      std::ofstream(file) << file_of(song, SongFormat::openlyrics, {key});
      words.push_back(file.string());
    }
  const ToolResult checked = run_tool(words);
  // The folder can go before the verdict is checked, because the status and messages are already
  // held in checked.
  fs::remove_all(folder);
  EXPECT_EQ(checked.status, 0) << checked.err;
}

TEST(OpenLyricsFile, PropertiesChordsAndTheVerseOrder) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const std::string xml = file_of(song, SongFormat::openlyrics);
    EXPECT_NE(xml.find("<title>" + cli::utf8_of(song.menu_title) + "</title>"), std::string::npos);
    EXPECT_NE(xml.find("<key>" + key_symbol_of(song) + "</key>"), std::string::npos);
    // Matches just the opening of the comment, up to the colon and space; the passage's text after
    // it is not compared here.
    EXPECT_NE(xml.find("<comment>" + std::string(catalogue::song_passage(song.number)->reference) +
                       " (World English Bible): "),
              std::string::npos);
    // Every name of the verse order is written once as a verse, and every verse is in the order.
    std::smatch order;
    // The match points into xml, which therefore has to stay alive and unchanged while order is in
    // use.
    ASSERT_TRUE(std::regex_search(xml, order, std::regex("<verseOrder>([^<]*)</verseOrder>")));
    // A set, because a refrain may be named several times in the order and yet is written once.
    std::set<std::string> named;
    std::istringstream split(order[1].str());
    for (std::string name; split >> name;) named.insert(name);
    std::set<std::string> written;
    // Kept in a variable because the iterator below refers to the expression for as long as it
    // runs.
    const std::regex verse("<verse name=\"([a-z0-9]+)\">");
    // insert() reports false in second when the name is already there, which is how a verse
    // written twice is caught.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), verse);
         it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(written.insert((*it)[1]).second) << (*it)[1] << " written twice";
    // Equality works both ways: it fails for a name in the order with no verse, and for a verse
    // the order leaves out.
    EXPECT_EQ(named, written);
    if (song.chords.empty()) {
      EXPECT_EQ(xml.find("<chord"), std::string::npos);
    }
  }
}

// --- The lead sheet on a small score of its own
// ---------------------------------------------------

struct FixtureNote {
  std::string syllable;  // "" a rest, "_" a hold
  int units;
  // Marks the syllable that ends a line of the words. On a rest, this and the syllabic are
  // ignored, since fixture() gives a rest no lyric.
  bool line_end = false;
  Syllabic syllabic = Syllabic::single;
};

// Builds a one-stanza score in C major, with one lyric entry for each note. Chord onsets count in
// units from the start, and each symbol must be one that read_chord_symbol can read.
cli::notation::Score fixture(const std::vector<FixtureNote>& notes,
                             const std::vector<std::pair<int, std::string>>& chords) {
  cli::notation::Score score;
  score.key = {0, false, "C major", {'C', 0}};
  score.stanza_count = 1;
  for (const FixtureNote& note : notes) {
    cli::notation::ScoreNote written;
    written.units = note.units;
    if (!note.syllable.empty()) {
      // Having a pitch at all is what sets a sung note apart from a rest here; its height is left
      // at the default.
      written.pitch = cli::notation::Pitch{};
      cli::notation::Lyric lyric;
      // A held note has a lyric without text, which differs from a rest, whose entry is empty.
      lyric.hold = note.syllable == "_";
      if (!lyric.hold) lyric.text = note.syllable;
      lyric.syllabic = note.syllabic;
      lyric.line_end = note.line_end;
      written.lyrics.push_back(lyric);
    } else {
      // The empty entry keeps the stanza's place, so that each note has the same number of lyrics.
      written.lyrics.push_back(std::nullopt);
    }
    score.notes.push_back(written);
  }
  for (const auto& [onset, symbol] : chords)
    score.chords.push_back({onset, *catalogue::read_chord_symbol(symbol), false});
  return score;
}

// Writes sections as one string a test can compare: the name and a colon, each line closed by "
// /", and a line break after each section.
std::string sheet_text(const std::vector<cli::notation::SheetSection>& sections) {
  std::string text;
  for (const auto& section : sections) {
    text += section.name + ":";
    for (const auto& line : section.lines) {
      std::string written;
      std::size_t at = 0;
      // Each chord's at is an offset into the line's text, and they must come in rising order.
      // "Freedom!" with C at 0 and G at 4 becomes "[C]Free[G]dom!"; two chords at one offset stand
      // side by side, the text between them being empty.
      for (const auto& chord : line.chords) {
        written +=
            line.text.substr(at, chord.at - at) + "[" + catalogue::symbol_of(chord.chord) + "]";
        at = chord.at;
      }
      text += " " + written + line.text.substr(at) + " /";
    }
    text += "\n";
  }
  return text;
}

constexpr int q = cli::notation::units_per_quarter;

// In the third case, counted in quarters, "free," sounds from 0 to 2 and is held to 3, where "now"
// enters. F at 1 and G at 2 both begin before that syllable, so both stand after "free,".
TEST(LeadSheet, EachChordStandsAtTheSyllableItFallsOn) {
  const struct {
    const char* what;
    std::vector<FixtureNote> notes;
    std::vector<std::pair<int, std::string>> chords;
    std::string sheet;
  } cases[] = {
      {"with its syllable, mid-word",
       {{"Free", q, false, Syllabic::begin}, {"dom!", q, true, Syllabic::end}},
       {{0, "C"}, {q, "G"}},
       "v1: [C]Free[G]dom! /\n"},
      {"begun in a rest: with the syllable after it",
       {{"Stand", q}, {"", q}, {"firm", q, true}},
       {{0, "C"}, {q, "F"}},
       "v1: [C]Stand [F]firm /\n"},
      {"begun while a syllable is held, or under a long note: after it",
       {{"free,", 2 * q}, {"_", q}, {"now", q, true}},
       {{0, "C"}, {q, "F"}, {2 * q, "G"}},
       "v1: [C]free,[F][G] now /\n"},
      {"the same chord again is not named again",
       {{"one", q}, {"two", q, true}},
       {{0, "C"}, {q, "C"}},
       "v1: [C]one two /\n"},
      {"a chord after the last syllable closes the line",
       {{"Amen.", q, true}, {"", q}},
       {{0, "F"}, {q, "C"}},
       "v1: [F]Amen.[C] /\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No screen lines are passed, as the words come from the notes here.
    EXPECT_EQ(sheet_text(cli::notation::lead_sheet(fixture(c.notes, c.chords), {})), c.sheet);
  }
}

TEST(LeadSheet, LinesSungAgainAreRefrains) {
  // Lines A B A B C: A B is a refrain sung twice running, then a verse; the refrain is named
  // again where its lines and chords are the same, and opens with the chord sounding there.
  const std::vector<FixtureNote> notes = {{"Sing,", q, true},
                                          {"all!", q, true},
                                          {"Sing,", q, true},
                                          {"all!", q, true},
                                          {"Amen.", q, true}};
  const std::vector<std::pair<int, std::string>> chords = {
      {0, "C"}, {q, "G"}, {2 * q, "C"}, {3 * q, "G"}, {4 * q, "C"}};
  EXPECT_EQ(sheet_text(cli::notation::lead_sheet(fixture(notes, chords), {})),
            "c1: [C]Sing, / [G]all! /\nc1: [C]Sing, / [G]all! /\nv1: [C]Amen. /\n");
  // A song whose words are not laid on its notes is its screen's lines, one verse.
  const std::vector<std::string> lines = {"One line,", "Another."};
  cli::notation::Score unset = fixture({}, {});
  // With no stanza on the notes, the lines passed as the second argument become the text.
  unset.stanza_count = 0;
  EXPECT_EQ(sheet_text(cli::notation::lead_sheet(unset, lines)), "v1: One line, / Another. /\n");
}

TEST(SongPassage, EverySongHasAPrintablePassage) {
  for (const app::SongRecord& song : app::song_catalogue()) {
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto passage = catalogue::song_passage(song.number);
    ASSERT_TRUE(passage.has_value());
    // Where a song names its own reference, the passage must agree with it.
    if (!song.reference.empty()) {
      EXPECT_EQ(passage->reference, song.reference);
    }
    EXPECT_GT(passage->text.size(), 20u);
    // UTF-8 throughout, and nothing a terminal would take as a command.
    std::size_t at = 0;
    const std::string_view text = passage->text;
    while (at < text.size()) {
      const auto byte = static_cast<unsigned char>(text[at]);
      // The length of a UTF-8 sequence from its first byte, tested from the highest range down:
      // 0xE2 is below 0xF0 but not below 0xE0, so 3. Bytes 0x80 to 0xC1 cannot begin a character
      // and give 0, which fails below.
      const int length = byte < 0x80    ? 1
                         : byte >= 0xF0 ? 4
                         : byte >= 0xE0 ? 3
                         : byte >= 0xC2 ? 2
                                        : 0;
      ASSERT_GT(length, 0) << "at byte " << at;
      // A sequence cut off by the end of the text must stop the test here, before its further
      // bytes are read.
      ASSERT_LE(at + static_cast<std::size_t>(length), text.size());
      if (length == 1) {
        // Printable ASCII alone passes, so a tab or a line break inside the passage fails as well.
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int(byte) << " at " << at;
      }
      // Each further byte must have 10 as its top two bits, which the mask 0xC0 leaves as 0x80.
      for (int i = 1; i < length; ++i)
        ASSERT_EQ(static_cast<unsigned char>(text[at + i]) & 0xC0, 0x80) << "at byte " << at;
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      if (byte == 0xC2) {
        // The second byte is known to exist from the length check above. C2 A0 passes, while C2 85
        // fails.
        EXPECT_GE(static_cast<unsigned char>(text[at + 1]), 0xA0) << "a C1 control at " << at;
      }
      at += static_cast<std::size_t>(length);
    }
    EXPECT_EQ(text.find("  "), std::string_view::npos);
    EXPECT_EQ(text.find("(engWEB"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace velloran::testing
