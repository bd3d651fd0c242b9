// `velloran export`, run as the real program: the WAV files it writes (header, the notes where
// the player's ticks put them, to the sample), the whole collection, and the failures that must
// leave no partial file behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "audio_test_support.h"
#include "cli/song_text.h"
#include "cli_run.h"
#include "music/music_string.h"
#include "platform/audio/speaker_render.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "velloran-cli-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    path = name;
  }
  ~ScratchFolder() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }
};

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
  std::uint32_t rate = 0;
  std::vector<float> samples;  // back to -1..1
};

// Reads a 16-bit mono PCM file with the plain 44-byte header, checking every field.
Wav read_wav(const std::string& path) {
  const std::vector<std::uint8_t> b = file_bytes(path);
  Wav wav;
  EXPECT_GE(b.size(), 44u);
  if (b.size() < 44) return wav;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32_at(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32_at(b, 16), 16u);
  EXPECT_EQ(u16_at(b, 20), 1);  // PCM
  EXPECT_EQ(u16_at(b, 22), 1);  // mono
  wav.rate = u32_at(b, 24);
  EXPECT_EQ(u32_at(b, 28), wav.rate * 2);
  EXPECT_EQ(u16_at(b, 32), 2);
  EXPECT_EQ(u16_at(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32_at(b, 40), b.size() - 44);
  for (std::size_t at = 44; at + 1 < b.size(); at += 2)
    wav.samples.push_back(static_cast<std::int16_t>(u16_at(b, at)) / 32767.0f);
  return wav;
}

// --- The notes in the file -----------------------------------------------------------------------

class ExportTiming : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ExportTiming, EachNoteStartsAndEndsOnTheFrameItsTicksFallOn) {
  const std::uint32_t rate = GetParam();
  // Staccato and normal notes, a rest, a dotted note, a tempo and octave change midway.
  const std::string music = "T150L8O3CEG MS L16 CEGO4C P8 MN T90 O2 A4. B8 ML C4 D8";
  ScratchFolder folder;
  const std::string path = folder / "notes.wav";
  const RunResult r =
      run_velloran({"export", "--rate", std::to_string(rate), "--string", music, path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(r.err.empty());
  const Wav wav = read_wav(path);
  EXPECT_EQ(wav.rate, rate);

  // Where the player's ticks put each sounding note: the first tick takes the first entry.
  music::MusicState state;
  const music::Interpretation notes = music::interpret_music(music, state);
  ASSERT_FALSE(notes.error.has_value());
  struct Expected {
    std::uint64_t from, to;  // ticks
    std::uint16_t divisor;
  };
  std::vector<Expected> expected;
  std::uint64_t tick = 1;
  for (const music::NoteEntry& note : notes.notes) {
    if (note.tone_divisor != music::rest_divisor)
      expected.push_back({tick, tick + note.sounding_ticks, note.tone_divisor});
    tick += note.sounding_ticks + note.silent_ticks;
  }

  NoteFinder finder(0.125);
  finder.feed_all(wav.samples);
  const auto& found = finder.notes();
  // The legato notes run into each other: one stretch of sound from the first to the last.
  expected[expected.size() - 2].to = expected.back().to;
  expected.pop_back();
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    const double onset =
        tick_frame(0, expected[i].from, rate) + platform::audio::band_limit_delay_frames;
    const double end =
        tick_frame(0, expected[i].to, rate) + platform::audio::band_limit_delay_frames;
    // A tone starts at the silent divisor's next half-cycle boundary (under a frame) and ends at
    // its own next boundary after its last tick.
    EXPECT_GE(found[i].onset - onset, -0.25);
    EXPECT_LE(found[i].onset - onset, 1.0);
    const double half_cycle = std::ceil(expected[i].divisor / 2.0) * rate / 1193180.0;
    EXPECT_GE(found[i].end - end, -0.25);
    EXPECT_LE(found[i].end - end, half_cycle + 0.25);
  }
  // The file runs on until the sound has died away, and not for long after.
  EXPECT_GT(wav.samples.size(), found.back().end);
  EXPECT_LT(wav.samples.size(), found.back().end + rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, ExportTiming, ::testing::Values(48000u, 44100u, 22050u));

TEST(Export, ASongIsItsPhrasesPlayedWithoutAGapAtAnyRate) {
  // The phrases queued one after another sound exactly as the whole melody in one string.
  const struct {
    int number;
    std::vector<std::string> rate;  // the option, if any
    std::uint32_t rate_in_file;
  } cases[] = {{5, {"--rate", "8000"}, 8000}, {10, {}, 48000}};
  for (const auto& c : cases) {
    const app::SongRecord& song = app::song_record(c.number);
    std::string whole;
    for (std::string_view phrase : song.melody) whole += phrase;
    ScratchFolder folder;
    std::vector<std::string> by_number{"export", std::to_string(c.number), folder / "song.wav"};
    std::vector<std::string> by_string{"export", "--string", whole, folder / "string.wav"};
    by_number.insert(by_number.end(), c.rate.begin(), c.rate.end());
    by_string.insert(by_string.end(), c.rate.begin(), c.rate.end());
    ASSERT_EQ(run_velloran(by_number).status, 0);
    ASSERT_EQ(run_velloran(by_string).status, 0);
    const std::vector<std::uint8_t> song_file = file_bytes(folder / "song.wav");
    EXPECT_EQ(song_file, file_bytes(folder / "string.wav"));
    EXPECT_EQ(u32_at(song_file, 24), c.rate_in_file);
    // As long as its ticks, and no more than a moment of dying away after them.
    music::MusicState state;
    const double seconds =
        static_cast<double>(cli::melody_ticks(song.melody, state)) * 2048 / 1193180;
    const double file_seconds = (song_file.size() - 44) / 2.0 / c.rate_in_file;
    EXPECT_GT(file_seconds, seconds);
    EXPECT_LT(file_seconds, seconds + 1);
  }
}

TEST(Export, AllSongsIntoAFolderEachFromTheStartSettings) {
  ScratchFolder folder;
  const std::string target = folder / "songs";  // made if missing
  const RunResult r = run_velloran({"export", "--all", target, "--rate=8000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(r.err.empty());  // no progress bar off a terminal
  std::vector<std::string> names;
  for (const app::SongRecord& song : app::song_catalogue())
    names.push_back("songs/" + cli::song_file_name(song));
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(target))
    found.push_back("songs/" + entry.path().filename().string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, names);
  // Songs 10 and 21 set no tempo: in the collection each still plays from the start settings.
  for (int n : {10, 21}) {
    const std::string single = folder / ("single-" + std::to_string(n) + ".wav");
    ASSERT_EQ(run_velloran({"export", "--rate", "8000", std::to_string(n), single}).status, 0);
    EXPECT_EQ(file_bytes(single),
              file_bytes(target + "/" + cli::song_file_name(app::song_record(n))));
  }
}

TEST(Export, OnATerminalTheCollectionShowsAProgressBar) {
  ScratchFolder folder;
  PtyTerminal pty(5, 80);
  start_on_terminal(pty, {"export", "--all", folder.path.string(), "--rate", "8000"});
  const std::optional<int> status = pty.wait_exit(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(folder.names().size(), static_cast<std::size_t>(app::song_count));
  // Redrawn in place, one song at a time, and the line ended when all are done.
  EXPECT_NE(pty.output().find("\r[" + std::string(27, '.') + "]  0/27 01-chosen-people.wav"),
            std::string::npos);
  EXPECT_NE(pty.output().find("] 14/27 15-prayer-is.wav"), std::string::npos);
  EXPECT_EQ(pty.row_text(1).substr(0, 40), std::string("[").append(27, '#') + "] 27/27 done");
  EXPECT_TRUE(pty.row_text(2).starts_with("   "));
}

TEST(Export, FileNamesAreTakenAsTheyAre) {
  ScratchFolder folder;
  const std::string odd_names[] = {"-starts-with-dash.wav", "with space.wav", "$(touch x).wav",
                                   "%s%n.wav", "no-extension"};
  for (const std::string& name : odd_names) {
    SCOPED_TRACE(name);
    const RunResult r = run_velloran({"export", "--string", "L64C", "--", name}, [&] {
      if (::chdir(folder.path.c_str()) != 0) ::_exit(126);
    });
    EXPECT_EQ(r.status, 0) << r.err;
  }
  std::vector<std::string> expected(std::begin(odd_names), std::end(odd_names));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
  // A new file gets the mode any new file gets (here with umask 022).
  const RunResult r =
      run_velloran({"export", "--string", "C", folder / "mode.wav"}, [] { ::umask(022); });
  ASSERT_EQ(r.status, 0);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "mode.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// --- Failures ------------------------------------------------------------------------------------

TEST(ExportFailure, AMalformedStringIsRefusedWithItsColumnAndCauseAndNoFile) {
  ScratchFolder folder;
  const struct {
    std::string music, message;
  } cases[] = {
      {"T300O2CDE", "velloran: tempo 300 is outside 32-255 at column 2\n"},
      {"CDEO7C", "velloran: octave 7 is outside 0-6 at column 5\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_velloran({"export", "--string", c.music, folder / "bad.wav"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_TRUE(folder.names().empty());
}

TEST(ExportFailure, AnUnwritablePathIsAClearErrorWithStatus1) {
  ScratchFolder folder;
  const std::string missing = folder / "no-such-folder/song.wav";
  RunResult r = run_velloran({"export", "5", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: cannot write '" + missing + "': No such file or directory\n");
  fs::create_directory(folder / "taken");
  r = run_velloran({"export", "5", folder / "taken"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: cannot write '" + folder / "taken" + "': Is a directory\n");
  std::ofstream(folder / "plain-file") << "x";
  r = run_velloran({"export", "--all", folder / "plain-file"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: '" + folder / "plain-file" + "' is not a folder\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain-file", "taken"}));
  EXPECT_TRUE(fs::is_empty(folder.path / "taken"));
}

// A file system that fills up: the size limit makes the write fail partway, as a full disk does.
void small_file_limit() {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{100000, 100000};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(ExportFailure, AWriteThatFailsPartwayLeavesNoFileAndTheOldOneAsItWas) {
  ScratchFolder folder;
  const std::string path = folder / "05-freedom.wav";
  std::ofstream(path) << "the old file";
  RunResult r = run_velloran({"export", "5", path}, small_file_limit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: cannot write '" + path + "': File too large\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"05-freedom.wav"});
  const std::vector<std::uint8_t> old = file_bytes(path);
  EXPECT_EQ(std::string(old.begin(), old.end()), "the old file");
  // The collection stops at the first file that cannot be written; those before it are whole.
  r = run_velloran({"export", "--all", folder.path.string(), "--rate", "8000"}, small_file_limit);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("velloran: stopped after "), std::string::npos) << r.err;
  for (const std::string& name : folder.names()) {
    EXPECT_NE(name[0], '.') << "a temporary file was left: " << name;
    if (name != "05-freedom.wav") {
      EXPECT_EQ(read_wav(folder / name).rate, 8000u) << name;
    }
  }
}

}  // namespace
}  // namespace velloran::testing
