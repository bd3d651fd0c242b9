// The player's tick on a thread of its own, as on the host where it runs on the audio callback:
// the append, the waits and the tick meet only through the mask and the atomic fields.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "music/music_string.h"
#include "music/note_queue.h"

namespace velloran::testing {
namespace {

using music::NoteEntry;

// Ticks as fast as a thread can sleep; masking holds the mutex the tick thread runs under.
class ThreadedTicks final : public platform::TickSource {
 public:
  ThreadedTicks() : ticker_([this] { run(); }) {}
  ~ThreadedTicks() override {
    quit_ = true;
    ticker_.join();
  }

  void start_fast_ticks(platform::TickHandler handler) override { handler_ = handler; }
  void stop_fast_ticks() override { handler_ = nullptr; }
  void pass_tick_on() override { ++passed_on; }
  void acknowledge_tick() override {}
  void mask_tick() override { exclusion_.lock(); }
  void unmask_tick() override { exclusion_.unlock(); }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    news.wait(seen);
  }

  std::atomic<std::uint64_t> ticks_run{0};
  std::atomic<std::uint64_t> passed_on{0};

 private:
  void run() {
    while (!quit_) {
      {
        std::lock_guard lock(exclusion_);
        if (const platform::TickHandler handler = handler_.load()) {
          handler();
          ++ticks_run;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  }

  std::mutex exclusion_;
  std::atomic<platform::TickHandler> handler_{nullptr};
  std::atomic<bool> quit_{false};
  std::thread ticker_;
};

// Touched by the tick thread and by the application with the tick masked, never at once.
struct RecordedTones final : platform::ToneGenerator {
  void speaker_on() override { events.push_back(-1); }
  void set_tone_divisor(std::uint16_t divisor) override { events.push_back(divisor); }
  void speaker_off() override { events.push_back(0); }
  std::vector<int> events;
};

std::vector<int> expected_events(const std::vector<NoteEntry>& notes) {
  std::vector<int> events{-1};
  for (const NoteEntry& note : notes) {
    events.push_back(note.tone_divisor);
    if (note.silent_ticks != 0) events.push_back(36);
  }
  events.push_back(0);
  return events;
}

TEST(MusicThreaded, TickOnItsOwnThreadPlaysEveryNoteInOrder) {
  RecordedTones tones;
  {
    ThreadedTicks ticks;
    music::init_music_output(ticks, tones);
    music::reset_music();
    tones.events.clear();

    // 80 short notes: the ring fills, so appends wait for the tick thread.
    std::string melody = "T255 L64";
    for (int i = 0; i < 10; ++i) melody += "CDEFGAB>C<";
    music::MusicState state;
    const std::vector<NoteEntry> notes = music::interpret_music(melody, state).notes;
    ASSERT_EQ(notes.size(), 80u);

    music::play_music(melody);
    music::play_music("MB" + melody.substr(8));
    music::shutdown_music_output();
    EXPECT_EQ(music::player().player_state, music::PlayerState::idle);

    std::vector<NoteEntry> twice = notes;
    twice.insert(twice.end(), notes.begin(), notes.end());
    // Whether or not the player paused between the strings, every part sounded in order.
    const auto tones_only = [](const std::vector<int>& events) {
      std::vector<int> divisors;
      for (const int event : events) {
        if (event > 0) divisors.push_back(event);
      }
      return divisors;
    };
    EXPECT_EQ(tones_only(tones.events), tones_only(expected_events(twice)));
    EXPECT_EQ(tones.events.front(), -1);
    EXPECT_EQ(tones.events.back(), 0);
    std::uint64_t total = 0;
    for (const NoteEntry& note : twice) total += note.sounding_ticks + note.silent_ticks;
    EXPECT_GE(ticks.ticks_run, total);
    EXPECT_GE(ticks.passed_on, total / 32);
  }
}

TEST(MusicThreaded, WaitsSleepUntilTheTickReportsNews) {
  RecordedTones tones;
  ThreadedTicks ticks;
  music::init_music_output(ticks, tones);
  for (int round = 0; round < 20; ++round) {
    for (std::uint16_t i = 0; i < 40; ++i) {
      music::enqueue_note(
          {static_cast<std::uint16_t>(200 + i), 2, static_cast<std::uint16_t>(i % 2)});
    }
    music::wait_foreground();
    // Only the tick lowers the count, and the wait saw it reach 0.
    EXPECT_EQ(music::note_queue().count.load(), 0);
    if (round % 2 == 0) music::wait_player_idle();
  }
  music::shutdown_music_output();
  EXPECT_EQ(music::player().player_state, music::PlayerState::idle);
}

}  // namespace
}  // namespace velloran::testing
