#pragma once
// The BIOS time-of-day count and the timer clock that all durations are measured in.

#include <cstdint>

namespace velloran::platform {

inline constexpr std::uint32_t timer_clock_hz = 1193180;
// One time-of-day tick is 65536 timer clocks; the count returns to 0 at midnight.
inline constexpr std::uint32_t clocks_per_day_tick = 65536;
inline constexpr std::uint32_t day_ticks_per_day = 1573040;

class TimeOfDay {
 public:
  virtual ~TimeOfDay() = default;
  // Ticks since midnight, 0 to 1573039.
  virtual std::uint32_t ticks_since_midnight() = 0;
};

// A key wait of this many timer clocks has no deadline: it returns only when a key may be waiting
// (or the platform has news for the program), so a program waiting for a key does not wake.
inline constexpr std::uint64_t no_deadline = UINT64_MAX;

// How the application's thread spends time it has nothing to do in. Durations are timer clocks.
// Both present the display first, so no wait ever shows a half-drawn screen.
class Waiter {
 public:
  virtual ~Waiter() = default;
  // Returns when a key may be waiting, or when at most `timer_clocks` have passed (never for
  // `no_deadline`).
  virtual void wait_for_key(std::uint64_t timer_clocks) = 0;
  // Lets `timer_clocks` pass; keys typed meanwhile stay queued.
  virtual void sleep(std::uint64_t timer_clocks) = 0;
};

}  // namespace velloran::platform
