// The songbook's formats on the command line, run as the real program: a song exported as MIDI,
// MusicXML or LilyPond by the file's name or --format, the whole collection in one format, the
// printed book, and the refusals (a music string as notation, an unknown format, no LilyPond).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/song_files.h"
#include "cli_run.h"
#include "tool_run.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;
using cli::notation::SongFormat;

// A folder of its own for each test, removed with all it holds when the test leaves its scope,
// also when a failed ASSERT returns early.
struct Scratch {
  std::string path;
  Scratch() {
    path = (fs::temp_directory_path() / "velloran-cli-book-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so afterwards `path` is the real
    // folder.
    if (::mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~Scratch() { fs::remove_all(path); }
  // Gives a plain string, ready to be an argument of run_velloran; `name` may itself hold a slash,
  // as "midi/05-freedom.mid" does.
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// A file that cannot be opened reads as empty, so a missing export shows up as a difference from
// the expected bytes.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls the notation code directly, so the tests compare what the program delivered with that
// code's result; they do not judge the notation itself.
std::string expected_bytes(int song, SongFormat format) {
  const auto bytes = cli::notation::notation_file(app::song_record(song), format);
  EXPECT_TRUE(bytes.ok());
  return {bytes->begin(), bytes->end()};
}

TEST(CliSongbook, ASongExportsInTheFormatItsNameOrFormatAsksFor) {
  const Scratch scratch;
  const struct {
    std::vector<std::string> words;
    std::string file;
    int song;
    SongFormat format;
  } cases[] = {
      {{"export", "5", scratch / "freedom.mid"}, "freedom.mid", 5, SongFormat::midi},
      {{"export", "5", scratch / "freedom.MusicXML"}, "freedom.MusicXML", 5, SongFormat::musicxml},
      {{"export", "5", scratch / "freedom.ly"}, "freedom.ly", 5, SongFormat::lilypond},
      {{"export", "5", scratch / "freedom.kar"}, "freedom.kar", 5, SongFormat::karaoke},
      {{"export", "--format", "mid", "12", scratch / "song"}, "song", 12, SongFormat::midi},
      {{"export", "12", scratch / "song.xml", "--format=ly"}, "song.xml", 12, SongFormat::lilypond},
      {{"export", "5", scratch / "freedom.cho"}, "freedom.cho", 5, SongFormat::chordpro},
      {{"export", "5", scratch / "freedom.ChordPro"}, "freedom.ChordPro", 5, SongFormat::chordpro},
      {{"export", "5", scratch / "freedom.chopro"}, "freedom.chopro", 5, SongFormat::chordpro},
      // .xml is MusicXML unless --format asks for OpenLyrics, which adds it to a bare name.
      {{"export", "5", scratch / "freedom.xml"}, "freedom.xml", 5, SongFormat::musicxml},
      {{"export", "5", scratch / "lyrics.xml", "--format", "openlyrics"},
       "lyrics.xml",
       5,
       SongFormat::openlyrics},
      {{"export", "5", scratch / "lyrics", "--format", "openlyrics"},
       "lyrics.xml",
       5,
       SongFormat::openlyrics},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult r = run_velloran(c.words);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(file_text(scratch / c.file), expected_bytes(c.song, c.format));
  }
  // Standard output takes one too, when it is not a terminal.
  const RunResult piped = run_velloran({"export", "--format", "musicxml", "5", "-"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, expected_bytes(5, SongFormat::musicxml));
}

TEST(CliSongbook, TheWholeCollectionInOneFormat) {
  const Scratch scratch;
  const RunResult r = run_velloran({"export", "--all", scratch / "midi", "--format", "mid"});
  // Must stop the test on failure: the folder is not made here, and directory_iterator throws if
  // it does not exist.
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(scratch / "midi"))
    names.push_back(entry.path().filename());
  // A directory is listed in no fixed order. The numbers are padded to two digits, so sorting by
  // name gives the order of the songs and names[4] is song 5.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), static_cast<std::size_t>(app::song_count));
  EXPECT_EQ(names.front(), "01-chosen-people.mid");
  EXPECT_EQ(names[4], "05-freedom.mid");
  EXPECT_EQ(file_text(scratch / "midi/05-freedom.mid"), expected_bytes(5, SongFormat::midi));
}

TEST(CliSongbook, WhatCannotBeWrittenIsRefused) {
  const Scratch scratch;
  const struct {
    std::vector<std::string> words;
    int status;
    std::string first_line;
  } cases[] = {
      {{"export", "--string", "CDE", scratch / "x.mid"},
       2,
       "velloran: a music string is exported as WAV only"},
      {{"export", "--format", "pdf", "5", scratch / "x"},
       2,
       "velloran: format 'pdf' is not wav, mid, kar, musicxml, ly, cho or openlyrics"},
      {{"songbook"}, 2, "velloran: songbook needs a file name"},
      {{"songbook", scratch / "x.pdf", "28"},
       2,
       "velloran: no song '28': the songs are numbered 1 to 27"},
      {{"songbook", "--rate", "8000", scratch / "x.pdf"},
       2,
       "velloran: option '--rate' goes with export"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_velloran(c.words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
  }
  EXPECT_TRUE(fs::is_empty(scratch.path));
}

TEST(CliSongbook, WithoutLilyPondTheBookSaysWhatToInstall) {
  const Scratch scratch;
  // As the whole PATH, this empty folder hides a LilyPond that is installed. The program itself
  // still starts, because execv does not search PATH, and the change is made in the child only.
  const std::string empty = scratch / "bin";
  fs::create_directory(empty);
  const RunResult r =
      run_velloran({"songbook", scratch / "book.pdf"}, [&] { ::setenv("PATH", empty.c_str(), 1); });
  // Status 1, where the refused command lines in the test above end with 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "velloran: the songbook is engraved by LilyPond: install the Debian package "
            "lilypond\n");
  EXPECT_FALSE(fs::exists(scratch / "book.pdf"));
}

// A stand-in engraver that ends the program with SIGTERM while it works: the program ends with
// 128 + 15, leaving neither the book's temporary file nor the engraver's folder behind.
TEST(CliSongbook, AnEndingSignalWhileEngravingLeavesNothingBehind) {
  const Scratch scratch;
  fs::create_directory(scratch / "bin");
  // Kept apart from "out" so that each folder can be checked for leftovers on its own.
  fs::create_directory(scratch / "tmp");
  fs::create_directory(scratch / "out");
  {
    std::ofstream script(scratch / "bin/lilypond");
    // $PPID is the process that started the script. The sleep keeps the engraver running while the
    // signal is dealt with, and the exit status 1 keeps it from passing as a finished engraving.
    script << "#!/bin/sh\nkill -TERM $PPID\nsleep 0.3\nexit 1\n";
  }
  // A file made by ofstream has no execute permission, and the script could not be run without it.
  fs::permissions(scratch / "bin/lilypond", fs::perms::owner_all);
  const RunResult r = run_velloran({"songbook", scratch / "out/book.pdf"}, [&] {
    ::setenv("PATH", (scratch / "bin:/usr/bin:/bin").c_str(), 1);
    ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
  });
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
  EXPECT_TRUE(fs::is_empty(scratch / "out"));
  EXPECT_TRUE(fs::is_empty(scratch / "tmp"));
}

// Stand-in engravers that misbehave: one that will not end on the signal passed on to it, one
// that ends on it, one whose log holds terminal controls, and a run short of descriptors. The
// program never waits more than a moment past the engraver's grace second, prints what LilyPond
// said as text, and leaves no folder behind.
TEST(CliSongbook, TheEngraversLooseEndsAreTiedUp) {
  const struct {
    const char* what;
    std::string script;
    bool signal_sent;
    int open_files;  // 0: no limit
    int status;
    const char* said;
  } cases[] = {
      {"deaf to SIGTERM", "trap '' TERM\necho $$ >\"$TMPDIR/../engraver\"\nsleep 30\n", true, 0,
       128 + SIGTERM, ""},
      {"ends on SIGTERM", "echo $$ >\"$TMPDIR/../engraver\"\nsleep 30\n", true, 0, 128 + SIGTERM,
       ""},
      {"controls in its log", "printf '\\033[2J\\033]0;owned\\007 bad\\n' >&2\nexit 1\n", false, 0,
       1, "'\\033[2J\\033]0;owned\\a bad'"},
      // As `ulimit -n 4` in a shell.
      {"short of descriptors", "exit 1\n", false, 4, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
    if (c.open_files > 0) continue;  // the sanitizers need descriptors of their own
#endif
    const Scratch scratch;
    for (const char* folder : {"bin", "tmp", "out"}) fs::create_directory(scratch / folder);
    std::ofstream(scratch / "bin/lilypond") << "#!/bin/sh\n" << c.script;
    fs::permissions(scratch / "bin/lilypond", fs::perms::owner_all);
    const std::string marker = scratch / "engraver";
    const auto started = std::chrono::steady_clock::now();
    const RunResult r = run_velloran({"songbook", scratch / "out/book.pdf", "5"}, [&] {
      ::setenv("PATH", (scratch / "bin:/usr/bin:/bin").c_str(), 1);
      ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
      if (c.open_files > 0) {
        // Only the three a shell passes on: whatever the test runner holds stays out of the count.
        ::close_range(3, ~0U, 0);
        const rlimit limit{static_cast<rlim_t>(c.open_files), static_cast<rlim_t>(c.open_files)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (c.signal_sent && ::fork() == 0) {
        const pid_t program = ::getppid();
        for (int i = 0; i < 1000 && !fs::exists(marker); ++i) ::usleep(10'000);
        ::usleep(100'000);
        ::kill(program, SIGTERM);
        ::_exit(0);
      }
    });
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_LT(took, std::chrono::seconds(5)) << "waited for the engraver";
    EXPECT_TRUE(fs::is_empty(scratch / "out"));
    EXPECT_TRUE(fs::is_empty(scratch / "tmp")) << r.err;
    EXPECT_EQ(r.err.find('\033'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    if (c.signal_sent) {
      std::ifstream in(marker);
      pid_t engraver = 0;
      in >> engraver;
      ASSERT_GT(engraver, 0);
      EXPECT_NE(::kill(engraver, 0), 0) << "the engraver outlived the program";
    }
  }
}

TEST(CliSongbook, TheBookOfChosenSongs) {
  if (!tool_installed("lilypond") || !tool_installed("pdftotext"))
    GTEST_SKIP() << "lilypond or pdftotext is not installed (Debian packages lilypond, "
                    "poppler-utils)";
  const Scratch scratch;
  const RunResult r = run_velloran({"songbook", scratch / "two.pdf", "10", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  const ToolResult text = run_tool({"pdftotext", scratch / "two.pdf", "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::size_t contents = text.out.find("Contents");
  const std::size_t live = text.out.find("10. Live A Life Of Love");
  const std::size_t freedom = text.out.find("5. Freedom!");
  ASSERT_NE(contents, std::string::npos);
  ASSERT_NE(live, std::string::npos);
  ASSERT_NE(freedom, std::string::npos);
  EXPECT_LT(live, freedom);  // in the order given
  // Each heads its own music as the contents list it.
  EXPECT_NE(text.out.find("10. Live A Life Of Love", live + 1), std::string::npos);
  EXPECT_NE(text.out.find("5. Freedom!", freedom + 1), std::string::npos);
  EXPECT_EQ(text.out.find("Chosen People"), std::string::npos);
  // Nothing is left beside the book.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(scratch.path))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"two.pdf"});
}

}  // namespace
}  // namespace velloran::testing
