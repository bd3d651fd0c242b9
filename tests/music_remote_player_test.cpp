// The player whose tick runs in a memory of its own (the web page's audio worklet): appends are
// forwarded there, and the waits here follow only what its reports say, never running ahead of
// entries it has not seen yet.

#include <deque>
#include <vector>

#include "music/note_queue.h"
#include "platform/sound.h"
#include "sim_music.h"

namespace velloran::testing {
namespace {

using music::NoteEntry;
using music::PlayerReport;
using music::PlayerState;

std::vector<NoteEntry> forwarded;
void remember(const NoteEntry& entry) {
  forwarded.push_back(entry);
}

struct WaitsEndless {};

// The near side's roles: no tick ever runs here; each wait takes the next scripted report.
class ReportedTicks final : public platform::TickSource, public platform::ToneGenerator {
 public:
  std::deque<PlayerReport> reports;
  int waits = 0;

  void start_fast_ticks(platform::TickHandler) override {}
  void stop_fast_ticks() override {}
  void pass_tick_on() override {}
  void acknowledge_tick() override {}
  void mask_tick() override {}
  void unmask_tick() override {}
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    ++waits;
    if (reports.empty()) throw WaitsEndless{};
    music::take_player_report(reports.front());
    reports.pop_front();
    EXPECT_NE(news.load(), seen) << "a report is news";
  }
  void speaker_on() override {}
  void set_tone_divisor(std::uint16_t) override {}
  void speaker_off() override {}
};

class RemotePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    forwarded.clear();
    music::init_music_output(ticks, ticks);
    music::forward_appends(remember);
  }
  void TearDown() override { music::forward_appends(nullptr); }

  ReportedTicks ticks;
};

constexpr NoteEntry note{1129, 255, 36};

TEST_F(RemotePlayer, AppendsAreForwardedInOrderAsStored) {
  music::enqueue_note(note);
  music::enqueue_note({36, 0x12345, 7});
  EXPECT_EQ(forwarded, (std::vector<NoteEntry>{note, {36, 0x2345, 7}}));
  EXPECT_EQ(music::note_queue().count, 2);
  EXPECT_EQ(music::player().player_state, PlayerState::playing);
  EXPECT_EQ(ticks.waits, 0);
}

TEST_F(RemotePlayer, WaitForegroundFollowsOnlyReportsThatSawEveryAppend) {
  music::enqueue_note(note);
  music::enqueue_note(note);
  ticks.reports = {
      {1, 0, 255, 0, PlayerState::playing},  // the second entry is still on its way
      {2, 1, 200, 0, PlayerState::playing},  // both there, the second waits
      {2, 0, 11, 0, PlayerState::playing},   // the second sounds, one tick above the margin
      {2, 0, 10, 0, PlayerState::playing},  {2, 0, 9, 0, PlayerState::playing},
  };
  music::wait_foreground();
  EXPECT_EQ(ticks.waits, 4);
  EXPECT_EQ(music::player().phase_ticks_left, 10);
}

TEST_F(RemotePlayer, AStaleIdleReportKeepsThePlayerPlaying) {
  music::enqueue_note(note);
  ticks.reports = {{1, 0, 0, 0, PlayerState::idle}};
  music::wait_player_idle();  // the one entry has been seen and played
  music::enqueue_note(note);  // appended after that report
  ticks.reports = {
      {1, 0, 0, 0, PlayerState::idle},  // sent before the new entry arrived there
      {2, 0, 291, 0, PlayerState::playing},
      {2, 0, 0, 0, PlayerState::idle},
  };
  music::wait_player_idle();
  EXPECT_EQ(ticks.waits, 4);
  EXPECT_EQ(music::note_queue().count, 0);
}

TEST_F(RemotePlayer, AFullQueueWaitsForAReportThatFreesASlot) {
  for (int i = 0; i < music::note_queue_capacity; ++i) music::enqueue_note(note);
  ticks.reports = {
      {20, 20, 100, 0, PlayerState::playing},  // 12 not seen yet: 20 + 12 still fill it...
      {32, 32, 100, 0, PlayerState::playing},  // ...and so does a full queue there
      {32, 31, 255, 0, PlayerState::playing},
  };
  music::enqueue_note(note);
  EXPECT_EQ(ticks.waits, 3);
  EXPECT_EQ(music::note_queue().count, 32);
  EXPECT_EQ(forwarded.size(), 33u);
}

// The far side's report on the simulated PC: its own fields and how many entries it was given.
class FarPlayer : public SimMusic {};

TEST_F(FarPlayer, ReportsItsFieldsAndAppends) {
  music::enqueue_note(note);
  music::enqueue_note(note);
  pc.advance_to(pc.now() + platform::sim::player_ticks(3));
  const PlayerReport report = music::player_report();
  EXPECT_EQ(report, (PlayerReport{2, 1, 253, 0, PlayerState::playing}));
}

}  // namespace
}  // namespace velloran::testing
