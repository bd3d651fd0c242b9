#pragma once
// The host's clocks: the wall clock as the PC's time-of-day count, and a steady clock for waits.

#include <cstdint>

#include "platform/time_of_day.h"

namespace velloran::platform::host {

// The time-of-day count for a time of day given in seconds since local midnight: whole ticks of
// 65536 / 1193180 s, never more than the last count of the day (the next one is 0).
std::uint32_t day_ticks_at(double seconds_since_midnight);

// Seconds since local midnight by the wall clock.
double local_seconds_since_midnight();

// Nanoseconds on the steady clock (never goes back, not changed by setting the wall clock).
std::int64_t steady_nanoseconds();

// Timer clocks as nanoseconds, rounded up so that a wait is never short; at most 2^62 (146 years).
std::int64_t nanoseconds_of_clocks(std::uint64_t timer_clocks);
// A wait this long or longer has no deadline: the waits sleep without a timeout then (what
// nanoseconds_of_clocks gives for `no_deadline`).
inline constexpr std::int64_t unbounded_wait_ns = std::int64_t{1} << 61;

class HostTimeOfDay final : public TimeOfDay {
 public:
  std::uint32_t ticks_since_midnight() override;
};

}  // namespace velloran::platform::host
