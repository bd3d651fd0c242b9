#include "platform/host/host_clock.h"

#include <cmath>
#include <ctime>

namespace velloran::platform::host {

std::uint32_t day_ticks_at(double seconds_since_midnight) {
  if (!(seconds_since_midnight > 0)) return 0;
  // Exact to the timer clock: ticks = floor(seconds * 1193180 / 65536).
  const double ticks = std::floor(seconds_since_midnight * timer_clock_hz / clocks_per_day_tick);
  if (ticks >= day_ticks_per_day - 1) return day_ticks_per_day - 1;
  return static_cast<std::uint32_t>(ticks);
}

double local_seconds_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  // From the hours, minutes and seconds of the local time, so that days with a clock change
  // still start at 0.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second holds at :59
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + second + now.tv_nsec * 1e-9;
}

std::int64_t steady_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t nanoseconds_of_clocks(std::uint64_t timer_clocks) {
  const unsigned __int128 ns = static_cast<unsigned __int128>(timer_clocks) * 1'000'000'000u;
  const unsigned __int128 rounded_up = (ns + timer_clock_hz - 1) / timer_clock_hz;
  constexpr std::int64_t limit = std::int64_t{1} << 62;
  return rounded_up > static_cast<unsigned __int128>(limit) ? limit
                                                            : static_cast<std::int64_t>(rounded_up);
}

std::uint32_t HostTimeOfDay::ticks_since_midnight() {
  return day_ticks_at(local_seconds_since_midnight());
}

}  // namespace velloran::platform::host
