#pragma once
// The two roles the music player drives: a fast tick source (the PC's timer channel 0 and its
// interrupt) and a tone generator (timer channel 2 and the speaker gate).

#include <atomic>
#include <cstdint>

#include "platform/time_of_day.h"

namespace velloran::platform {

inline constexpr std::uint32_t clocks_per_player_tick = 2048;

// How long so many player ticks last, in seconds.
constexpr double seconds_of_player_ticks(std::uint64_t ticks) {
  return static_cast<double>(ticks) * clocks_per_player_tick / timer_clock_hz;
}

using TickHandler = void (*)();

class TickSource {
 public:
  virtual ~TickSource() = default;
  // From now on `handler` runs in the tick context once every 2048 timer clocks, the first time
  // 2048 clocks after this call. Called with the tick masked.
  virtual void start_fast_ticks(TickHandler handler) = 0;
  // Back to the normal rate: the handler runs no more. Called in the tick context or masked.
  virtual void stop_fast_ticks() = 0;
  // Gives this tick to the time-of-day count (every 32nd player tick).
  virtual void pass_tick_on() = 0;
  // Ends the tick without passing it on.
  virtual void acknowledge_tick() = 0;
  // Exclusion between the application's thread and the tick context: while masked, no handler
  // runs. Not nested.
  virtual void mask_tick() = 0;
  virtual void unmask_tick() = 0;
  // The application's thread sleeps until `news` no longer holds `seen`; the tick context
  // changes it (and notifies) whenever something a wait may be watching has changed.
  virtual void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) = 0;
};

// The divisor of rests and silent parts: 1193180 / 36 = 33144 Hz, far above hearing. The
// speaker's renderers may render it as silence; the music never asks for a higher note.
inline constexpr std::uint16_t inaudible_divisor = 36;

class ToneGenerator {
 public:
  virtual ~ToneGenerator() = default;
  // Gate and speaker on, channel 2 at the inaudible divisor.
  virtual void speaker_on() = 0;
  // A square wave of 1193180 / divisor Hz; the inaudible divisor may be rendered as silence.
  virtual void set_tone_divisor(std::uint16_t divisor) = 0;
  virtual void speaker_off() = 0;
};

}  // namespace velloran::platform
