#pragma once
// The PC speaker as sound samples: a model of timer channel 2 in mode 3 behind the speaker gate,
// rendered block by block with band-limited edges, and the player's tick walked in the same
// exact arithmetic. One renderer serves the sound card's callback, the silent timer thread and
// offline rendering, so all three give the same samples for the same notes.
//
// Time is counted in subclocks: one timer clock is `rate` subclocks and one frame is 1193180
// subclocks, so every tick, every edge of the square wave and every frame falls on a whole
// number and nothing drifts, however long the play.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::platform::audio {

inline constexpr std::uint32_t default_sample_rate = 48000;
// The largest block one render call takes; the sound card's blocks are much smaller.
inline constexpr std::size_t max_block_frames = 4096;
// Each edge is a windowed-sinc step this many frames either side of its centre. The sound is
// therefore late by this many frames, the same for every edge.
inline constexpr int step_half_width = 32;
inline constexpr int band_limit_delay_frames = step_half_width;
// Fine steps per frame in the step table; edge times between them are interpolated linearly.
inline constexpr int step_phases = 256;
// The step's cut-off, as a fraction of the rate. With the window below its stop band begins just
// under half the rate, so no partial of a tone folds back into the band: everything above half
// the rate is at least 108 dB down, and the pass band reaches 0.38 of the rate (16.9 kHz at
// 44.1 kHz).
inline constexpr double step_cutoff = 0.44;
// The filters come to rest, at exact zero, once their input has been silent for this many frames
// and their output has fallen below this level, so that an idle speaker is silent to the last bit
// (the jump is far below the least step of a 24-bit sample).
inline constexpr double settled_level = 1e-9;
inline constexpr std::uint64_t settle_run_frames = 64;

struct RenderOptions {
  std::uint32_t rate = default_sample_rate;
  // Peak of the square wave; full scale is 1.
  float level = 0.25f;
  // A first-order high-pass at about 10 Hz, so that no step ever leaves the output off centre.
  bool dc_blocker = true;
  // A gentle band-pass (about 120 Hz to 4.3 kHz) that gives the small cone of the PC's speaker.
  bool speaker_cone = false;
};

// One second-order filter section (direct form I, double precision).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// All the state the application's thread and the tick context share. The application touches it
// only with the tick masked; the renderer runs in the tick context.
struct SpeakerEngine {
  RenderOptions options;
  std::uint64_t frames_done = 0;  // frames rendered so far
  std::uint64_t now = 0;          // the moment role operations act at, in subclocks

  // Channel 0, the player's tick.
  TickHandler handler = nullptr;
  std::uint64_t next_tick = 0;  // subclocks
  std::uint64_t ticks_run = 0;
  std::uint64_t ticks_passed_on = 0;
  std::uint64_t ticks_acknowledged = 0;

  // Channel 2 and the gate. `high` is the output before `next_edge`, the next half-cycle boundary.
  bool gate = false;
  bool high = true;
  bool edges_due = false;    // boundaries are being walked (a tone sounds or a change waits)
  bool off_at_edge = false;  // speaker_off waits for the end of the half-cycle
  std::uint16_t divisor = inaudible_divisor;
  std::uint16_t next_divisor = inaudible_divisor;
  bool divisor_waiting = false;  // next_divisor loads at the next boundary
  std::uint64_t next_edge = 0;   // subclocks
  int level = 0;                 // -1, 0 or +1: the output the last edge left

  // Band-limited edges still to be played out, from the start of the current block on.
  std::array<float, max_block_frames + 2 * step_half_width + 2> ringing{};
  std::array<float, max_block_frames + 2 * step_half_width + 2> level_steps{};
  double running_level = 0;
  float last_ringing = 0;  // the ringing of the frame before the block
  // The high-pass, y[n] = d[n] + p y[n-1] on the level's differences d, run as four interleaved
  // recurrences y[n] = p^4 y[n-4] + (d[n] + p d[n-1] + p^2 d[n-2] + p^3 d[n-3]) so that the
  // processor overlaps them. The last three differences and four outputs lead each block.
  double dc_pole = 0;
  std::array<double, 4> dc_powers{};  // 1, p, p^2, p^3
  std::array<double, max_block_frames + 3> dc_in{};
  std::array<double, max_block_frames + 4> dc_out{};
  std::uint64_t quiet_frames = 0;  // differences exactly 0 in a row, up to the block
  Biquad cone_low_cut, cone_high_cut;

  // Waits of the application's thread: the renderer wakes `wake` when the watched news has
  // changed, and every `wake_interval_frames` while a wait goes on (set_wake_interval).
  std::atomic<const std::atomic<std::uint32_t>*> watched{nullptr};
  std::atomic<std::uint32_t> watched_seen{0};
  std::atomic<std::uint32_t> wake{0};
  std::uint32_t wake_interval_frames = 0;
  std::uint32_t frames_since_wake = 0;
  bool woke_in_block = false;
};

// Builds the table of band-limited steps that rendering needs: a few milliseconds, once per
// process, never to be spent in the tick context.
void prepare_step_table();

// Everything back to the start: no ticks, speaker off, silence. Builds the step table too unless
// told that the caller does so before the first render.
void reset_engine(SpeakerEngine& engine, const RenderOptions& options, bool build_table = true);

// Moves a renderer that has not rendered a frame yet to another rate, with whatever the role
// operations have set up meanwhile (a tick clock started, a tone waiting). Returns false, and
// changes nothing, once a frame has been rendered.
bool change_rate(SpeakerEngine& engine, std::uint32_t rate);

// Renders the next `frames` frames (at most max_block_frames), running the tick handler at each
// tick that falls inside them.
void render_block(SpeakerEngine& engine, float* out, std::size_t frames);

// Whether the speaker has fallen silent for good: no ticks, no tone, every edge rung out and every
// filter at exact zero. Until the next role operation every frame rendered is 0.
bool engine_settled(const SpeakerEngine& engine);

// Whether a divisor sounds at this rate; divisor 36 and tones the rate cannot carry are silence.
bool divisor_sounds(std::uint16_t divisor, std::uint32_t rate);

// The role operations, acting at engine.now. The caller provides the exclusion.
// The waits' wake-up comes `ns` from now (as frames rendered, at most half a second), or after
// half a second for `ns` < 0.
void set_wake_interval(SpeakerEngine& engine, std::int64_t ns);
void start_fast_ticks(SpeakerEngine& engine, TickHandler handler);
void stop_fast_ticks(SpeakerEngine& engine);
void speaker_on(SpeakerEngine& engine);
void set_tone_divisor(SpeakerEngine& engine, std::uint16_t divisor);
void speaker_off(SpeakerEngine& engine);

// Subclock arithmetic.
constexpr std::uint64_t subclocks_per_frame() {
  return timer_clock_hz;
}
constexpr std::uint64_t subclocks_from_clocks(std::uint64_t clocks, std::uint32_t rate) {
  return clocks * rate;
}
// Frames from the start to an instant, with the fraction.
constexpr double frames_at(std::uint64_t subclocks) {
  return static_cast<double>(subclocks / subclocks_per_frame()) +
         static_cast<double>(subclocks % subclocks_per_frame()) / subclocks_per_frame();
}

}  // namespace velloran::platform::audio
