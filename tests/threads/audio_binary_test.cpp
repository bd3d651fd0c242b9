// The real program on SDL's disk driver: a song chosen at the menu is played through the sound
// card's callback sample for sample as the offline renderer makes it, counted in frames.

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
#include "pty_terminal.h"

namespace velloran::testing {
namespace {

using namespace std::chrono_literals;
using namespace platform::audio;

std::size_t first_sound(const std::vector<float>& samples) {
  const auto at = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
  return static_cast<std::size_t>(at - samples.begin());
}

TEST(VelloranOnDiskDriver, ASongChosenAtTheMenuPlaysSampleForSampleAsRenderedOffline) {
  DiskCapture capture(::testing::TempDir() + "velloran_binary_disk_audio_" +
                      std::to_string(::getpid()) + ".raw");
  ASSERT_TRUE(capture.ok());
  // The driver's own pace: one block per block's duration, as a sound card.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.path().c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");
  PtyTerminal pty;
  pty.start_program(VELLORAN_BINARY, "truecolor", /*with_sound=*/true);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_TRUE(pty.wait_for([&] { return pty.screen.alternate_screen(); }));
  pty.pump(300ms);
  pty.type_keys({"a", "a"});  // title, instructions
  pty.pump(300ms);
  pty.type("1\r");
  pty.pump(4000ms);
  pty.send_signal(SIGTERM);
  ASSERT_TRUE(pty.wait_exit().has_value());
  capture.stop();
  const std::vector<float> captured = capture.samples();
  const std::size_t from = first_sound(captured);
  ASSERT_LT(from, captured.size()) << "the program did not play through SDL";

  OfflineSpeaker offline;
  music::init_music_output(offline, offline);
  music::reset_music();
  for (std::string_view phrase : app::song_record(1).melody) music::play_music(phrase);
  music::wait_player_idle();
  const std::vector<float>& reference = offline.samples();
  const std::size_t reference_from = first_sound(reference);

  // Two and a half seconds of the song, every frame.
  const std::size_t compared = 48000 * 5 / 2;
  ASSERT_GE(captured.size() - from, compared) << "too little was played";
  ASSERT_GE(reference.size() - reference_from, compared);
  std::size_t differing = 0;
  std::size_t first_difference = 0;
  for (std::size_t n = 0; n < compared; ++n) {
    if (captured[from + n] != reference[reference_from + n] && differing++ == 0) {
      first_difference = n;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at frame " << first_difference;

  NoteFinder finder(RenderOptions{}.level / 2);
  finder.feed(captured.data() + from, compared);
  EXPECT_GE(finder.notes().size(), 3u);
}

}  // namespace
}  // namespace velloran::testing
