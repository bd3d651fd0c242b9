// The command line's reading commands, run as the real program: help, version, the usage
// errors, the song table and one song as text and as JSON.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/sung_words.h"
#include "app/song_drawing.h"
#include "cli/notation/song_files.h"
#include "cli/song_setting.h"
#include "cli/song_text.h"
#include "cli_json_reader.h"
#include "cli_run.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "platform/sim/simulated_pc.h"

namespace velloran::testing {
namespace {

// Runs the velloran program with a list of words and checks its exit status, standard output and
// standard error, mostly against text rebuilt from the song catalogue. For list and show the
// expected values come from the same song records by another path: ticks_from_start adds up the
// interpreted melody, and stanzas_on_screen draws the song on a simulated PC and reads the rows
// back. JSON output is parsed with JsonReader and compared value by value, so its layout is free
// to change. A few tests at the end call the cli functions directly, without starting the program.
// lines_of splits captured output at newlines, and a final newline adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- Help, version and wrong command lines -----------------------------------------------------

TEST(CliInfo, HelpAndVersionGoToStandardOutputWithStatus0) {
  // The first element spells out its type because the type of the whole braced list is deduced
  // from it; the shorter ones then convert to it.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--mute", "--help"}, {"show", "--help"}}) {
    const RunResult r = run_velloran(words);
    SCOPED_TRACE(words.back());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    EXPECT_TRUE(r.out.starts_with("Usage: velloran"));
    // The limit is counted in bytes, and 79 leaves the last column of an 80-column terminal free.
    for (const std::string& line : lines_of(r.out)) EXPECT_LE(line.size(), 79u) << line;
    for (const char* command : {"list", "show N", "play N", "export N FILE.wav", "--all DIR",
                                "--string MUSIC", "--rate HZ", "--mute", "--window"})
      EXPECT_NE(r.out.find(command), std::string::npos) << command;
  }
  const RunResult version = run_velloran({"--version"});
  EXPECT_EQ(version.status, 0);
  // VELLORAN_VERSION is a string literal that joins its neighbours at compile time, so the output
  // has to be this one line and nothing more.
  EXPECT_EQ(version.out, "velloran " VELLORAN_VERSION "\n");
  EXPECT_TRUE(version.err.empty());
}

// One row of the two tables of refused command lines below. The message has no newline: the first
// test compares it with a split line, the second adds the newline itself.
struct WrongLine {
  std::vector<std::string> words;
  std::string message;  // the first line on standard error
};

// The message names the option without its value, so --bogus=1 is reported as '--bogus', and a
// shortened option by its full name, so --js=yes is reported as '--json'. A song number with a
// dash, as in show -5, counts as an unknown option.
TEST(CliInfo, CommandLinesOfAWrongFormGiveAShortUsageOnStandardErrorAndStatus2) {
  const WrongLine cases[] = {
      {{"--bogus"}, "velloran: unknown option '--bogus'"},
      {{"--bogus=1"}, "velloran: unknown option '--bogus'"},
      {{"-x"}, "velloran: unknown option '-x'"},
      {{"sing"}, "velloran: unknown command 'sing'"},
      {{"list", "extra"}, "velloran: list takes no arguments"},
      {{"list", "--mute"}, "velloran: option '--mute' goes with play, export or no command"},
      {{"--json"}, "velloran: option '--json' goes with list and show"},
      {{"show", "5", "--rate", "8000"}, "velloran: option '--rate' goes with export"},
      {{"show"}, "velloran: show needs one song number"},
      {{"show", "1", "2"}, "velloran: show needs one song number"},
      {{"show", "-5"}, "velloran: unknown option '-5'"},
      {{"show", "5", "--json=yes"}, "velloran: option '--json' takes no value"},
      {{"show", "5", "--js=yes"}, "velloran: option '--json' takes no value"},
      {{"play"}, "velloran: play needs song numbers or --string MUSIC"},
      {{"play", "--string"}, "velloran: option '--string' needs a value"},
      {{"play", "--str"}, "velloran: option '--string' needs a value"},
      {{"export", "5"}, "velloran: export needs a song number and a file name"},
      {{"export", "--all"}, "velloran: export --all needs one folder"},
      {{"export", "--all", "d", "--string", "C", "f"},
       "velloran: --all and --string do not go together"},
      {{"export", "--string", "C", "--string", "D", "f"}, "velloran: export takes one --string"},
      {{"export", "--rate"}, "velloran: option '--rate' needs a value"},
      {{"--window", "list"}, "velloran: --window is for the interactive program only"},
      {{"list", "--window"}, "velloran: --window is for the interactive program only"},
  };
  for (const WrongLine& c : cases) {
    const RunResult r = run_velloran(c.words);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    const std::vector<std::string> lines = lines_of(r.err);
    // The three lines needed are the message, the usage and the pointer to the help. This has to
    // stop the test, since front(), back() and lines[1] below would otherwise read lines that are
    // not there.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), c.message);
    EXPECT_TRUE(lines[1].starts_with("Usage: velloran"));
    EXPECT_EQ(lines.back(), "Try 'velloran --help' for more information.");
    // Together with the check for three lines this allows 3 to 8, which keeps the full help text
    // out of an error.
    EXPECT_LE(lines.size(), 8u);  // short
  }
}

// These command lines have the right form but hold a value out of range or not a number. The
// status is still 2, but the whole of standard error is compared, so a usage text between the
// message and the pointer would fail.
TEST(CliInfo, AValueThatCannotBeUsedIsOneLineAndAPointerToTheHelp) {
  // The range 1 to 27 is written out in these messages, so a change in the number of songs has to
  // be made here too. The list of formats comes from format_names() and follows by itself. In the
  // row with 3 and x, one bad number refuses the whole command although the first is good.
  const WrongLine cases[] = {
      {{"show", "0"}, "velloran: no song '0': the songs are numbered 1 to 27"},
      {{"show", "28"}, "velloran: no song '28': the songs are numbered 1 to 27"},
      {{"show", "5x"}, "velloran: no song '5x': the songs are numbered 1 to 27"},
      {{"show", ""}, "velloran: no song '': the songs are numbered 1 to 27"},
      {{"play", "3", "x"}, "velloran: no song 'x': the songs are numbered 1 to 27"},
      {{"export", "--rate", "7999", "5", "f.wav"},
       "velloran: rate '7999' is not a whole number from 8000 to 192000"},
      {{"export", "--rate=44.1k", "5", "f.wav"},
       "velloran: rate '44.1k' is not a whole number from 8000 to 192000"},
      {{"export", "--bits", "8", "5", "f.wav"}, "velloran: bits '8' is not 16, 24 or 32f"},
      {{"export", "--bits=32", "5", "f.wav"}, "velloran: bits '32' is not 16, 24 or 32f"},
      // An empty value is a value, not the default.
      {{"export", "--rate", "", "5", "f.wav"},
       "velloran: rate '' is not a whole number from 8000 to 192000"},
      {{"export", "--bits=", "5", "f.wav"}, "velloran: bits '' is not 16, 24 or 32f"},
      {{"export", "--format", "", "5", "f"},
       "velloran: format '' is not " + std::string(cli::notation::format_names())},
  };
  for (const WrongLine& c : cases) {
    const RunResult r = run_velloran(c.words);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, c.message + "\nTry 'velloran --help' for more information.\n");
  }
}

