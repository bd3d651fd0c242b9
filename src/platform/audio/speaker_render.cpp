#include "platform/audio/speaker_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace velloran::platform::audio {

namespace {

constexpr int step_taps = 2 * step_half_width;
constexpr std::size_t ringing_tail = 2 * step_half_width + 2;
// Kaiser window shape: about 100 dB of rejection from 27 kHz up at 48 kHz, so nothing folds
// back below 20 kHz.
constexpr double kaiser_beta = 10.0;
constexpr std::uint64_t no_time = std::numeric_limits<std::uint64_t>::max();

// What a band-limited step adds to the ideal one. An edge at frame i plus fraction f changes the
// level from frame i + 1 + step_half_width on, and adds residual[p][j] + a * slope[p][j] to frame
// i + 1 + j, where f * 256 = p + a.
struct StepTable {
  float residual[step_phases][step_taps];
  float slope[step_phases][step_taps];
};

double bessel_i0(double x) {
  double sum = 1;
  double term = 1;
  const double quarter_square = x * x / 4;
  for (int k = 1; k < 500 && term > sum * 1e-18; ++k) {
    term *= quarter_square / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// The windowed sinc, cut off at half the rate, at x frames from its centre.
double step_impulse(double x) {
  const double r = x / step_half_width;
  if (r <= -1 || r >= 1) return 0;
  const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return sinc * bessel_i0(kaiser_beta * std::sqrt(1 - r * r)) / bessel_i0(kaiser_beta);
}

void fill_step_table(StepTable& table) {
  // The step itself on a grid of 1/256 frame, integrated by Simpson's rule and scaled to end at 1.
  constexpr int points = step_taps * step_phases + 1;
  std::vector<double> step(points, 0.0);
  const double h = 1.0 / step_phases;
  double sum = 0;
  for (int m = 1; m < points; ++m) {
    const double a = -step_half_width + (m - 1) * h;
    sum += h / 6 * (step_impulse(a) + 4 * step_impulse(a + h / 2) + step_impulse(a + h));
    step[m] = sum;
  }
  auto residual_at = [&](int p, int j) {
    // x = j + 1 - step_half_width - p / 256 frames from the step's centre.
    const double ideal = j >= step_half_width ? 1.0 : 0.0;
    return step[(j + 1) * step_phases - p] / sum - ideal;
  };
  for (int p = 0; p < step_phases; ++p) {
    for (int j = 0; j < step_taps; ++j) {
      const double here = residual_at(p, j);
      table.residual[p][j] = static_cast<float>(here);
      table.slope[p][j] = static_cast<float>(residual_at(p + 1, j) - here);
    }
  }
}

const StepTable& step_table() {
  // Trivially destructible, so a callback still running while the program exits finds it intact.
  static StepTable table;
  static const bool filled = (fill_step_table(table), true);
  (void)filled;
  return table;
}

std::uint32_t timer_count(std::uint16_t divisor) {
  return divisor == 0 ? 65536u : std::max<std::uint32_t>(divisor, 2);
}

// Mode 3: the output is high for the larger half of an odd count.
std::uint32_t half_cycle(std::uint16_t divisor, bool high) {
  const std::uint32_t count = timer_count(divisor);
  return high ? (count + 1) / 2 : count / 2;
}

// The table and the block's ringing never overlap; saying so lets the taps go in vectors.
void add_taps(float* __restrict ringing, const float* __restrict residual,
              const float* __restrict slope, float scale, float between) {
  for (int j = 0; j < step_taps; ++j) ringing[j] += scale * (residual[j] + between * slope[j]);
}

// One band-limited edge of `height` level units at `when` (inside the current block).
void add_edge(SpeakerEngine& engine, std::uint64_t when, int height) {
  const std::uint64_t frame = when / subclocks_per_frame();
  const std::uint64_t fraction = when % subclocks_per_frame();
  const std::size_t offset = static_cast<std::size_t>(frame - engine.frames_done);
  const std::uint64_t fine = fraction * step_phases;
  const int phase = static_cast<int>(fine / subclocks_per_frame());
  const float between =
      static_cast<float>(fine % subclocks_per_frame()) / static_cast<float>(subclocks_per_frame());
  const StepTable& table = step_table();
  add_taps(engine.ringing.data() + offset + 1, table.residual[phase], table.slope[phase],
           static_cast<float>(height), between);
  engine.level_steps[offset + 1 + step_half_width] += static_cast<float>(height);
}

void move_level(SpeakerEngine& engine, int level) {
  if (level == engine.level) return;
  add_edge(engine, engine.now, level - engine.level);
  engine.level = level;
}

// Walks the boundaries of a silent divisor up to `now` without rendering them.
void catch_up_edges(SpeakerEngine& engine) {
  if (engine.next_edge >= engine.now) return;
  const std::uint64_t period = std::uint64_t{timer_count(engine.divisor)} * engine.options.rate;
  engine.next_edge += (engine.now - engine.next_edge) / period * period;
  while (engine.next_edge < engine.now) {
    engine.high = !engine.high;
    engine.next_edge +=
        std::uint64_t{half_cycle(engine.divisor, engine.high)} * engine.options.rate;
  }
}

void cross_edge(SpeakerEngine& engine) {
  engine.high = !engine.high;
  if (engine.off_at_edge) {
    engine.off_at_edge = false;
    engine.gate = false;
    engine.edges_due = false;
    engine.divisor_waiting = false;
    move_level(engine, 0);
    return;
  }
  if (engine.divisor_waiting) {
    engine.divisor = engine.next_divisor;
    engine.divisor_waiting = false;
  }
  engine.next_edge += std::uint64_t{half_cycle(engine.divisor, engine.high)} * engine.options.rate;
  const bool sounds = divisor_sounds(engine.divisor, engine.options.rate);
  engine.edges_due = sounds;
  move_level(engine, sounds ? (engine.high ? 1 : -1) : 0);
}

void wake_waiter(SpeakerEngine& engine) {
  engine.frames_since_wake = 0;
  engine.woke_in_block = true;
  engine.wake.fetch_add(1);
  engine.wake.notify_all();
}

void wake_if_news(SpeakerEngine& engine) {
  if (engine.woke_in_block) return;
  const std::atomic<std::uint32_t>* news = engine.watched.load();
  if (news != nullptr && news->load() != engine.watched_seen.load()) wake_waiter(engine);
}

double run_biquad(Biquad& f, double x) {
  const double y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
  f.x2 = f.x1;
  f.x1 = x;
  f.y2 = f.y1;
  f.y1 = y;
  return y;
}

// Second-order Butterworth sections.
Biquad butterworth(double corner_hz, double rate, bool high_pass) {
  const double w = 2 * std::numbers::pi * corner_hz / rate;
  const double alpha = std::sin(w) / std::sqrt(2.0);
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  if (high_pass) {
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
  } else {
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
  }
  f.b2 = f.b0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

// The level, its band-limited edges and the filters, into `out`. State is kept in locals (the
// output may alias nothing the compiler can see, but it cannot know that) and the options are
// decided once a block.
void emit_samples(SpeakerEngine& engine, float* out, std::size_t frames) {
  const float* steps = engine.level_steps.data();
  const float* ringing = engine.ringing.data();
  const double gain = engine.options.level;
  double level = engine.running_level;
  if (!engine.options.dc_blocker && !engine.options.speaker_cone) {
    for (std::size_t k = 0; k < frames; ++k) {
      level += steps[k];
      out[k] = static_cast<float>(gain * (level + ringing[k]));
    }
  } else if (!engine.options.speaker_cone) {
    const double pole = engine.dc_pole;
    double x1 = engine.dc_x;
    double y1 = engine.dc_y;
    for (std::size_t k = 0; k < frames; ++k) {
      level += steps[k];
      const double x = gain * (level + ringing[k]);
      y1 = x - x1 + pole * y1;
      x1 = x;
      out[k] = static_cast<float>(y1);
    }
    engine.dc_x = x1;
    engine.dc_y = y1;
  } else {
    for (std::size_t k = 0; k < frames; ++k) {
      level += steps[k];
      double x = gain * (level + ringing[k]);
      if (engine.options.dc_blocker) {
        const double y = x - engine.dc_x + engine.dc_pole * engine.dc_y;
        engine.dc_x = x;
        engine.dc_y = y;
        x = y;
      }
      out[k] =
          static_cast<float>(run_biquad(engine.cone_high_cut, run_biquad(engine.cone_low_cut, x)));
    }
  }
  engine.running_level = level;
}

}  // namespace

bool divisor_sounds(std::uint16_t divisor, std::uint32_t rate) {
  // Up to 0.4 of the rate (19.2 kHz at 48 kHz) the band-limited edges carry the tone cleanly.
  const std::uint64_t count = timer_count(divisor);
  return count > silent_divisor && std::uint64_t{timer_clock_hz} * 5 < count * rate * 2;
}

void reset_engine(SpeakerEngine& engine, const RenderOptions& options) {
  step_table();  // built here, never in the tick context
  engine.options = options;
  engine.frames_done = 0;
  engine.now = 0;
  engine.handler = nullptr;
  engine.next_tick = 0;
  engine.ticks_run = engine.ticks_passed_on = engine.ticks_acknowledged = 0;
  engine.gate = false;
  engine.high = true;
  engine.edges_due = false;
  engine.off_at_edge = false;
  engine.divisor = silent_divisor;
  engine.divisor_waiting = false;
  engine.next_edge = 0;
  engine.level = 0;
  engine.ringing.fill(0);
  engine.level_steps.fill(0);
  engine.running_level = 0;
  engine.dc_x = engine.dc_y = 0;
  engine.dc_pole = std::exp(-2 * std::numbers::pi * 10.0 / options.rate);
  engine.cone_low_cut = butterworth(120, options.rate, true);
  engine.cone_high_cut = butterworth(4300, options.rate, false);
  engine.watched = nullptr;
  engine.wake_interval_frames = options.rate / 20;
  engine.frames_since_wake = 0;
}

void render_block(SpeakerEngine& engine, float* out, std::size_t frames) {
  frames = std::min(frames, max_block_frames);
  const std::uint64_t end = (engine.frames_done + frames) * subclocks_per_frame();
  engine.woke_in_block = false;
  while (true) {
    const std::uint64_t tick = engine.handler != nullptr ? engine.next_tick : no_time;
    const std::uint64_t edge = engine.edges_due ? engine.next_edge : no_time;
    const std::uint64_t next = std::min(tick, edge);
    if (next >= end) break;
    engine.now = next;
    if (tick <= edge) {
      // A tick and a boundary at the same clock: the tick first, so its divisor loads there.
      engine.next_tick += std::uint64_t{clocks_per_player_tick} * engine.options.rate;
      ++engine.ticks_run;
      engine.handler();
      wake_if_news(engine);
    } else {
      cross_edge(engine);
    }
  }
  engine.now = end;

  emit_samples(engine, out, frames);
  for (auto* buffer : {engine.ringing.data(), engine.level_steps.data()}) {
    std::memmove(buffer, buffer + frames, ringing_tail * sizeof(float));
    std::fill(buffer + ringing_tail, buffer + ringing_tail + frames, 0.0f);
  }
  engine.frames_done += frames;

  if (engine.watched.load() != nullptr) {
    engine.frames_since_wake += static_cast<std::uint32_t>(frames);
    if (engine.frames_since_wake >= engine.wake_interval_frames && !engine.woke_in_block) {
      wake_waiter(engine);
    }
  } else {
    engine.frames_since_wake = 0;
  }
}

void start_fast_ticks(SpeakerEngine& engine, TickHandler handler) {
  engine.handler = handler;
  engine.next_tick = engine.now + std::uint64_t{clocks_per_player_tick} * engine.options.rate;
}

void stop_fast_ticks(SpeakerEngine& engine) {
  engine.handler = nullptr;
}

void speaker_on(SpeakerEngine& engine) {
  // Channel 2 restarts at divisor 36 with its output high.
  engine.gate = true;
  engine.off_at_edge = false;
  engine.divisor = silent_divisor;
  engine.divisor_waiting = false;
  engine.high = true;
  engine.next_edge =
      engine.now + std::uint64_t{half_cycle(silent_divisor, true)} * engine.options.rate;
  engine.edges_due = false;
  move_level(engine, 0);
}

void set_tone_divisor(SpeakerEngine& engine, std::uint16_t divisor) {
  if (!engine.gate) {
    engine.divisor = divisor;
    return;
  }
  // Mode 3 loads a new count at the end of the current half-cycle: no runt pulses.
  engine.next_divisor = divisor;
  engine.divisor_waiting = true;
  if (!engine.edges_due) {
    catch_up_edges(engine);
    engine.edges_due = true;
  }
}

void speaker_off(SpeakerEngine& engine) {
  if (!engine.gate) return;
  if (engine.level != 0) {
    // A sounding tone ends at its next half-cycle boundary, so its last pulse is whole.
    engine.off_at_edge = true;
    return;
  }
  engine.gate = false;
  engine.edges_due = false;
  engine.divisor_waiting = false;
}

}  // namespace velloran::platform::audio
