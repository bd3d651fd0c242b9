// The host's time-of-day count and timer-clock durations.

#include <gtest/gtest.h>

#include "platform/host/host_clock.h"

namespace velloran::testing {
namespace {

using namespace platform::host;

TEST(HostClock, DayTicksAreWholeTicksOfTheTimerAndEndAtTheLastCount) {
  // One tick is a full 65536-count cycle of the 1193180 Hz timer, about 54.9 ms.
  const double tick = 65536.0 / 1193180.0;
  EXPECT_EQ(day_ticks_at(0.0), 0u);
  // Just either side of the boundary, since at exactly one tick floating-point rounding could
  // decide the result.
  EXPECT_EQ(day_ticks_at(tick * 0.999), 0u);
  EXPECT_EQ(day_ticks_at(tick * 1.001), 1u);
  EXPECT_EQ(day_ticks_at(1.0), 18u);  // 18.2065 ticks a second
  EXPECT_EQ(day_ticks_at(3600.0), 65543u);
  // The extra half tick keeps rounding from dropping the product to 1573038.
  EXPECT_EQ(day_ticks_at(1573039 * tick + tick / 2), 1573039u);
  EXPECT_EQ(day_ticks_at(86399.999), 1573039u);  // 1573042 by the clock, but the count ends here
  // A time before midnight gives 0 and must not wrap to a huge unsigned count.
  EXPECT_EQ(day_ticks_at(-1.0), 0u);
}

TEST(HostClock, WallClockReadingIsWithinTheDay) {
  const std::uint32_t now = HostTimeOfDay{}.ticks_since_midnight();
  EXPECT_LE(now, 1573039u);
  const double seconds = local_seconds_since_midnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
}

TEST(HostClock, TimerClocksAsNanosecondsNeverShort) {
  EXPECT_EQ(nanoseconds_of_clocks(0), 0);
  EXPECT_EQ(nanoseconds_of_clocks(1), 839);  // 838.1 ns
  // An exact result gains no extra nanosecond from rounding up.
  EXPECT_EQ(nanoseconds_of_clocks(1193180), 1'000'000'000);
  // 54,925,493.2 ns, so rounding to nearest would fall short.
  EXPECT_EQ(nanoseconds_of_clocks(65536), 54'925'494);
  const std::int64_t a = steady_nanoseconds();
  // Equal readings pass; only a step backwards fails.
  EXPECT_GE(steady_nanoseconds(), a);
}

}  // namespace
}  // namespace velloran::testing
