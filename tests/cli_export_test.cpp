// `velloran export`, run as the real program: the WAV files it writes (header, the notes where
// the player's ticks put them, to the sample), the whole collection, and the failures that must
// leave no partial file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "audio_test_support.h"
#include "cli/output_file.h"
#include "cli/song_text.h"
#include "cli/wav_export.h"
#include "cli_run.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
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

TEST(Export, OnATerminalALongRecordingShowsHowFarItHasCome) {
  ScratchFolder folder;
  PtyTerminal pty(5, 80);
  start_on_terminal(pty,
                    {"export", "--string", "T32L1" + std::string(80, 'C'), folder / "long.wav"});
  const std::optional<int> status = pty.wait_exit(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_NE(pty.output().find("%\x1b[K\r["), std::string::npos) << pty.output();  // redrawn
  EXPECT_TRUE(pty.row_text(1).starts_with("[" + std::string(27, '#') + "] 100%"))
      << pty.row_text(1);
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

// --- Sample formats
// -------------------------------------------------------------------------------

// The renderer's own samples of a music string, as the export plays it.
std::vector<float> rendered(const std::string& music, std::uint32_t rate) {
  platform::audio::RenderOptions options;
  options.rate = rate;
  platform::audio::OfflineSpeaker speaker(options, rate * 2048 / 1193180);
  music::init_music_output(speaker, speaker);
  music::reset_music();
  music::play_music(music);
  music::wait_player_idle();
  music::MusicState state;
  const std::string_view phrases[] = {music};
  const std::uint64_t frames = cli::melody_frames(cli::melody_ticks(phrases, state), rate);
  speaker.render_frames(frames - speaker.frames_rendered());
  return speaker.take_samples();
}

// The samples of a file written with --bits, back to full scale 1.
std::vector<float> samples_of(const std::vector<std::uint8_t>& file, const std::string& bits) {
  std::size_t at = 12;
  while (at + 8 <= file.size() && std::string(file.begin() + at, file.begin() + at + 4) != "data")
    at += 8 + u32_at(file, at + 4);
  at += 8;
  std::vector<float> samples;
  for (; bits == "16" && at + 2 <= file.size(); at += 2)
    samples.push_back(static_cast<std::int16_t>(u16_at(file, at)) / 32767.0f);
  for (; bits == "24" && at + 3 <= file.size(); at += 3) {
    const auto value = static_cast<std::int32_t>(u32_at(file, at - 1) & 0xFFFFFF00u) >> 8;
    samples.push_back(static_cast<float>(value / 8388607.0));
  }
  for (; bits == "32f" && at + 4 <= file.size(); at += 4) {
    float value;
    std::memcpy(&value, file.data() + at, 4);
    samples.push_back(value);
  }
  return samples;
}

TEST(Export, EachSampleFormatHoldsTheRenderersSamplesWithinItsStep) {
  const std::string music = "T200L16O3CEGO4C MS L32 EDC";
  const std::vector<float> expected = rendered(music, 44100);
  const struct {
    std::string bits;
    double step;  // what the dither and the rounding may add
  } cases[] = {{"16", 1.5 / 32767}, {"24", 1.5 / 8388607}, {"32f", 0}};
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::string path = folder / (c.bits + ".wav");
    const RunResult r =
        run_velloran({"export", "--bits", c.bits, "--rate", "44100", "--string", music, path});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<float> samples = samples_of(file_bytes(path), c.bits);
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (c.step == 0) {
        ASSERT_EQ(samples[i], expected[i]) << i;
      } else {
        ASSERT_LE(std::fabs(samples[i] - expected[i]), c.step) << i;
      }
    }
    // The same command writes the same file.
    ASSERT_EQ(run_velloran({"export", "--bits", c.bits, "--rate", "44100", "--string", music,
                            folder / "again.wav"})
                  .status,
              0);
    EXPECT_EQ(file_bytes(folder / "again.wav"), file_bytes(path));
  }
}

TEST(Export, TheLengthKnownBeforehandHoldsEverySongUntilItsSoundHasDiedAway) {
  for (std::uint32_t rate : {8000u, 48000u}) {
    for (const app::SongRecord& song : app::song_catalogue()) {
      SCOPED_TRACE(std::to_string(song.number) + " at " + std::to_string(rate));
      music::MusicState state;
      const std::uint64_t ticks = cli::melody_ticks(song.melody, state);
      const std::uint64_t frames = cli::melody_frames(ticks, rate);
      platform::audio::RenderOptions options;
      options.rate = rate;
      platform::audio::OfflineSpeaker speaker(options, rate * 2048 / 1193180);
      music::init_music_output(speaker, speaker);
      music::reset_music();
      for (std::string_view phrase : song.melody) music::play_music(phrase);
      music::wait_player_idle();
      // The player has made its last tick, and the sound rings out within the file.
      EXPECT_LE(speaker.ticks_run(), ticks + 1);
      ASSERT_LE(speaker.frames_rendered(), frames);
      speaker.render_until_quiet();
      EXPECT_LE(speaker.frames_rendered(), frames);
    }
  }
}