// What the user typed comes back in the message with its control bytes written as escapes: 0x1b is
// 27, or 33 in octal, and shows as \033, while 0x7f shows as \177. Tab, newline and bell have
// their short forms \t, \n and \a.
TEST(CliInfo, ControlBytesOfTheUserNeverReachTheTerminalAsThemselves) {
  const struct {
    // Some words in the table are split into two literals because a hex escape takes in every hex
    // digit that follows it: without the split, \x9b and the 2 after it, or \x1b and the c after
    // it, would be read as one number.
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"show", "\x1b[2J\x1b]0;pwned\a"},
       "velloran: no song '\\033[2J\\033]0;pwned\\a': the songs are numbered 1 to 27\n"},
      {{"\x1b[31mred"}, "velloran: unknown command '\\033[31mred'\n"},
      {{"--\x7f\t"}, "velloran: unknown option '--\\177\\t'\n"},
      // C1 controls in UTF-8, a lone byte that is not UTF-8, and UTF-8 that stays as it is.
      {{"play",
        "\xc2\x9b"
        "2J"},
       "velloran: no song '\\x9b2J': the songs are numbered 1 to 27\n"},
      {{"play",
        "\x9b"
        "2J"},
       "velloran: no song '\\x9b2J': the songs are numbered 1 to 27\n"},
      {{"play", "caf\xc3\xa9\n"},
       "velloran: no song 'caf\xc3\xa9\\n': the songs are numbered 1 to 27\n"},
      {{"export", "--rate",
        "\x1b"
        "c",
        "5", "f"},
       "velloran: rate '\\033c' is not a whole number from 8000 to 192000\n"},
      {{"export", "--string", "C", "/no-such-folder/\x1b[5m.wav"},
       "velloran: cannot write '/no-such-folder/\\033[5m.wav': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_velloran(c.words);
    SCOPED_TRACE(c.message);
    // Only failure is asked for, since the table mixes wrong command lines with a file that cannot
    // be opened.
    EXPECT_NE(r.status, 0);
    // The + 1 keeps the newline in the comparison. If standard error held no newline, npos + 1
    // wraps to 0, the substring is empty and the comparison fails, as it should.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message);
    for (char ch : r.err) {
      // Plain char may be signed, and then the bytes of a UTF-8 letter would be negative and fail
      // the test against 0x20. As unsigned values they are 0x80 or more and pass.
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << int(byte);
    }
  }
}

