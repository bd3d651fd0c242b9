// The speaker while the program runs: SDL's disk driver stands in for the sound card (its file
// holds every sample the callback rendered), and the silent timer thread stands in where no
// sound card opens or the sound is muted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio_test_support.h"
#include "disk_capture.h"
#include "platform/audio/live_speaker.h"
#include "platform/audio/offline_speaker.h"

namespace velloran::testing {
namespace {

using namespace platform::audio;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  using Values = std::vector<std::pair<const char*, const char*>>;
  ScopedEnvironment(std::initializer_list<Values::value_type> values)
      : ScopedEnvironment(Values(values)) {}
  explicit ScopedEnvironment(const Values& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::size_t first_sound(const std::vector<float>& samples) {
  const auto at = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
  return static_cast<std::size_t>(at - samples.begin());
}

// Lets the speaker render `frames` more frames (the tail of the last note) before it closes, or
// until it has come to rest.
void let_frames_pass(LiveSpeaker& speaker, std::uint64_t frames) {
  speaker.mask_tick();
  const std::uint64_t until = speaker.frames_rendered() + frames;
  speaker.unmask_tick();
  while (!speaker.asleep()) {
    speaker.mask_tick();
    const bool done = speaker.frames_rendered() >= until;
    speaker.unmask_tick();
    if (done) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Waits (at most 10 s) until the speaker has come to rest and closed its output.
bool falls_asleep(const LiveSpeaker& speaker) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!speaker.asleep()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Hands the phrases over the way play_music does: each once the one before has at most `margin`
// ticks left; returns when the player is idle.
void play_phrases(platform::TickSource& ticks, platform::ToneGenerator& tone,
                  const std::vector<std::vector<ScriptNote>>& phrases, std::uint32_t margin) {
  ScriptPlayer player;
  player.ticks = &ticks;
  player.tone = &tone;
  for (const auto& phrase : phrases) {
    player.play(phrase);
    player.wait_near_end(margin);
  }
  player.wait_idle();
}

// The melody as the offline renderer makes it, from its first sound on.
std::vector<float> offline_melody(const std::vector<std::vector<ScriptNote>>& phrases,
                                  std::uint32_t margin) {
  OfflineSpeaker speaker;
  play_phrases(speaker, speaker, phrases, margin);
  speaker.render_until_quiet();
  std::vector<float> samples = speaker.take_samples();
  samples.erase(samples.begin(),
                samples.begin() + static_cast<std::ptrdiff_t>(first_sound(samples)));
  return samples;
}

// Plays the phrases on a live speaker the way play_music does: each phrase is handed over once
// the one before has at most `margin` ticks left.
void play_live(LiveSpeaker& speaker, const std::vector<std::vector<ScriptNote>>& phrases,
               std::uint32_t margin) {
  play_phrases(speaker, speaker, phrases, margin);
  let_frames_pass(speaker, speaker.rate() / 3);
}

void expect_same_melody(const std::vector<float>& captured, const std::vector<float>& offline) {
  const std::size_t from = first_sound(captured);
  ASSERT_LT(from, captured.size()) << "nothing was played";
  ASSERT_GE(captured.size() - from, offline.size());
  std::size_t differing = 0;
  std::size_t first_difference = 0;
  for (std::size_t n = 0; n < offline.size(); ++n) {
    if (captured[from + n] != offline[n]) {
      if (differing++ == 0) first_difference = n;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at frame " << first_difference << " of " << offline.size();
}

const std::vector<ScriptNote> melody = {{2259, 153, 21}, {2008, 153, 21}, {1807, 153, 21},
                                        {1694, 153, 21}, {1506, 306, 43}, {36, 349, 0},
                                        {1129, 612, 87}};

class DiskDriver : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  DiskCapture capture{::testing::TempDir() + "velloran_disk_audio_" + std::to_string(::getpid()) +
                      "_" + std::to_string(GetParam()) + ".raw"};
  const char* path = capture.path().c_str();
  std::vector<float> captured() {
    capture.stop();
    return capture.samples();
  }
};

TEST_P(DiskDriver, TheCallbackPlaysTheNotesSampleForSampleAsTheOfflineRenderer) {
  ScopedEnvironment environment{
      {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path}, {"SDL_DISKAUDIODELAY", "0"}};
  SoundOptions options;
  options.block_frames = GetParam();
  {
    LiveSpeaker speaker(options);
    ASSERT_EQ(speaker.path(), SoundPath::sound_card) << speaker.stderr_note();
    EXPECT_EQ(speaker.stderr_note(), "");
    EXPECT_EQ(speaker.rate(), 48000u);
    EXPECT_EQ(speaker.block_frames(), GetParam());
    play_live(speaker, {melody}, 10);
  }
  const std::vector<float> captured = this->captured();
  const std::vector<float> offline = offline_melody({melody}, 10);
  expect_same_melody(captured, offline);

  // The notes, counted in frames of the captured sound.
  NoteFinder finder(0.125);
  finder.feed_all(captured);
  ASSERT_EQ(finder.notes().size(), 6u);
  const double first = finder.notes()[0].onset;
  const std::uint64_t starts[] = {0, 174, 348, 522, 696, 1394};
  for (std::size_t i = 0; i < 6; ++i) {
    const double expected = frames_at(starts[i] * platform::clocks_per_player_tick * 48000ull);
    EXPECT_NEAR(finder.notes()[i].onset - first, expected, 1.0) << "note " << i;
  }
  EXPECT_NEAR(finder.notes()[0].frequency(48000), 1193180.0 / 2259, 0.01);
  EXPECT_NEAR(finder.notes()[5].frequency(48000), 1193180.0 / 1129, 0.01);
}

TEST_P(DiskDriver, APhraseHandedOverNearTheEndOfAShortLegatoNoteFollowsWithNoGap) {
  // Paced like a sound card, so the hand-over races the device's clock; a block every 20 ms (a
  // quarter of real time) keeps the race fair on a busy machine or under a sanitizer.
  ScopedEnvironment environment{
      {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path}, {"SDL_DISKAUDIODELAY", "20"}};
  SoundOptions options;
  options.block_frames = GetParam();
  const std::vector<std::vector<ScriptNote>> phrases = {
      {{2259, 100, 14}, {2008, 8, 0}},  // ends on an 8-tick note with no silent part
      {{1807, 100, 14}, {1694, 100, 0}}};
  {
    LiveSpeaker speaker(options);
    ASSERT_EQ(speaker.path(), SoundPath::sound_card) << speaker.stderr_note();
    ASSERT_TRUE(falls_asleep(speaker));
    const std::uint64_t openings = speaker.card_openings();
    play_live(speaker, phrases, 10);
    // The player ran on from phrase to phrase, so the speaker never came to rest between them.
    EXPECT_EQ(speaker.card_openings(), openings + 1);
  }
  const std::vector<float> captured = this->captured();
  expect_same_melody(captured, offline_melody(phrases, 10));
  NoteFinder finder(0.125);
  finder.feed_all(captured);
  // Three sounds: the first note, then the legato note run straight into the next phrase's first
  // (a gap would split them), then the last note.
  ASSERT_EQ(finder.notes().size(), 3u);
}

TEST_P(DiskDriver, TheCardClosesWhenTheSpeakerRestsAndPlaysOnSampleForSampleWhenWoken) {
  ScopedEnvironment environment{
      {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path}, {"SDL_DISKAUDIODELAY", "0"}};
  SoundOptions options;
  options.block_frames = GetParam();
  const std::vector<ScriptNote> second = {{1807, 120, 10}, {36, 50, 0}, {2711, 200, 30}};
  {
    LiveSpeaker speaker(options);
    ASSERT_EQ(speaker.path(), SoundPath::sound_card) << speaker.stderr_note();
    // Nothing to play: the first opening closes again at once.
    ASSERT_TRUE(falls_asleep(speaker));
    EXPECT_EQ(speaker.card_openings(), 1u);
    play_phrases(speaker, speaker, {melody}, 10);
    ASSERT_TRUE(falls_asleep(speaker));
    EXPECT_EQ(speaker.card_openings(), 2u);
    play_phrases(speaker, speaker, {second}, 10);
    ASSERT_TRUE(falls_asleep(speaker));
    EXPECT_EQ(speaker.card_openings(), 3u);
    EXPECT_EQ(speaker.stderr_note(), "");
  }
  const std::vector<float> captured = this->captured();
  const std::vector<float> first = offline_melody({melody}, 10);
  expect_same_melody(captured, first);
  // The speaker came to rest at exact zero before the card closed: the second melody begins
  // after the last zero before its first loud frame, and from there on is its offline rendering.
  const std::size_t after = first_sound(captured) + first.size();
  auto loud = std::find_if(captured.begin() + static_cast<std::ptrdiff_t>(after), captured.end(),
                           [](float s) { return std::fabs(s) > 1e-3f; });
  ASSERT_NE(loud, captured.end()) << "the second melody was not played";
  auto begins = loud;
  while (*(begins - 1) != 0.0f) --begins;
  const std::vector<float> rest(begins, captured.end());
  expect_same_melody(rest, offline_melody({second}, 10));
}

INSTANTIATE_TEST_SUITE_P(Blocks, DiskDriver, ::testing::Values(240u, 480u, 4096u, 8192u),
                         [](const auto& info) { return std::to_string(info.param) + "_frames"; });

// Plays `notes` on the speaker as play_music does; the seconds it took and the player ticks run
// since the speaker opened.
struct TimedPlay {
  double seconds;
  std::uint64_t ticks_run;
};
TimedPlay play_timed(LiveSpeaker& speaker, ScriptPlayer& player,
                     const std::vector<ScriptNote>& notes) {
  const auto begin = std::chrono::steady_clock::now();
  player.ticks = &speaker;
  player.tone = &speaker;
  player.play(notes);
  player.wait_idle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  speaker.mask_tick();
  const std::uint64_t ticks = speaker.ticks_run();
  speaker.unmask_tick();
  return {seconds, ticks};
}

constexpr double seconds_of_ticks(int ticks) {
  return ticks * 2048.0 / 1193180;
}

// No card, a muted speaker, or a card lost mid-song: the timer thread plays the melody in silence
// in its own time (at the card's pace SDL would have hurried on), and the note says why.
TEST(TimerThread, WithoutASoundCardTheMelodyKeepsItsTimeInSilence) {
  const struct {
    const char* what;
    ScopedEnvironment::Values environment;
    bool mute;
    const char* note_start;
    bool card_lost;
  } cases[] = {
      {"no device", {{"SDL_AUDIODRIVER", "no-such-driver"}}, false, "velloran: no sound (", false},
      {"muted", {{"SDL_AUDIODRIVER", "no-such-driver"}}, true, "velloran: muted (--mute)", false},
      // The disk driver on a full device fails its third block: SDL reports the card gone.
      {"the card lost mid-song",
       {{"SDL_AUDIODRIVER", "disk"},
        {"SDL_DISKAUDIOFILE", "/dev/full"},
        {"SDL_DISKAUDIODELAY", "0"}},
       false,
       "velloran: no sound (the sound device was lost)",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnvironment environment(c.environment);
    int waits = 0;
    SoundOptions options;
    options.mute = c.mute;
    // A display that changes by itself every 50 ms.
    options.before_wait = [&] {
      ++waits;
      return std::int64_t{50'000'000};
    };
    LiveSpeaker speaker(options);
    if (c.card_lost) {
      ASSERT_EQ(speaker.path(), SoundPath::sound_card) << speaker.stderr_note();
      ASSERT_TRUE(falls_asleep(speaker));
    } else {
      EXPECT_EQ(speaker.block_frames(), 4096u);
    }
    // 350 ticks, about 0.6 s: the wait cannot end sooner.
    ScriptPlayer player;
    const TimedPlay played = play_timed(speaker, player, {{2259, 200, 50}, {1807, 100, 0}});
    EXPECT_GE(played.seconds, seconds_of_ticks(350) - 0.02);
    EXPECT_EQ(played.ticks_run, 351u);
    EXPECT_EQ(speaker.path(), SoundPath::timer_thread);
    EXPECT_EQ(speaker.stderr_note().rfind(c.note_start, 0), 0u) << speaker.stderr_note();
    EXPECT_EQ(speaker.stderr_note().find('\n'), std::string::npos);
    if (!c.card_lost) {
      EXPECT_GE(waits, 6) << "the wait hook runs by the time the display asked for";
      continue;
    }
    // Lost at the first opening already or at the melody's; not tried again after that.
    const std::uint64_t openings = speaker.card_openings();
    EXPECT_LE(openings, 2u);
    ASSERT_TRUE(falls_asleep(speaker));
    play_timed(speaker, player, {{1807, 20, 0}});
    EXPECT_EQ(speaker.card_openings(), openings);
  }
}

TEST(TimerThread, SleepsWhileTheSpeakerRestsAndKeepsTimeWhenWoken) {
  ScopedEnvironment environment{{"SDL_AUDIODRIVER", "no-such-driver"}};
  LiveSpeaker speaker({});
  ASSERT_EQ(speaker.path(), SoundPath::timer_thread);
  ASSERT_TRUE(falls_asleep(speaker));
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("melody " + std::to_string(round));
    ScriptPlayer player;
    const TimedPlay played = play_timed(speaker, player, {{2259, 150, 50}});
    EXPECT_GE(played.seconds, seconds_of_ticks(200) - 0.02);
    EXPECT_EQ(played.ticks_run, 201u * round);
    ASSERT_TRUE(falls_asleep(speaker));
  }
  EXPECT_EQ(speaker.card_openings(), 0u);
}

TEST(TimerThread, BlockSizesFollowTheRate) {
  // Powers of two of at most 85 ms (the timer) and 170 ms (the card) at the rate.
  const struct {
    std::uint32_t rate, timer, card;
  } cases[] = {{48000, 4096, 8192}, {44100, 2048, 4096},   {96000, 4096, 16384},
               {8000, 512, 1024},   {384000, 4096, 16384}, {22050, 1024, 2048}};
  for (const auto& c : cases) {
    EXPECT_EQ(default_block_frames(c.rate), c.timer) << c.rate;
    EXPECT_EQ(default_card_block_frames(c.rate), c.card) << c.rate;
  }
}

}  // namespace
}  // namespace velloran::testing
