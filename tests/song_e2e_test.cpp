// The program's main job end to end: in a real pseudo-terminal with SDL's disk audio driver, a
// song chosen at the menu is shown cell for cell, its notes come out of the sound card at their
// pitches and lengths, "r" plays it again and "x" goes back to the menu.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "audio_test_support.h"
#include "disk_capture.h"
#include "music/music_string.h"
#include "platform/audio/offline_speaker.h"
#include "pty_terminal.h"
#include "simulated_screen.h"
#include "terminal_check.h"

namespace velloran::testing {
namespace {

using namespace std::chrono_literals;

constexpr int chosen_song = 23;  // one of the shortest melodies
constexpr std::uint32_t rate = 48000;

bool shows(const PtyTerminal& pty, const SimulatedScreen& expected) {
  return picture_mismatch(pty.screen, expected.cells, CheckColours::rgb).empty();
}

TEST(SongEndToEnd, ChosenSongIsShownHeardReplayedAndLeft) {
  DiskCapture capture(::testing::TempDir() + "velloran_song_e2e_" + std::to_string(::getpid()) +
                      ".raw");
  ASSERT_TRUE(capture.ok());
  const std::string& path = capture.path();
  // The disk driver at five times the pace of a sound card: blocks of 512 frames (10.7 ms)
  // written every 2 ms.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  PtyTerminal pty;
  pty.start_program(VELLORAN_BINARY, "truecolor", /*with_sound=*/true);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  ASSERT_TRUE(pty.wait_for([&] { return pty.screen.alternate_screen(); }));

  std::string typed;
  const auto step = [&](std::string_view keys, std::chrono::milliseconds timeout) {
    for (const char key : keys) pty.type_keys({std::string_view(&key, 1)});
    typed += keys;
    const SimulatedScreen expected = simulated_screen_after(typed);
    EXPECT_TRUE(pty.wait_for([&] { return shows(pty, expected); }, timeout))
        << "after \"" << typed << "\":\n"
        << picture_mismatch(pty.screen, expected.cells, CheckColours::rgb);
  };
  step("a", 10s);
  step("a", 10s);
  // The song screen with its prompt, shown once the melody has played.
  step(std::to_string(chosen_song) + "\r", 30s);
  const std::size_t after_first = capture.samples().size();
  step("r\r", 30s);  // drawn and played again
  step("x\r", 10s);  // the menu
  step("X\r", 10s);  // the farewell
  pty.type_keys({" "});
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_FALSE(pty.screen.alternate_screen());
  EXPECT_TRUE(pty.modes_as_found());

  // The melody's notes as the player must sound them, played twice.
  music::MusicState state;
  std::vector<music::NoteEntry> expected;
  for (std::string_view phrase : app::song_record(chosen_song).melody) {
    const music::Interpretation read = music::interpret_music(phrase, state);
    ASSERT_FALSE(read.error);
    for (const music::NoteEntry& note : read.notes) {
      if (note.tone_divisor != music::rest_divisor) expected.push_back(note);
    }
  }
  capture.stop();
  const std::vector<float> captured = capture.samples();
  ASSERT_GT(after_first, 0u);
  NoteFinder finder(platform::audio::RenderOptions{}.level / 2);
  finder.feed(captured.data(), captured.size());
  const std::vector<FoundNote>& found = finder.notes();
  ASSERT_EQ(found.size(), 2 * expected.size()) << "every note of both playings, apart";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const music::NoteEntry& note = expected[i % expected.size()];
    const double pitch = 1193180.0 / note.tone_divisor;
    EXPECT_NEAR(found[i].frequency(rate), pitch, pitch * 0.002) << "note " << i;
    // Counted in frames: the sounding part, give or take the half-cycle on which it ends.
    const double frames = note.sounding_ticks * 2048.0 * rate / 1193180.0;
    EXPECT_NEAR(found[i].end - found[i].onset, frames, rate / pitch + 2) << "note " << i;
  }
  // The prompt came with the first playing's last note; the second began only after "r".
  EXPECT_GT(found[expected.size()].onset, static_cast<double>(after_first));
}

}  // namespace
}  // namespace velloran::testing