// --- Targets that are not plain files ------------------------------------------------------------

// The bytes a reader takes out of a pipe while the program writes into it.
struct PipeReader {
  std::string bytes;
  std::thread thread;
  explicit PipeReader(const std::string& path) {
    thread = std::thread([this, path] {
      const int fd = ::open(path.c_str(), O_RDONLY);
      char block[65536];
      for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<std::size_t>(n));
      ::close(fd);
    });
  }
  std::string take() {
    thread.join();
    return bytes;
  }
};

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(ExportTarget, PipesDevicesAndStandardOutputAreWrittenStraightThrough) {
  ScratchFolder folder;
  const std::string plain = folder / "plain.wav";
  ASSERT_EQ(run_velloran({"export", "--rate", "8000", "7", plain}).status, 0);
  const std::string expected = text_of(file_bytes(plain));

  // Standard output into a pipe, in order.
  const RunResult to_stdout = run_velloran({"export", "--rate", "8000", "7", "-"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  EXPECT_TRUE(to_stdout.out == expected) << to_stdout.out.size() << " bytes";

  // /dev/stdout, the kernel's link to the pipe.
  const RunResult by_name = run_velloran({"export", "--rate", "8000", "7", "/dev/stdout"});
  EXPECT_EQ(by_name.status, 0) << by_name.err;
  EXPECT_TRUE(by_name.out == expected) << by_name.out.size() << " bytes";

  // A named pipe: its reader gets the whole file, and the pipe stays a pipe.
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PipeReader reader(fifo);
  const RunResult to_fifo = run_velloran({"export", "--rate", "8000", "7", fifo});
  EXPECT_EQ(to_fifo.status, 0) << to_fifo.err;
  EXPECT_TRUE(reader.take() == expected);
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  // A character device, and a link to one.
  const std::string link = folder / "null-link";
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  for (const std::string& device : {std::string("/dev/null"), link}) {
    const RunResult r = run_velloran({"export", "--rate", "8000", "7", device});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // Nothing was left beside them.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"null-link", "pipe", "plain.wav"}));
}

TEST(ExportTarget, ATerminalIsRefused) {
  const struct {
    std::string target, message;
  } cases[] = {
      {"-", "velloran: standard output is a terminal"},
      {"/dev/stdout", "velloran: cannot write '/dev/stdout': it is a terminal"},
  };
  for (const auto& c : cases) {
    PtyTerminal pty(5, 80);
    start_on_terminal(pty, {"export", "5", c.target});
    const std::optional<int> status = pty.wait_exit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_NE(pty.output().find(c.message), std::string::npos) << pty.output();
    EXPECT_LT(pty.output().size(), 200u);
  }
}

TEST(ExportTarget, ALinkIsFollowedAndTheFileItNamesIsReplacedBesideItself) {
  ScratchFolder folder;
  fs::create_directory(folder.path / "real");
  fs::create_directory(folder.path / "links");
  std::ofstream(folder / "real/song.wav") << "old";
  const struct {
    std::string link, points_to, file;  // the link, what it says, the file it reaches
  } cases[] = {
      {"links/absolute.wav", folder / "real/song.wav", "real/song.wav"},
      {"links/relative.wav", "../real/song.wav", "real/song.wav"},
      {"links/chain.wav", "relative.wav", "real/song.wav"},
      {"links/dangling.wav", "../real/new.wav", "real/new.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(::symlink(c.points_to.c_str(), (folder / c.link).c_str()), 0);
    const RunResult r =
        run_velloran({"export", "--rate", "8000", "--string", "L16CDE", folder / c.link});
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(::lstat((folder / c.link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_wav(folder / c.file).rate, 8000u);
    std::ofstream(folder / "real/song.wav") << "old";
  }
  // The temporary files stood beside the files, never beside the links.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"links", "real"}));
  std::vector<std::string> real;
  for (const auto& entry : fs::directory_iterator(folder.path / "real"))
    real.push_back(entry.path().filename());
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{"new.wav", "song.wav"}));
}

TEST(ExportTarget, TheCollectionMakesTheFoldersThatAreMissing) {
  ScratchFolder folder;
  const std::string deep = folder / "Music/velloran/all";
  const RunResult r = run_velloran({"export", "--rate", "8000", "--all", deep + "/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), app::song_count);
}

TEST(ExportTarget, AReplacedFileKeepsItsPermissions) {
  ScratchFolder folder;
  const std::string path = folder / "private.wav";
  std::ofstream(path) << "old";
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(run_velloran({"export", "--string", "C", path}).status, 0);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Root passes every permission check: a test of a folder that may not be written runs the program
// as nobody then.
constexpr uid_t nobody = 65534;

bool become_nobody() {
  return ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// The program as the tests run it, or as root a copy of it that nobody can run: the build folder
// may lie where only its owner can reach it (a checkout in root's home, or under any folder of
// mode 0700).
struct ProgramForNobody {
  std::optional<ScratchFolder> folder;
  std::string path = VELLORAN_BINARY;
  ProgramForNobody() {
    if (::geteuid() != 0) return;
    folder.emplace();
    path = *folder / "velloran";
    fs::copy_file(VELLORAN_BINARY, path);
    fs::permissions(folder->path, fs::perms(0755));
    fs::permissions(path, fs::perms(0755));
  }
  // Why nobody cannot run the copy (the temporary folder may be private too); empty if it can.
  std::string unusable() const {
    if (!folder) return {};
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(become_nobody() && ::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return "running as root, and user " + std::to_string(nobody) +
           " cannot run a copy of the program in " + fs::temp_directory_path().string() +
           ": set TMPDIR to a folder every user can reach";
  }
};

// A writable file in a folder the user cannot write: the new file is made in TMPDIR and copied
// over the old one only once it is whole and the old one has room for it.
struct LockedFolder {
  ScratchFolder folder;
  ScratchFolder elsewhere;  // TMPDIR for the run
  std::string path = folder / "open.wav";
  ProgramForNobody program;
  LockedFolder() {
    std::ofstream(path) << std::string(100000, 'x');  // longer than the new file
    ::chmod(path.c_str(), 0666);
    ::chmod(elsewhere.path.c_str(), 0777);
    ::chmod(folder.path.c_str(), 0555);
  }
  ~LockedFolder() { ::chmod(folder.path.c_str(), 0755); }
  // The program as a user other than the folder's owner (nobody, when the tests run as root).
  RunResult run(const std::vector<std::string>& arguments, std::function<void()> then = {}) const {
    const auto as_another_user = [tmp = elsewhere.path.string(), then] {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      if (::geteuid() == 0 && !become_nobody()) ::_exit(126);
      if (then) then();
    };
    return run_velloran(arguments, as_another_user, program.path);
  }
};

TEST(ExportTarget, AWritableFileInAFolderThatIsNotIsCopiedOverWhenWholeWithANote) {
  LockedFolder locked;
  if (const std::string why = locked.program.unusable(); !why.empty()) GTEST_SKIP() << why;
  const RunResult r = locked.run({"export", "--rate", "8000", "--string", "L16CDE", locked.path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "velloran: no temporary file can be made beside '" + locked.path +
                       "' (Permission denied): it is made in '" + locked.elsewhere.path.string() +
                       "/' and copied over the old file when complete\n");
  EXPECT_EQ(read_wav(locked.path).rate, 8000u);  // and nothing of the old file is left at its end
  EXPECT_EQ(locked.folder.names(), std::vector<std::string>{"open.wav"});
  EXPECT_TRUE(locked.elsewhere.names().empty());
  // A new file there cannot be written at all.
  const RunResult refused = locked.run({"export", "--string", "C", locked.folder / "new.wav"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "velloran: cannot write '" + locked.folder / "new.wav" + "': Permission denied\n");
}

// Whatever stops the new file, the old one is as it was: a size limit (as a full disk), an
// ending signal while it renders, no room for a temporary file anywhere.
TEST(ExportTarget, ACopiedOverFileKeepsTheOldOneWholeWhenTheNewOneCannotBeFinished) {
  const std::string hours = "T32L1" + std::string(4000, 'C');
  const struct {
    const char* what;
    std::string music;
    std::function<void()> before;
    bool temporary_folder_writable;
    int status;
  } cases[] = {
      {"a size limit", "L4CDEFGAB",
       [] {
         ::signal(SIGXFSZ, SIG_DFL);
         const rlimit limit{51200, 51200};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       true, 1},
      {"SIGTERM while it renders", hours,
       [] {
         const pid_t self = ::getpid();
         if (::fork() == 0) {
           ::usleep(300'000);
           ::kill(self, SIGTERM);
           ::_exit(0);
         }
       },
       true, 128 + SIGTERM},
      {"no temporary file anywhere", "L16CDE", {}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LockedFolder locked;
    if (const std::string why = locked.program.unusable(); !why.empty()) GTEST_SKIP() << why;
    ::chmod(locked.path.c_str(), 0666);
    std::ofstream(locked.path) << std::string(200000, 'o');  // longer than the limit
    if (!c.temporary_folder_writable) ::chmod(locked.elsewhere.path.c_str(), 0555);
    const RunResult r =
        locked.run({"export", "--rate", "48000", "--string", c.music, locked.path}, c.before);
    ::chmod(locked.elsewhere.path.c_str(), 0777);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(file_bytes(locked.path), std::vector<std::uint8_t>(200000, 'o'));
    EXPECT_TRUE(locked.elsewhere.names().empty());
    if (c.status == 1) {
      EXPECT_NE(r.err.find("left as it was"), std::string::npos) << r.err;
    }
  }
}

// Backdated, as a leftover of a run killed long ago.
void make_old(const std::string& path) {
  const timespec times[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Holds an open file description lock on `path`, as a live export holds one on its temporary
// file, until destroyed.
struct HeldLock {
  int descriptor;
  explicit HeldLock(const std::string& path) : descriptor(::open(path.c_str(), O_RDWR)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(descriptor, F_OFD_SETLK, &lock), 0);
  }
  ~HeldLock() { ::close(descriptor); }
};

TEST(ExportTarget, LeftoversOfAKilledRunAreRemovedOnlyWhenTheyAreSurelyAbandoned) {
  ScratchFolder folder;
  const std::string dead = "999999999";  // past the largest process id Linux gives
  const std::string alive = std::to_string(::getpid());
  const bool root = ::geteuid() == 0;
  const struct {
    std::string name;
    bool old;
    bool locked;
    bool another_owner;
    bool removed;
  } cases[] = {
      {".song.wav.velloran-" + dead + "-a1B2c3", true, false, false, true},    // long still
      {".song.wav.velloran-" + alive + "-q1w2e3", true, false, false, true},   // a pid is no sign
      {".song.wav.velloran-" + dead + "-x9Y8z7", false, false, false, false},  // changed just now
      {".song.wav.velloran-" + dead + "-l0cKed", true, true, false, false},    // being written
      {".song.wav.velloran-" + dead + "-nob0dy", true, false, root, !root},    // not ours
      {".other.wav.velloran-" + dead + "-a1B2c3", true, false, false, false},  // another file's
      {".song.wav.velloran-" + dead + "-short", true, false, false, false},    // not our pattern
      {".song.wav.keep", true, false, false, false},
  };
  std::vector<std::unique_ptr<HeldLock>> locks;
  for (const auto& c : cases) {
    std::ofstream(folder / c.name) << "partial";
    if (c.another_owner) {
      ASSERT_EQ(::chown((folder / c.name).c_str(), 65534, 65534), 0);
    }
    if (c.locked) locks.push_back(std::make_unique<HeldLock>(folder / c.name));
    if (c.old) make_old(folder / c.name);
  }
  ASSERT_EQ(run_velloran({"export", "--string", "C", folder / "song.wav"}).status, 0);
  for (const auto& c : cases) EXPECT_EQ(!fs::exists(folder / c.name), c.removed) << c.name;
  pid_t pid = 0;
  EXPECT_TRUE(cli::is_temporary_for(".song.wav.velloran-42-AbC123", "song.wav", pid));
  EXPECT_EQ(pid, 42);
  EXPECT_FALSE(cli::is_temporary_for(".song.wav.velloran--AbC123", "song.wav", pid));
  EXPECT_FALSE(cli::is_temporary_for(".song.wav.velloran-4x-AbC123", "song.wav", pid));
}

// A live export in another PID namespace (a container sharing the folder): its process id
// there names no process here (the namespace's numbers are moved near the top of the range), its
// lock still holds.
TEST(ExportTarget, ALiveExportInAnotherPidNamespaceKeepsItsTemporaryFile) {
  if (std::system("unshare --pid --fork --mount-proc true 2>/dev/null") != 0)
    GTEST_SKIP() << "no PID namespace can be made here (unshare needs CAP_SYS_ADMIN)";
  ScratchFolder folder;
  const std::string target = folder / "shared.wav";
  const std::string hours = "T32L1" + std::string(4000, 'C');
  const pid_t outside = ::fork();
  if (outside == 0) {
    const int null_out = ::open("/dev/null", O_WRONLY);
    ::dup2(null_out, 1);
    ::dup2(null_out, 2);
    ::execlp("unshare", "unshare", "--pid", "--mount-proc", "--kill-child", "sh", "-c",
             "echo 32000 >/proc/sys/kernel/ns_last_pid 2>/dev/null;"
             "\"$0\" export --rate 8000 --string \"$1\" \"$2\"",
             VELLORAN_BINARY, hours.c_str(), target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string temporary;
  for (int i = 0; i < 500 && temporary.empty(); ++i) {
    for (const std::string& name : folder.names())
      if (name.starts_with(".shared.wav.velloran-")) temporary = folder / name;
    if (temporary.empty()) ::usleep(10'000);
  }
  ASSERT_FALSE(temporary.empty()) << "the export in the other namespace did not start";
  pid_t pid = 0;
  ASSERT_TRUE(cli::is_temporary_for(fs::path(temporary).filename(), "shared.wav", pid));
  EXPECT_NE(::kill(pid, 0), 0) << "its process id " << pid << " names a process here too";
  make_old(temporary);
  EXPECT_EQ(run_velloran({"export", "--string", "C", target}).status, 0);
  EXPECT_TRUE(fs::exists(temporary)) << "a live export's file was taken for a leftover";
  ::kill(outside, SIGTERM);
  int status = 0;
  ::waitpid(outside, &status, 0);
}

// The temporary name of a name near the longest a folder takes is shortened, never refused.
TEST(ExportTarget, NamesUpToTheLongestAFolderTakesAreWritten) {
  for (const std::size_t length : {200, 229, 230, 250, 255}) {
    SCOPED_TRACE(length);
    ScratchFolder folder;
    const std::string name = std::string(length - 4, 'n') + ".wav";
    std::ofstream(folder / name) << "old";
    const RunResult r = run_velloran({"export", "--string", "C", folder / name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folder.names(), std::vector<std::string>{name});
    const std::string prefix = cli::temporary_prefix(name);
    EXPECT_LE(prefix.size() + 10 + 7, std::size_t{NAME_MAX});
    pid_t pid = 0;
    EXPECT_TRUE(cli::is_temporary_for(prefix + "12-AbC123", name, pid));
    EXPECT_FALSE(cli::is_temporary_for(prefix + "12-AbC123", "x" + name.substr(1), pid));
  }
}

TEST(ExportTarget, AnEndingSignalRemovesTheTemporaryFileAndEndsWith128PlusItsNumber) {
  // Hours of music: still rendering when the signal comes.
  const std::string long_string = "T32L1" + std::string(4000, 'C');
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    const std::string path = folder / "long.wav";
    std::ofstream(path) << "the old file";
    const std::string folder_path = folder.path.string();
    const RunResult r =
        run_velloran({"export", "--string", long_string, path}, [folder_path, signal] {
          const pid_t self = ::getpid();
          if (::fork() == 0) {
            // Once the temporary file is there and growing.
            for (int i = 0; i < 2000; ++i) {
              for (const auto& entry : fs::directory_iterator(folder_path)) {
                if (entry.path().filename().string().starts_with(".long.wav.velloran-") &&
                    fs::file_size(entry.path()) > 1000000) {
                  ::kill(self, signal);
                  ::_exit(0);
                }
              }
              ::usleep(5000);
            }
            ::_exit(1);
          }
        });
    EXPECT_EQ(r.status, 128 + signal) << r.err;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"long.wav"});
    EXPECT_EQ(text_of(file_bytes(path)), "the old file");
  }
}

TEST(ExportTarget, CtrlCDuringTheCollectionEndsItsProgressLineAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  PtyTerminal pty(5, 80);
  start_on_terminal(pty, {"export", "--all", "--rate", "192000", folder.path.string()});
  ASSERT_TRUE(pty.wait_for([&] { return pty.output().find("] 10/27") != std::string::npos; }))
      << pty.output();
  pty.type("\x03");
  const std::optional<int> status = pty.wait_exit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGINT);
  EXPECT_TRUE(pty.output().ends_with("\n")) << pty.output();
  for (const std::string& name : folder.names()) EXPECT_NE(name[0], '.') << name;
}

TEST(ExportFailure, AnEmptyFileNameIsSaidToBeMissing) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"export", "10", ""}, {"export", "--string", "C", ""}}) {
    const RunResult r = run_velloran(words);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velloran: no file name given\n");
  }
  const RunResult r = run_velloran({"export", "--all", ""});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velloran: no folder name given\n");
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
// The program itself ignores SIGXFSZ, so that the limit is an ordinary write error.
void small_file_limit() {
  ::signal(SIGXFSZ, SIG_DFL);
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
