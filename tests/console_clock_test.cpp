// The time-of-day clock and the pauses timed on it, midnight included.

#include <string>

#include "sim_console.h"

namespace velloran::testing {
namespace {

using namespace console;
using platform::clocks_per_day_tick;
using platform::day_ticks_per_day;
using platform::sim::SimOptions;

// The highest count the clock reaches; the next tick takes it back to 0, so a test that starts
// here meets midnight on its first tick.
constexpr std::uint32_t last_tick_of_day = day_ticks_per_day - 1;

// A console on a PC whose day count starts at `tick`.
class ClockAt : public SimConsole, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  ClockAt() : SimConsole(SimOptions{.start_day_tick = GetParam()}) {}
};

TEST_P(ClockAt, ReadsTicksAsSeconds) {
  EXPECT_DOUBLE_EQ(clock_seconds(), GetParam() * 0.05492549321979919);
  EXPECT_EQ(elapsed_seconds(clock_seconds()), 0.0) << "a reading taken just now";
  const double start = clock_seconds();
  pc.advance_to(pc.now() + clocks_per_day_tick);
  // One tick later, across midnight or not.
  const double one_tick = GetParam() == last_tick_of_day
                              ? 86400 - last_tick_of_day * seconds_per_day_tick
                              : seconds_per_day_tick;
  // The last tick before midnight lasts whatever remains of 86400 seconds, so its length is worked
  // out from the count and not taken from seconds_per_day_tick.
  EXPECT_NEAR(elapsed_seconds(start), one_tick, 1e-9);
  EXPECT_LT(clock_seconds(), 86400.0);
}

// Eighteen ticks are about 0.989 seconds and nineteen about 1.044, so the pause ends on the
// nineteenth. The day count may wrap on the way, while pc.now() keeps rising and shows the time
// really spent.
TEST_P(ClockAt, PauseOfOneSecondEndsNineteenTicksOn) {
  pause_seconds(1);
  EXPECT_EQ(pc.ticks_since_midnight(), (GetParam() + 19) % day_ticks_per_day);
  EXPECT_EQ(pc.now(), 19 * std::uint64_t{clocks_per_day_tick}) << "at the reading that sees it";
}

// The part of the first tick already gone shortens the wait: the count still ends 19 on, and at
// most a quarter tick of delay is allowed after that.
TEST_P(ClockAt, PauseStartedWithinATickCountsFromThatTick) {
  pc.advance_to(40000);  // part way into the first tick
  pause_seconds(1);
  EXPECT_EQ(pc.ticks_since_midnight(), (GetParam() + 19) % day_ticks_per_day);
  EXPECT_LT(pc.now(), 19 * std::uint64_t{clocks_per_day_tick} + clocks_per_day_tick / 4 + 1);
}

// Started 19 ticks before midnight, the pause ends exactly on count 0; started 10 before, it ends
// on 9.
INSTANTIATE_TEST_SUITE_P(Console, ClockAt,
                         ::testing::Values(0u, 1u, 1000u, 786520u, day_ticks_per_day - 19,
                                           day_ticks_per_day - 10, day_ticks_per_day - 3,
                                           last_tick_of_day),
                         [](const auto& info) { return "tick_" + std::to_string(info.param); });

struct PauseCase {
  double seconds;
  std::uint32_t ticks;
};

class PauseLength : public SimConsole, public ::testing::WithParamInterface<PauseCase> {};

// With a tick of about 0.0549255 seconds, 0.0549 needs one tick and 0.055 needs two. Zero and
// negative lengths end before any tick passes.
TEST_P(PauseLength, IsTheFirstWholeTickCountReachingIt) {
  pause_seconds(GetParam().seconds);
  EXPECT_EQ(pc.ticks_since_midnight(), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Console, PauseLength,
                         ::testing::Values(PauseCase{0, 0}, PauseCase{-1, 0}, PauseCase{0.05, 1},
                                           PauseCase{0.0549, 1}, PauseCase{0.055, 2},
                                           PauseCase{0.5, 10}, PauseCase{1, 19}, PauseCase{2, 37},
                                           PauseCase{10, 183}));

class PauseAcrossMidnight : public SimConsole {
 protected:
  PauseAcrossMidnight() : SimConsole(SimOptions{.start_day_tick = day_ticks_per_day - 9}) {}
};

TEST_F(PauseAcrossMidnight, TakesNineteenTicksNotADay) {
  pause_seconds(1);
  // Nine ticks reach count 0 and ten more follow.
  EXPECT_EQ(pc.ticks_since_midnight(), 10u);
  EXPECT_EQ(pc.now(), 19 * std::uint64_t{clocks_per_day_tick});
}

TEST_F(PauseAcrossMidnight, KeysTypedMeanwhileWaitForTheNextRead) {
  pc.type("1", 100000);
  pc.type("7\r", 600000);
  pause_seconds(1);
  // The pause takes no key, so both digits and the Enter are still there for read_line.
  EXPECT_EQ(pc.keys_left(), 3u);
  move_cursor(25, 1);
  read_line("", true, true);
  EXPECT_EQ(take_text_field(), "17");
}

TEST_F(SimConsole, PauseChangesNothingOnTheScreen) {
  move_cursor(5, 5);
  print_text("here");
  const platform::CellMemory before = pc.screen();
  const auto cursor_before = cursor();
  pc.type("x", 1000);
  pause_seconds(1);
  EXPECT_EQ(pc.screen(), before);
  EXPECT_EQ(cursor(), cursor_before);
  EXPECT_EQ(poll_key(), "x");
}

// While music plays the day count moves on every 32nd player tick; the pause is as long.
class PauseWhileTheTickRunsFast : public SimConsole {
 protected:
  // player_tick is a plain function with no fixture to reach, so the PC must be stored here before
  // the fast ticks start.
  static inline platform::sim::SimulatedPc* running = nullptr;
  static void player_tick() {
    static int count = 0;
    // Only calls 32, 64 and so on move the day count; 19 day ticks therefore take 608 calls.
    if (++count % 32 == 0) {
      running->pass_tick_on();
    } else {
      running->acknowledge_tick();
    }
  }
};

TEST_F(PauseWhileTheTickRunsFast, StillTakesNineteenTicks) {
  running = &pc;
  pc.start_fast_ticks(player_tick);
  pause_seconds(1);
  EXPECT_EQ(pc.ticks_since_midnight(), 19u);
  EXPECT_EQ(pc.ticks_passed_on(), 19u);
  pc.stop_fast_ticks();
}

}  // namespace
}  // namespace velloran::testing