// The output of one spelling is the standard for the others: the option before the command, after
// the number, or cut down to --js and --j.
TEST(CliInfo, OptionsStandAnywhereAndLongOnesMayBeShortened) {
  const std::string show = run_velloran({"show", "--json", "5"}).out;
  // Without this, a program that printed nothing for every spelling would pass, since empty output
  // equals empty output.
  ASSERT_FALSE(show.empty());
  for (const std::vector<std::string>& words : {std::vector<std::string>{"show", "5", "--json"},
                                                {"--json", "show", "5"},
                                                {"show", "--js", "5"},
                                                {"show", "5", "--j"}}) {
    const RunResult r = run_velloran(words);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, show);
  }
  // "--" ends the options: what follows is an operand even with a dash.
  const RunResult r = run_velloran({"show", "--", "-5"});
  // The complaint is now about the song number and not about an unknown option, which is what the
  // same -5 gives without the two dashes.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(lines_of(r.err).front(), "velloran: no song '-5': the songs are numbered 1 to 27");
}

// On Linux, /dev/full accepts an open but fails every write with "No space left on device". With
// it as descriptor 1 the program has to notice the failed write and report it, here with status 1,
// not the 2 of a wrong command line.
TEST(CliInfo, OutputThatCannotBeWrittenIsAFailure) {
  const RunResult r = run_velloran({"list"}, [] {
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, 1);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: cannot write the output: No space left on device\n");
}

// The page is searched as roff source, where the dash of an option is written \- and so appears as
// \\- in these C++ strings. A new option has to be added to this list by hand to be checked.
TEST(CliInfo, TheManualPageNamesEveryCommandAndOption) {
  std::ifstream in(std::string(VELLORAN_SOURCE_DIR) + "/docs/velloran.1");
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A page that could not be opened reads as an empty string and stops here, before the searches
  // report every word as missing.
  ASSERT_TRUE(page.starts_with(".TH VELLORAN 1 "));
  EXPECT_NE(page.find("\"velloran " VELLORAN_VERSION "\""), std::string::npos);
  for (const char* word : {".B list",
                           ".BI show",
                           ".BI play",
                           ".BI export",
                           "\\-\\-json",
                           "\\-\\-string",
                           "\\-\\-rate",
                           "\\-\\-all",
                           "\\-\\-mute",
                           "\\-\\-window",
                           "\\-\\-help",
                           "\\-\\-version",
                           "\\-\\-bits",
                           "\\-\\-transpose",
                           "\\-\\-key",
                           "\\-\\-capo",
                           "\\-\\-diagrams",
                           "\\-\\-accompaniment",
                           "\\-\\-speaker\\-pitch",
                           ".SH FOR THOSE WHO LEAD THE SINGING",
                           ".SH EXIT STATUS"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

// --- list ----------------------------------------------------------------------------------------

std::uint64_t ticks_from_start(const app::SongRecord& song) {
  // One state serves all the phrases, so an octave, tempo or length set in one phrase still holds
  // in the next. A fresh state for each phrase would give wrong lengths.
  music::MusicState state;
  std::uint64_t ticks = 0;
  for (std::string_view phrase : song.melody)
    for (const music::NoteEntry& note : music::interpret_music(phrase, state).notes)
      ticks += note.sounding_ticks + note.silent_ticks;
  return ticks;
}

// The columns are located from the heading, and each row is then read at those same positions, so
// a row that is out of line fails even if its words are right.
TEST(CliList, EverySongInAlignedColumnsWithItsLength) {
  const RunResult r = run_velloran({"list"});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty());
  const std::vector<std::string> lines = lines_of(r.out);
  // One heading and one row per song. This makes lines[n] the row of song n and keeps the indexing
  // below within bounds.
  ASSERT_EQ(lines.size(), 1u + app::song_count);
  const std::string& heading = lines[0];
  const std::size_t title_at = heading.find("Title");
  const std::size_t reference_at = heading.find("Reference");
  ASSERT_NE(title_at, std::string::npos);
  ASSERT_NE(reference_at, std::string::npos);
  ASSERT_TRUE(heading.ends_with("Length"));
  for (int n = 1; n <= app::song_count; ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n)];
    const app::SongRecord& song = app::song_record(n);
    SCOPED_TRACE(line);
    EXPECT_EQ(line.size(), heading.size());  // ASCII titles: bytes are columns
    // stoi skips the spaces that pad a number and stops at the first character after its digits.
    EXPECT_EQ(std::stoi(line.substr(0, title_at)), n);
    EXPECT_EQ(line.substr(title_at, song.menu_title.size()), song.menu_title);
    // A song without a reference compares two empty strings here, so its blank column is checked
    // only through the length of the row.
    EXPECT_EQ(line.substr(reference_at, song.reference.size()), song.reference);
    // m:ss from the player ticks of the melody played from the start settings.
    const double seconds = static_cast<double>(ticks_from_start(song)) * 2048 / 1193180;
    // The rounding comes before the split into minutes and seconds: 35000 ticks are about 60.07
    // seconds and give 1:00, and 59.6 seconds become 60 and also give 1:00, where rounding the
    // seconds part alone would give 0:60.
    const long whole = std::lround(seconds);
    char length[48];
    std::snprintf(length, sizeof length, "%ld:%02ld", whole / 60, whole % 60);
    // The space in front stops a short length from matching the tail of a longer one, as 1:05
    // would match the end of 11:05.
    EXPECT_TRUE(line.ends_with(std::string(" ") + length)) << length;
  }
}

// The JSON is checked against the catalogue and also against the plain table, so that the two
// forms of list cannot disagree about a length.
TEST(CliList, JsonHasEverySongWithItsLength) {
  const RunResult table = run_velloran({"list"});
  const RunResult r = run_velloran({"list", "--json"});
  ASSERT_EQ(r.status, 0);
  const std::optional<JsonValue> json = JsonReader::read(r.out);
  ASSERT_TRUE(json.has_value()) << r.out;
  const JsonValue::Array& songs = json->array();
  ASSERT_EQ(songs.size(), static_cast<std::size_t>(app::song_count));
  // Row 0 is the heading, so song n is rows[n] in the table but songs[n - 1] in the JSON array.
  const std::vector<std::string> rows = lines_of(table.out);
  for (int n = 1; n <= app::song_count; ++n) {
    const JsonValue::Object& object = songs[static_cast<std::size_t>(n - 1)].object();
    const app::SongRecord& song = app::song_record(n);
    EXPECT_EQ(object.at("number").number(), n);
    EXPECT_EQ(object.at("menu_title").string(), song.menu_title);
    EXPECT_EQ(object.at("title").string(), song.title);
    EXPECT_EQ(object.at("reference").string(), song.reference);
    const double seconds = static_cast<double>(ticks_from_start(song)) * 2048 / 1193180;
    // The tolerance of half a thousandth lets the output round the seconds to three decimals.
    EXPECT_NEAR(object.at("seconds").number(), seconds, 0.0005);
    // The same length as the table's.
    EXPECT_TRUE(rows[static_cast<std::size_t>(n)].ends_with(" " + object.at("length").string()));
  }
}

// --- show ----------------------------------------------------------------------------------------

// The lyric lines of a song as its screen groups them, read off the screen itself: a line sits on
// the row where the screen shows it, and a row between two lines starts a new group.
std::vector<std::vector<std::string>> stanzas_on_screen(const app::SongRecord& song) {
  // The song is drawn first and its text looked for afterwards. The one simulated machine stands
  // in for all five devices the console is given, so what the drawing puts on the screen can be
  // read back from the same object.
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  app::draw_song_screen(song);
  std::vector<std::vector<std::string>> stanzas;
  int last_row = -1;
  int from_row = 1;
  for (std::string_view line : song.lyrics) {
    int row = from_row;
    // The search starts below the row of the line before, so a line that is sung twice is found at
    // its second place and not again at its first. A line that is not found leaves row one past
    // the screen, which the check after the loop reports.
    while (row <= platform::screen_rows &&
           pc.row_text(row).find(std::string(line)) == std::string::npos)
      ++row;
    EXPECT_LE(row, platform::screen_rows) << "song " << song.number << ": " << line;
    // Lines on rows 4, 5 and 7 give two groups: 5 follows 4 and joins it, while 7 is not 5 + 1 and
    // starts a new one.
    if (stanzas.empty() || row != last_row + 1) stanzas.emplace_back();
    stanzas.back().emplace_back(line);
    last_row = row;
    from_row = row + 1;
  }
  return stanzas;
}

// The whole output is built up in the order it is printed and compared as one string, so an extra
// blank line or a missing part fails as surely as a wrong word.
TEST(CliShow, TitleReferenceWordsInTheScreensGroupsThePhrasesThenTheSetting) {
  for (int n : {5, 8, 19}) {  // with a reference, without, a custom screen
    const app::SongRecord& song = app::song_record(n);
    const RunResult r = run_velloran({"show", std::to_string(n)});
    ASSERT_EQ(r.status, 0);
    std::string expected = std::string(song.title) + "\n";
    // A song without a reference has no line for it, not an empty one.
    if (!song.reference.empty()) expected += std::string(song.reference) + "\n";
    for (const auto& stanza : stanzas_on_screen(song)) {
      expected += "\n";
      for (const std::string& line : stanza) expected += line + "\n";
    }
    expected += "\nMelody:\n";
    for (std::string_view phrase : song.melody) expected += "  " + std::string(phrase) + "\n";
    // Then the words under their notes, in the 80 columns of output that is not a terminal.
    expected += cli::song_setting_text(song, 80);
    EXPECT_EQ(r.out, expected);
  }
  // A leading zero does not change the number, nor turn it into another base.
  EXPECT_EQ(run_velloran({"show", "05"}).out, run_velloran({"show", "5"}).out);
  // Song 5's screen leaves a row between its two verses.
  EXPECT_NE(run_velloran({"show", "5"}).out.find("you;\n\nAnd never"), std::string::npos);
}

// Reads an array whose items are all strings, in order; it serves lyrics, melody, sung phrases and
// stanza groups alike.
std::vector<std::string> strings_of(const JsonValue& value) {
  std::vector<std::string> items;
  for (const JsonValue& item : value.array()) items.push_back(item.string());
  return items;
}

// Each value is compared with the catalogue, or with what the catalogue's own readers make of it,
// for all songs and not a sample.
TEST(CliShow, JsonOfEverySongReadsBackAsTheCatalogue) {
  for (int n = 1; n <= app::song_count; ++n) {
    const app::SongRecord& song = app::song_record(n);
    SCOPED_TRACE(n);
    const RunResult r = run_velloran({"show", "--json", std::to_string(n)});
    ASSERT_EQ(r.status, 0);
    const std::optional<JsonValue> json = JsonReader::read(r.out);
    ASSERT_TRUE(json.has_value()) << r.out;
    const JsonValue::Object& object = json->object();
    // The ten members are key, number, menu_title, title, reference, lyrics, melody, sung, stanzas
    // and chords, all of them read below. A new member fails here until the count is raised, a
    // reminder to check its value as well.
    EXPECT_EQ(object.size(), 10u);
    EXPECT_EQ(object.at("key").string(), song.key);
    EXPECT_EQ(object.at("number").number(), n);
    EXPECT_EQ(object.at("menu_title").string(), song.menu_title);
    EXPECT_EQ(object.at("title").string(), song.title);
    EXPECT_EQ(object.at("reference").string(), song.reference);
    EXPECT_EQ(strings_of(object.at("lyrics")),
              std::vector<std::string>(song.lyrics.begin(), song.lyrics.end()));
    EXPECT_EQ(strings_of(object.at("melody")),
              std::vector<std::string>(song.melody.begin(), song.melody.end()));
    // The words as sung: stanza by stanza, phrase by phrase, one syllable or hold per note.
    const auto setting = app::catalogue::read_sung_words(app::song_record(n).sung);
    // The setting is dereferenced below, so a failure to read it has to end the test here.
    ASSERT_TRUE(setting.ok());
    const JsonValue::Array& stanzas = object.at("sung").array();
    ASSERT_EQ(stanzas.size(), setting->size());
    for (std::size_t s = 0; s < stanzas.size(); ++s) {
      const JsonValue::Array& phrases = stanzas[s].array();
      ASSERT_EQ(phrases.size(), (*setting)[s].size());
      for (std::size_t p = 0; p < phrases.size(); ++p) {
        std::vector<std::string> expected;
        for (const auto& syllable : (*setting)[s][p]) {
          expected.push_back(app::catalogue::underlay_of(syllable));
        }
        EXPECT_EQ(strings_of(phrases[p]), expected) << "stanza " << s + 1 << ", phrase " << p + 1;
      }
    }
    std::vector<std::vector<std::string>> groups;
    for (const JsonValue& group : object.at("stanzas").array()) groups.push_back(strings_of(group));
    // The groups in the JSON have to break where the drawn screen leaves a row between lines, the
    // same rule the plain text of show is held to.
    EXPECT_EQ(groups, stanzas_on_screen(song));
    // The chords: the same for every stanza, each with its onset in the phrase.
    const auto chords = app::catalogue::song_chords(song);
    ASSERT_TRUE(chords.ok());
    const JsonValue::Array& chord_stanzas = object.at("chords").array();
    if (chords->empty()) {
      EXPECT_TRUE(chord_stanzas.empty());
      continue;
    }
    // Chords belong to the tune, so a song with chords but no set words still lists them once: 0
    // stanzas give 1 entry, 2 stanzas give 2.
    ASSERT_EQ(chord_stanzas.size(), std::max<std::size_t>(setting->size(), 1));
    for (const JsonValue& stanza : chord_stanzas) {
      const JsonValue::Array& phrases = stanza.array();
      ASSERT_EQ(phrases.size(), chords->size());
      for (std::size_t p = 0; p < phrases.size(); ++p) {
        // Every stanza is held against the same list of chords. The sizes have to agree before the
        // loop below may index both sides with c.
        ASSERT_EQ(phrases[p].array().size(), (*chords)[p].size()) << "phrase " << p + 1;
        for (std::size_t c = 0; c < (*chords)[p].size(); ++c) {
          const JsonValue::Object& chord = phrases[p].array()[c].object();
          EXPECT_EQ(chord.at("chord").string(), app::catalogue::symbol_of((*chords)[p][c].chord));
          EXPECT_EQ(chord.at("onset").number(), (*chords)[p][c].onset);
        }
      }
    }
  }
}

// Bytes from 0x80 up are taken as code page 437 and come out as UTF-8, so 0x82 reads back as é.
// The case with a zero byte passes its length, 7, because a string built from the bare literal
// would end at that byte.
TEST(CliShow, JsonStringsEscapeWhatJsonRequiresAndCarryCodePage437AsUtf8) {
  const struct {
    std::string text;
    std::string read_back;
  } cases[] = {
      {"plain", "plain"},
      {"say \"amen\"", "say \"amen\""},
      {"back\\slash", "back\\slash"},
      {"line\nfeed\ttab\rreturn", "line\nfeed\ttab\rreturn"},
      {std::string("\x1f \x00 end", 7), std::string("\x1f \x00 end", 7)},
      {"caf\x82", "caf\u00e9"},
      {"\xe3\xfd", "\u03c0\u00b2"},
  };
  for (const auto& c : cases) {
    const std::string json = cli::json_string(c.text);
    SCOPED_TRACE(json);
    // JSON allows no raw control character inside a string, so every byte under 0x20 has to have
    // been escaped.
    for (char ch : json) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
    const std::optional<JsonValue> back = JsonReader::read(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->string(), c.read_back);
  }
}

// --- File names ----------------------------------------------------------------------------------

TEST(CliNames, EachSongsFileNameIsItsNumberAndMenuTitleInLowerCaseWords) {
  // The number has two digits with a leading zero, so that files sorted by name stand in song
  // order.
  EXPECT_EQ(cli::song_file_name(app::song_record(5)), "05-freedom.wav");
  EXPECT_EQ(cli::song_file_name(app::song_record(3)), "03-dont-be-afraid.wav");
  EXPECT_EQ(cli::song_file_name(app::song_record(14)), "14-peace-love-grace.wav");
  EXPECT_EQ(cli::song_file_name(app::song_record(21)), "21-the-lord-has-won.wav");
  // The same names the songs' own source files carry.
  for (const app::SongRecord& song : app::song_catalogue()) {
    std::string stem = cli::song_file_name(song);
    // Takes off the four characters of .wav: 05-freedom.wav becomes 05-freedom.
    stem.resize(stem.size() - 4);
    // This ties the menu title to the source tree: changing a title so that its file name changes
    // means renaming the song's .cpp file too. The sources have to be present where the test runs.
    EXPECT_TRUE(std::filesystem::exists(std::string(VELLORAN_SOURCE_DIR) +
                                        "/src/app/catalogue/songs/" + stem + ".cpp"))
        << stem;
  }
}

}  // namespace
}  // namespace velloran::testing
