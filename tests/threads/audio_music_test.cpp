// Music strings through the real note queue and player, heard on the speaker renderer: offline
// (as an export would make them) and through SDL's disk driver (as the sound card plays them).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_support.h"
#include "cli/wav_format.h"
#include "disk_capture.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/live_speaker.h"
#include "platform/audio/offline_speaker.h"

namespace velloran::testing {
namespace {

using namespace platform::audio;

struct ExpectedNote {
  std::uint16_t divisor;
  std::uint64_t from_tick;  // after the start of the player
  std::uint64_t to_tick;
};

// The sounding notes of strings played one after another from idle, in player ticks.
std::vector<ExpectedNote> expected_notes(const std::vector<std::string>& strings) {
  music::MusicState state;
  std::vector<ExpectedNote> notes;
  std::uint64_t tick = 1;
  for (const std::string& text : strings) {
    for (const music::NoteEntry& entry : music::interpret_music(text, state).notes) {
      if (entry.tone_divisor != music::rest_divisor) {
        notes.push_back({entry.tone_divisor, tick, tick + entry.sounding_ticks});
      }
      tick += entry.sounding_ticks + entry.silent_ticks;
    }
  }
  return notes;
}

void play_strings(platform::TickSource& ticks, platform::ToneGenerator& tone,
                  const std::vector<std::string>& strings) {
  music::init_music_output(ticks, tone);
  music::reset_music();
  for (const std::string& text : strings) music::play_music(text);
  music::wait_player_idle();
}

std::size_t first_sound(const std::vector<float>& samples) {
  const auto at = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
  return static_cast<std::size_t>(at - samples.begin());
}

TEST(MusicOffline, TheWorkedExampleSoundsNoteForNoteOnItsTicks) {
  const std::vector<std::string> strings = {"T100O3L8CDEFG4P4>C2"};
  OfflineSpeaker speaker;
  const std::uint64_t start = speaker.now_subclocks();
  play_strings(speaker, speaker, strings);
  speaker.render_until_quiet();

  const std::vector<ExpectedNote> expected = expected_notes(strings);
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(expected[4].divisor, 1506);
  EXPECT_EQ(expected[4].to_tick - expected[4].from_tick, 306u);
  EXPECT_EQ(expected[5].from_tick, 1u + 4 * 174 + 2 * 349);

  NoteFinder finder(RenderOptions{}.level / 2);
  finder.feed_all(speaker.samples());
  const auto& found = finder.notes();
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    const double onset =
        tick_frame(start, expected[i].from_tick, speaker.rate()) + band_limit_delay_frames;
    EXPECT_NEAR(found[i].onset, onset + 0.4, 0.7);
    const double hz = 1193180.0 / expected[i].divisor;
    EXPECT_NEAR(found[i].frequency(speaker.rate()), hz, hz * 1e-4);
    const double end =
        tick_frame(start, expected[i].to_tick, speaker.rate()) + band_limit_delay_frames;
    EXPECT_GE(found[i].end, end - 0.5);
    EXPECT_LE(found[i].end, end + expected[i].divisor / 2.0 * 48000 / 1193180 + 0.5);
  }
  // The time-of-day count went on at its normal rate while the melody played.
  EXPECT_EQ(speaker.ticks_passed_on(), (speaker.ticks_run() + 31) / 32);
}

TEST(MusicOffline, ExportRendersStringsIntoAWavFile) {
  const std::vector<std::string> strings = {"T150O4L16CEGCEG", "MLL8GFEDC"};
  const std::vector<float> samples =
      render_offline({}, [&](platform::TickSource& ticks, platform::ToneGenerator& tone) {
        play_strings(ticks, tone, strings);
      });
  music::MusicState state;
  std::uint64_t ticks = 0;
  for (const std::string& text : strings) {
    for (const auto& entry : music::interpret_music(text, state).notes) {
      ticks += entry.sounding_ticks + entry.silent_ticks;
    }
  }
  const double melody_frames = (ticks + 1) * 2048.0 * 48000 / 1193180;
  EXPECT_GT(samples.size(), melody_frames);
  EXPECT_LT(samples.size(), melody_frames + 48000 / 2);
  EXPECT_EQ(cli::wav_file_bytes(samples, 48000, cli::SampleFormat::pcm16).size(),
            44 + 2 * samples.size());
}

TEST(MusicOnDiskDriver, TwoStringsInARowTheFirstEndingInAShortLegatoNoteSoundWithNoGap) {
  // The first string ends on an 8-tick note with no silent part: the second must join the queue
  // within those ticks, woken by the callback. Paced like a sound card, at a quarter of real time
  // (a block of 5 ms every 20 ms) so that a busy machine does not lose the race.
  const std::vector<std::string> strings = {"T120O3L8CDMLT255L64E", "MNT120L8FGA"};
  DiskCapture capture(::testing::TempDir() + "velloran_music_disk_audio_" +
                      std::to_string(::getpid()) + ".raw");
  ASSERT_TRUE(capture.ok());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.path().c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "20", 1);
  {
    SoundOptions options;
    options.block_frames = 240;
    LiveSpeaker speaker(options);
    ASSERT_EQ(speaker.path(), SoundPath::sound_card) << speaker.stderr_note();
    play_strings(speaker, speaker, strings);
    speaker.mask_tick();
    const std::uint64_t until = speaker.frames_rendered() + 16000;
    speaker.unmask_tick();
    while (!speaker.asleep()) {
      speaker.mask_tick();
      const bool done = speaker.frames_rendered() >= until;
      speaker.unmask_tick();
      if (done) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  capture.stop();
  const std::vector<float> captured = capture.samples();

  OfflineSpeaker offline;
  play_strings(offline, offline, strings);
  offline.render_until_quiet();
  const std::vector<float>& reference = offline.samples();

  const std::size_t from = first_sound(captured);
  const std::size_t reference_from = first_sound(reference);
  ASSERT_LT(from, captured.size());
  ASSERT_GE(captured.size() - from, reference.size() - reference_from);
  std::size_t differing = 0;
  for (std::size_t n = reference_from; n < reference.size(); ++n) {
    if (captured[from + n - reference_from] != reference[n]) ++differing;
  }
  EXPECT_EQ(differing, 0u) << "the sound card played other samples than the offline renderer";

  // C and D with their silent parts, then E running straight into F, then G and A.
  NoteFinder finder(RenderOptions{}.level / 2);
  finder.feed_all(captured);
  ASSERT_EQ(finder.notes().size(), 5u);
  const std::vector<ExpectedNote> expected = expected_notes(strings);
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(expected[2].to_tick, expected[3].from_tick) << "E has no silent part";
  EXPECT_EQ(expected[2].to_tick - expected[2].from_tick, 8u);
  const double e_to_g = (expected[4].from_tick - expected[2].from_tick) * 2048.0 * 48000 / 1193180;
  EXPECT_NEAR(finder.notes()[3].onset - finder.notes()[2].onset, e_to_g, 1.0);
}

}  // namespace
}  // namespace velloran::testing
