// The songs as a church musician measures them (tests/singing/singing_measure.h): the stress of
// every syllable against its place in the bar, the degree each line ends on, and the tunes side
// by side. A song may still have the faults its table in tests/singing_faults/ lists, and only
// those: a fault not listed fails, and so does a listed fault that no longer occurs, so that the
// tables shrink truthfully as the songs are mended. The totals of the tables are held under the
// ceilings of tests/singing_faults/limits (its header says how they come down to the aims).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "singing/singing_measure.h"

namespace velloran::singing {
namespace {

// An absolute path, so the tables are found whatever directory the tests run from. It ends in a
// slash, so a bare file name such as "limits" can be appended to it.
const std::string tables = std::string(VELLORAN_SOURCE_DIR) + "/tests/singing_faults/";

// "tests/singing_faults/07.txt"
std::string table_name(int number) {
  // Numbers below ten get a leading zero, so song 12 has "12.txt". The path stays relative to the
  // source tree because it is meant for the failure messages; table_of makes the path that is
  // opened.
  return "tests/singing_faults/" + std::string(number < 10 ? "0" : "") + std::to_string(number) +
         ".txt";
}
std::string table_of(int number) {
  return std::string(VELLORAN_SOURCE_DIR) + "/" + table_name(number);
}

// The entries of a table: one a line; blank lines and lines from `#` on are left out.
std::vector<std::string> entries_of(const std::string& path) {
  std::vector<std::string> entries;
  // A file that does not open ends the loop at once and gives no entries, so a song without a
  // table is held to have no faults allowed.
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // The comment is cut before the trimming, so the spaces between an entry and its `#` go too.
    // An entry itself can therefore hold no `#`.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    // Entries are later compared whole with Fault::entry, so stray space at either end would spoil
    // the match. In "  range 5 \r" the first kept character is at 2 and the last at 8, which gives
    // 8 + 1 - 2 = 7 characters, "range 5".
    entries.push_back(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
  }
  return entries;
}

// The kind of fault a table's entry names, by the words it begins with.
std::optional<FaultKind> kind_of_entry(std::string_view entry) {
  // These openings must agree with the text the measures put in Fault::entry: a kind that is
  // reworded there, or added without a line here, has its table entries reported as naming no
  // fault. No opening is the beginning of another, so their order does not matter.
  static const std::pair<std::string_view, FaultKind> openings[] = {
      {"mis-stress:", FaultKind::mis_stress},
      {"weak downbeat:", FaultKind::weak_downbeat},
      {"line end:", FaultKind::line_end},
      {"opens with the rising fourth", FaultKind::rising_fourth},
      {"shares a run", FaultKind::shared_run},
      {"opens with the first four intervals", FaultKind::shared_opening},
      {"range ", FaultKind::shared_range},
  };
  for (const auto& [opening, kind] : openings) {
    if (entry.starts_with(opening)) return kind;
  }
  return std::nullopt;
}

// The kinds that can be judged only once the stresses have been laid on the syllables, and so
// depend on espeak-ng.
bool stress_kind(FaultKind kind) {
  return kind == FaultKind::mis_stress || kind == FaultKind::weak_downbeat;
}

// The outcome of measuring all the songs once. An entry in `problems` makes the tests fail, while
// `why_not` only explains why the stress test is skipped.
struct Catalogue {
  std::vector<SungSong> songs;
  std::vector<std::string> problems;
  // Also stays false when espeak-ng is there but gives no dictionary; in that case `problems` has
  // an entry as well.
  bool stresses_read = false;
  std::string why_not;
  // A song without faults has no key here, so readers must look it up with find.
  std::map<int, std::vector<Fault>> faults;  // by song
};

// The static local is filled on the first call and shared by the tests of every song in the
// process, so the songs are sung and pronounced once rather than for each test. The steps inside
// depend on their order: sing, then stress, then look for faults.
const Catalogue& catalogue() {
  static const Catalogue read = [] {
    Catalogue c;
    for (int n = 1; n <= app::song_count; ++n) {
      auto song = sing(app::song_record(n), n);
      // A song that cannot be sung is noted and left out, and the loop goes on, so that one run
      // names all such songs.
      if (!song) {
        c.problems.push_back(song.problem().message);
        continue;
      }
      c.songs.push_back(std::move(*song));
    }
    if (!espeak_installed()) {
      // The words of all the songs go into a single call, which is why this waits until the loop
      // above is done.
      c.why_not = "espeak-ng is not installed (scripts/install-deps installs it)";
    } else if (auto dictionary = pronounce(words_of(c.songs)); !dictionary) {
      c.problems.push_back(dictionary.problem().message);
    } else {
      c.stresses_read = true;
      // Writes the stresses into the songs in place, so it must come before song_faults reads
      // them.
      for (SungSong& song : c.songs) stress(song, *dictionary);
    }
    for (const SungSong& song : c.songs) {
      for (Fault& fault : song_faults(song)) {
        // Without a dictionary the syllables carry no stresses worth judging. The faults that rest
        // on them are dropped here, while the line ends are still measured.
        if (c.stresses_read || !stress_kind(fault.kind)) {
          c.faults[song.number].push_back(std::move(fault));
        }
      }
    }
    // These faults come from comparing the songs with one another, so they need the full list;
    // each is filed under the song it names.
    for (Fault& fault : catalogue_faults(c.songs)) c.faults[fault.song].push_back(std::move(fault));
    return c;
  }();
  return read;
}

std::string join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

// The faults of `number` of the kinds `chosen` against its table's entries of those kinds.
std::vector<std::string> unlisted_or_stale(int number, bool (*chosen)(FaultKind)) {
  std::vector<std::string> problems;
  const auto found = catalogue().faults.find(number);
  // Stands in for a song with no faults. It is a named local because `faults` below is a reference
  // and needs something that outlives it.
  const std::vector<Fault> none;
  const std::vector<Fault>& faults = found == catalogue().faults.end() ? none : found->second;
  // A multiset, because a line in the table allows one occurrence: if the same entry is found
  // twice and listed once, the second is reported.
  std::multiset<std::string> allowed;
  for (const std::string& entry : entries_of(table_of(number))) {
    const auto kind = kind_of_entry(entry);
    if (!kind) {
      // Checked before `chosen` is asked, so a mistyped entry is reported whichever kinds are
      // being compared.
      problems.push_back(table_name(number) + ": \"" + entry + "\" names no fault");
    } else if (chosen(*kind)) {
      // Entries of other kinds are passed over; kept here, they would look stale to a test that
      // does not examine them.
      allowed.insert(entry);
    }
  }
  for (const Fault& fault : faults) {
    if (!chosen(fault.kind)) continue;
    const auto listed = allowed.find(fault.entry);
    if (listed != allowed.end()) {
      // Erasing through the iterator uses up one listed copy. Erasing by value would remove all
      // equal entries and let one line cover several faults.
      allowed.erase(listed);
      continue;
    }
    problems.push_back(fault.detail + "\n    (not allowed in " + table_name(number) + " as \"" +
                       fault.entry + "\")");
  }
  // Whatever was not used up above matches no fault found, so it is stale.
  for (const std::string& entry : allowed) {
    problems.push_back("song " + std::to_string(number) + ": " + table_name(number) + " allows \"" +
                       entry + "\", which no longer occurs: take the line out");
  }
  return problems;
}

// The three predicates from here on divide the fault kinds among the three song tests: each kind
// is accepted by exactly one of them, so no fault is judged twice or missed.
bool of_stress(FaultKind kind) {
  return stress_kind(kind);
}
bool of_line_ends(FaultKind kind) {
  return kind == FaultKind::line_end;
}
// Written as what the other two leave over, so a newly added kind lands here unless it is claimed
// above.
bool of_catalogue(FaultKind kind) {
  return !stress_kind(kind) && kind != FaultKind::line_end;
}

// The parameter is the song's number, counted from 1.
class SongMeasure : public ::testing::TestWithParam<int> {};

TEST_P(SongMeasure, StressesFallOnlyAsItsTableAllows) {
  // Comes before the skip below, since a failed dictionary also leaves stresses_read false and
  // must fail the test instead of skipping it.
  ASSERT_TRUE(catalogue().problems.empty()) << join(catalogue().problems);
  // Without stresses no stress fault is kept, so every stress entry in the table would wrongly be
  // called stale.
  if (!catalogue().stresses_read) GTEST_SKIP() << catalogue().why_not;
  const auto problems = unlisted_or_stale(GetParam(), of_stress);
  EXPECT_TRUE(problems.empty()) << join(problems);
}

// Needs no espeak-ng, so there is no skip here.
TEST_P(SongMeasure, LinesEndOnStableDegreesButAsItsTableAllows) {
  ASSERT_TRUE(catalogue().problems.empty()) << join(catalogue().problems);
  const auto problems = unlisted_or_stale(GetParam(), of_line_ends);
  EXPECT_TRUE(problems.empty()) << join(problems);
}

// An entry can name another song, so changing one tune may make this test fail for a different
// song.
TEST_P(SongMeasure, TuneIsItsOwnButAsItsTableAllows) {
  ASSERT_TRUE(catalogue().problems.empty()) << join(catalogue().problems);
  const auto problems = unlisted_or_stale(GetParam(), of_catalogue);
  EXPECT_TRUE(problems.empty()) << join(problems);
}

// Range leaves out its upper end, hence the + 1 to take in the last song.
INSTANTIATE_TEST_SUITE_P(EverySong, SongMeasure, ::testing::Range(1, app::song_count + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::ostringstream name;
                           // GoogleTest wants names of letters and digits that differ from one
                           // another; the leading zero keeps them in numerical order when sorted,
                           // as in Song07 and Song12.
                           name << "Song" << (info.param < 10 ? "0" : "") << info.param;
                           return name.str();
                         });

// The tables together stay under the ceilings of `limits`; a ceiling never stands above the
// catalogue's count when it was set, and comes down to its aim at the end of the round.
TEST(SongMeasureCatalogue, TheTablesStayUnderTheirCeilings) {
  std::map<std::string, int> ceilings, aims;
  for (const std::string& entry : entries_of(tables + "limits")) {
    // "<kind>: ceiling N, aim M"
    std::istringstream in(entry);
    std::string kind, word;
    int ceiling = -1, aim = -1;
    // The kind is all that stands before the colon, spaces included, and must equal what
    // fault_kind_name gives. In "ceiling 12, aim 3" the number stops at the comma, so the first
    // `word` after it takes "," and the next takes "aim". A line with nothing after its colon
    // leaves both numbers at -1, which no total can meet.
    std::getline(in, kind, ':');
    in >> word >> ceiling >> word >> word >> aim;
    ceilings[kind] = ceiling;
    aims[kind] = aim;
  }
  std::map<std::string, int> totals;
  for (int n = 1; n <= app::song_count; ++n) {
    for (const std::string& entry : entries_of(table_of(n))) {
      // Counts what the tables allow, not what was found; the song tests tie the two together. An
      // entry of no known kind is not counted here, as those tests report it.
      if (const auto kind = kind_of_entry(entry)) ++totals[std::string(fault_kind_name(*kind))];
    }
  }
  // The cast relies on the kinds being numbered from 0 to fault_kinds - 1 without gaps.
  for (int k = 0; k < fault_kinds; ++k) {
    const std::string kind(fault_kind_name(static_cast<FaultKind>(k)));
    // Must come before the lookups below, because operator[] would quietly insert a ceiling of 0
    // for a missing kind. For `totals` that same 0 is right: a kind that no table lists.
    ASSERT_TRUE(ceilings.contains(kind)) << tables << "limits gives no ceiling for " << kind;
    EXPECT_LE(totals[kind], ceilings[kind])
        << "the tables allow " << totals[kind] << " faults of kind \"" << kind
        << "\", more than the ceiling " << ceilings[kind] << " (the aim: " << aims[kind] << ")";
    EXPECT_GE(ceilings[kind], aims[kind]) << kind;
  }
}

// ---- The measures on small tunes with known faults
// -----------------------------------------------

TEST(SingingMeasure, WeighsEveryPlaceInTheBar) {
  struct Case {
    Metre metre;
    int pickup;
    int onset;
    Weight weight;
  };
  // A quarter note counts 16, so a bar is 64 in 4/4 and 48 in 3/4 and 6/8, and the place in the
  // bar is the onset less the pickup, wrapped round the bar. With a pickup of 8, onset 0 falls at
  // 56, an off-beat; with 16 it falls at 48, a beat. 3/4 has no mid-bar, so 32 is a plain beat
  // there, while in 6/8 each eighth, 8, is a beat and 24 is the mid-bar.
  const Case cases[] = {
      {Metre::four_four, 0, 0, Weight::downbeat},   {Metre::four_four, 0, 32, Weight::mid_bar},
      {Metre::four_four, 0, 16, Weight::beat},      {Metre::four_four, 0, 48, Weight::beat},
      {Metre::four_four, 0, 8, Weight::off_beat},   {Metre::four_four, 8, 8, Weight::downbeat},
      {Metre::four_four, 8, 0, Weight::off_beat},   {Metre::four_four, 16, 0, Weight::beat},
      {Metre::three_four, 0, 32, Weight::beat},     {Metre::three_four, 16, 64, Weight::downbeat},
      {Metre::three_four, 0, 40, Weight::off_beat}, {Metre::six_eight, 0, 24, Weight::mid_bar},
      {Metre::six_eight, 0, 8, Weight::beat},       {Metre::six_eight, 0, 4, Weight::off_beat},
      {Metre::six_eight, 24, 24, Weight::downbeat},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(weight_of(c.onset, c.metre, c.pickup), c.weight)
        << "onset " << c.onset << ", pickup " << c.pickup;
  }
}

TEST(SingingMeasure, ReadsEspeaksMarksAndLaysThemOnTheSungSyllables) {
  using enum Stress;
  // Each vowel gives one syllable: a leading ' makes it primary, a leading comma secondary, and no
  // mark weak. Consonants give nothing.
  EXPECT_EQ(stresses_of_phonemes("dZ 'i: z @ s"), (std::vector{primary, weak}));
  EXPECT_EQ(stresses_of_phonemes("p ,3: s I2 k j 'u: S @ n"),
            (std::vector{secondary, weak, primary, weak}));
  // "@L" counts as a vowel, so the word has two syllables.
  EXPECT_EQ(stresses_of_phonemes("t r 'V b @L"), (std::vector{primary, weak}));
  // "i@3" is one syllable, and a word without any mark stays weak.
  EXPECT_EQ(stresses_of_phonemes("w i@3 r-"), std::vector{weak});

  // Written by hand, so this test runs without espeak-ng.
  const Pronunciations dictionary = {{"every", {primary, weak}},
                                     {"heaven", {primary, weak}},
                                     {"everyone", {primary, weak, secondary}},
                                     {"the", {primary}},
                                     {"into", {primary, weak}},
                                     {"day", {primary}}};
  struct Case {
    std::string word;
    int sung;
    std::vector<Stress> expected;
  };
  // The music may give a word more or fewer notes than speech has syllables. Extra syllables are
  // weak and go in before the last, so "everyone" on four keeps its secondary at the end; with
  // fewer, "heaven" on one keeps its first. A word not in the dictionary is stressed on its first
  // syllable.
  const Case cases[] = {
      {"every", 3, {primary, weak, weak}},  // "ev-e-ry": the last of espeak's two on the last
      {"heaven", 1, {primary}},
      {"everyone", 4, {primary, weak, weak, secondary}},
      {"the", 1, {weak}},  // a function word, whatever espeak says of it alone
      {"into", 2, {primary, weak}},
      {"day", 1, {primary}},
      {"unknown", 2, {primary, weak}},
      {"amen", 2, {primary, secondary}},  // the table of the sung sense wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sung_stresses(99, c.word, c.sung, dictionary), c.expected) << c.word;
  }
  // Quotes and stops are taken off the ends and capitals lowered, but the apostrophe inside the
  // word stays.
  EXPECT_EQ(bare_word("'God's"), "god's");
  EXPECT_EQ(bare_word("kill.'"), "kill");
}

TEST(SingingMeasure, ThePronouncingDictionaryGivesTheStressesOfSpeech) {
  if (!espeak_installed()) GTEST_SKIP() << "espeak-ng is not installed (scripts/install-deps)";
  // Asks the real espeak-ng. "jesus", "into", "passing" and "day" must come out as they stand in
  // the hand-written dictionary of sung(), or the cases built on it no longer match speech.
  const auto dictionary = pronounce({"jesus", "evil", "into", "passing", "persecution", "day"});
  ASSERT_TRUE(dictionary.ok()) << dictionary.problem().message;
  using enum Stress;
  EXPECT_EQ(dictionary->at("jesus"), (std::vector{primary, weak}));
  EXPECT_EQ(dictionary->at("evil"), (std::vector{primary, weak}));
  EXPECT_EQ(dictionary->at("into"), (std::vector{primary, weak}));
  EXPECT_EQ(dictionary->at("passing"), (std::vector{primary, weak}));
  EXPECT_EQ(dictionary->at("persecution"), (std::vector{secondary, weak, primary, weak}));
  EXPECT_EQ(dictionary->at("day"), std::vector{primary});
}

// A song of one phrase with these words on this tune, its stresses from a small dictionary.
SungSong sung(std::string_view key, Metre metre, int pickup, std::string_view melody,
              std::string_view words) {
  // A SongRecord holds views and spans rather than text, so what it points at is kept in statics
  // that outlive the call. The melody and words themselves are still the caller's characters, here
  // string literals.
  static std::vector<std::vector<std::string_view>> kept_text;
  static std::vector<std::vector<app::catalogue::SungStanza>> kept_stanzas;
  static std::vector<SongRecord> kept;
  // With room for 64 set aside, the push_backs move nothing until that many songs are made, so
  // references into these vectors stay good. Raise the number if the tests come to build more.
  kept_text.reserve(64);
  kept_stanzas.reserve(64);
  kept.reserve(64);
  // The melody goes at index 0 and the words at index 1; the spans below rely on that order.
  kept_text.push_back({melody, words});
  const auto& text = kept_text.back();
  kept_stanzas.push_back({std::span(&text[1], 1)});
  kept.push_back({.lyrics = {},
                  .melody = std::span(&text[0], 1),
                  .key = key,
                  .metre = metre,
                  .pickup = pickup,
                  .sung = kept_stanzas.back()});
  auto song = sing(kept.back(), 99);
  if (!song) ADD_FAILURE() << song.problem().message;
  using enum Stress;
  // Keys are bare words, in lower case and without punctuation. "the" is missing and "a" is
  // primary, yet the cases below count both as weak, being function words.
  const Pronunciations dictionary = {
      {"all", {primary}},        {"day", {primary}},           {"long", {primary}},
      {"lord", {primary}},       {"jesus", {primary, weak}},   {"christ", {primary}},
      {"into", {primary, weak}}, {"passing", {primary, weak}}, {"mist", {primary}},
      {"lead", {primary}},       {"not", {primary}},           {"life", {primary}},
      {"a", {primary}}};
  stress(*song, dictionary);
  return *song;
}

TEST(SingingMeasure, FindsTrueMisStressesAndWeakDownbeats) {
  struct Case {
    std::string_view what;
    Metre metre;
    int pickup;
    std::string_view melody;
    std::string_view words;
    std::vector<std::string> expected;
  };
  // Onsets in the first case are 0, 24, 32, 56 and 64: "the" takes the mid-bar at 32 while "day"
  // falls off the beat at 56. The second moves them to 40 and 48, and nothing is found. In the
  // last, the pickup of 16 makes onset 16 the downbeat, so "a" is at fault in both ways.
  const Case cases[] = {
      {"\"the\" on beat 3, \"day\" an off-beat eighth",
       Metre::four_four,
       0,
       "T120O2G4.A8B4.A8G2.P4",
       "All all the day long",
       {"mis-stress: stanza 1, line 1, syllable 3 \"the\""}},
      {"the same words with the stresses on the beats",
       Metre::four_four,
       0,
       "T120O2G4A4.B8A4G2.P4",
       "All all the day long",
       {}},
      {"\"Je-SUS\": the weak syllable on the beat",
       Metre::four_four,
       0,
       "T120O2G4A4.B8A4G2.P4",
       "Lord, Lord Je -- sus Christ",
       {"mis-stress: stanza 1, line 1, syllable 4 \"sus\""}},
      {"\"in-TO\"",
       Metre::four_four,
       0,
       "T120O2G2A8B8A2",
       "Lead not in -- to",
       {"mis-stress: stanza 1, line 1, syllable 4 \"to\""}},
      {"\"pass-ing MIST\": the stress on an off-beat",
       Metre::three_four,
       0,
       "T120O2G4A4B8G4.",
       "Life pass -- ing mist",
       {"mis-stress: stanza 1, line 1, syllable 3 \"ing\""}},
      {"in 3/4 \"a\" on the long downbeat, above its stressed neighbours",
       Metre::three_four,
       16,
       "T120O2G4B2A4G2.",
       "Life, a long day",
       {"mis-stress: stanza 1, line 1, syllable 2 \"a\"",
        "weak downbeat: stanza 1, line 1, syllable 2 \"a\""}},
  };
  for (const Case& c : cases) {
    const SungSong song = sung("G major", c.metre, c.pickup, c.melody, c.words);
    std::vector<std::string> found;
    for (const Fault& fault : song_faults(song)) {
      if (stress_kind(fault.kind)) found.push_back(fault.entry);
    }
    // Compares whole lists, so an extra fault or a different order fails as well.
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

TEST(SingingMeasure, LinesEndOnStableDegreesOrAHalfCloseThatLeadsOn) {
  struct Case {
    std::string_view melody;
    std::string_view words;
    std::vector<std::string> expected;
  };
  // The slash parts the lines, three notes to each. The second line always ends on G, the tonic,
  // so only the end of the first is in question: B is degree 3, A is 2, C is 4, and G+ is not in G
  // major.
  const Case cases[] = {
      {"T120O2G4A4B2A4B4G2", "Lord, Lord, Lord, / Lord, Lord, Lord.", {}},
      // A half close on 2 after a comma leads on; at a full stop it leaves the line hanging.
      {"T120O2G4B4A2A4B4G2", "Lord, Lord, Lord, / Lord, Lord, Lord.", {}},
      {"T120O2G4B4A2A4B4G2",
       "Lord, Lord, Lord. / Lord, Lord, Lord.",
       {"line end: stanza 1, line 1 \"Lord.\" on degree 2"}},
      {"T120O2G4B4O3C2O2A4B4G2",
       "Lord, Lord, Lord, / Lord, Lord, Lord.",
       {"line end: stanza 1, line 1 \"Lord,\" on degree 4"}},
      {"T120O2G4B4G+2A4B4G2",
       "Lord, Lord, Lord, / Lord, Lord, Lord.",
       {"line end: stanza 1, line 1 \"Lord,\" outside the key"}},
  };
  for (const Case& c : cases) {
    const SungSong song = sung("G major", Metre::four_four, 0, c.melody, c.words);
    std::vector<std::string> found;
    for (const Fault& fault : song_faults(song)) {
      if (fault.kind == FaultKind::line_end) found.push_back(fault.entry);
    }
    EXPECT_EQ(found, c.expected) << c.melody << " " << c.words;
  }
  // Degrees in minor: the raised seventh is the seventh.
  const SungSong minor =
      sung("E minor", Metre::four_four, 0, "T120O2E4G4D+2E1", "Lord, Lord, Lord, Lord.");
  // A pitch is twelve times the octave plus the semitones above C, so O2 D+ is 2 * 12 + 3 = 27.
  EXPECT_EQ(degree_of(minor, 2 * 12 + 3), 7);
  EXPECT_EQ(degree_of(minor, 2 * 12 + 7), 3);
  const SungSong flat =
      sung("B flat major", Metre::four_four, 0, "T120O2A+4D4F4A+1", "Lord, Lord, Lord, Lord.");
  // The tune spells B flat as A+ and E flat as D+. Both still get their degree in the key, since
  // the degree goes by pitch and not by spelling.
  EXPECT_EQ(degree_of(flat, 2 * 12 + 10), 1);
  EXPECT_EQ(degree_of(flat, 2 * 12 + 3), 4);
}

TEST(SingingMeasure, FindsWhatTunesShare) {
  // Song 99 in G; the same tune a fifth higher, then one with a rhythm of its own, then two more
  // of one range.
  const SungSong g =
      sung("G major", Metre::four_four, 0, "T120O2D4G4A4B4O3C4D4O2B2", "a a a a a a a");
  const SungSong d =
      sung("D major", Metre::four_four, 0, "T120O2A4O3D4E4F+4G4A4F+2", "a a a a a a a");
  const SungSong other =
      sung("D major", Metre::four_four, 0, "T120O2A8O3D8E4F+4G4A2F+4", "a a a a a a a");
  std::vector<SungSong> songs{g, d, other};
  // sung() numbers every song 99, so they need numbers of their own before they can be told apart.
  for (int n = 0; n < 3; ++n) songs[n].number = n + 1;
  const std::vector<SharedRun> runs = shared_runs(songs);
  // All three tunes move by the same steps, +5 +2 +2 +1 +2 -3. The third has other note lengths,
  // which leaves it only short stretches in common, so a shared run depends on rhythm as well as
  // on intervals.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_song, 1);
  EXPECT_EQ(runs[0].second_song, 2);
  // Counted in notes: seven notes make six intervals.
  EXPECT_EQ(runs[0].length, 7);
  std::vector<std::string> of_first;
  for (const Fault& fault : catalogue_faults(songs)) {
    if (fault.song == 1) of_first.push_back(fault.entry);
  }
  // Song 3 appears among the openings though not among the runs, because an opening is compared by
  // its intervals alone. The rising fourth is D to G.
  EXPECT_EQ(of_first,
            (std::vector<std::string>{"opens with the rising fourth from degree 5 to the tonic",
                                      "shares a run of six notes or more with song 2",
                                      "opens with the first four intervals of song 2",
                                      "opens with the first four intervals of song 3"}));
  // Seven songs of one range are one too many.
  std::vector<SungSong> alike(7, other);
  for (int n = 0; n < 7; ++n) alike[n].number = n + 1;
  int range_faults = 0;
  for (const Fault& fault : catalogue_faults(alike)) {
    // The copies share their runs and openings too, so only the range faults are counted.
    if (fault.kind == FaultKind::shared_range) ++range_faults;
  }
  // Each of the seven is faulted, not just the one that goes over the limit.
  EXPECT_EQ(range_faults, 7);
  // Six songs remain, the most that may share a range.
  alike.pop_back();
  for (const Fault& fault : catalogue_faults(alike)) {
    EXPECT_NE(fault.kind, FaultKind::shared_range) << fault.detail;
  }
}

}  // namespace
}  // namespace velloran::singing
