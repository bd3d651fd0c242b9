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
// Kaiser window shape: with 64 taps and the cut-off at 0.44 of the rate, the stop band (108 dB
// down) begins at 0.494 of the rate.
constexpr double kaiser_beta = 11.0;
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

// The windowed sinc, cut off at step_cutoff of the rate, at x frames from its centre (its scale
// does not matter: the step is scaled to end at 1).
double step_impulse(double x) {
  const double r = x / step_half_width;
  if (r <= -1 || r >= 1) return 0;
  const double w = 2 * std::numbers::pi * step_cutoff;
  const double sinc = x == 0 ? w : std::sin(w * x) / x;
  return sinc * bessel_i0(kaiser_beta * std::sqrt(1 - r * r)) / bessel_i0(kaiser_beta);
}

void fill_step_table(StepTable& table) {
  // The step itself on a grid of 1/256 frame, integrated by Simpson's rule and scaled to end at 1.
  constexpr int points = step_taps * step_phases + 1;
  std::vector<double> step(points, 0.0);
  const double h = 1.0 / step_phases;
  // The impulse at every half step, each point once.
  std::vector<double> impulse(2 * points - 1);
  for (std::size_t i = 0; i < impulse.size(); ++i) {
    impulse[i] = step_impulse(-step_half_width + static_cast<double>(i) * h / 2);
  }
  double sum = 0;
  for (int m = 1; m < points; ++m) {
    const auto at = static_cast<std::size_t>(2 * (m - 1));
    sum += h / 6 * (impulse[at] + 4 * impulse[at + 1] + impulse[at + 2]);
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

bool below(double x) {
  return std::fabs(x) < settled_level;
}

bool biquad_below(const Biquad& f) {
  return below(f.x1) && below(f.x2) && below(f.y1) && below(f.y2);
}

// The level with its ringing, unfiltered, into y.
void level_into(SpeakerEngine& engine, double* __restrict y, std::size_t frames) {
  const float* steps = engine.level_steps.data();
  const float* ringing = engine.ringing.data();
  const double gain = engine.options.level;
  double level = engine.running_level;
  for (std::size_t k = 0; k < frames; ++k) {
    level += steps[k];
    y[k] = gain * (level + ringing[k]);
  }
  engine.running_level = level;
}

// The level high-passed into y (which leads with the block before's last four outputs). Once the
// differences have been 0 for settle_run_frames and the output has fallen below settled_level,
// the filter is at rest: from that frame on it gives exact zeros. Whether and where that happens
// depends on the samples alone, not on how the blocks are cut or where the render began.
void high_pass_into(SpeakerEngine& engine, double* __restrict y, std::size_t frames) {
  const float* steps = engine.level_steps.data();
  const float* ringing = engine.ringing.data();
  const double gain = engine.options.level;
  // The level's differences x[k] - x[k-1], with x = gain * (level + ringing); d[k + 3] is frame k.
  double* __restrict d = engine.dc_in.data();
  d[3] = gain * (double{steps[0]} + (double{ringing[0]} - double{engine.last_ringing}));
  for (std::size_t k = 1; k < frames; ++k) {
    d[k + 3] = gain * (double{steps[k]} + (double{ringing[k]} - double{ringing[k - 1]}));
  }
  // The part of each output that does not depend on the outputs before, then the four
  // recurrences, held in registers.
  const double c1 = engine.dc_powers[1];
  const double c2 = engine.dc_powers[2];
  const double c3 = engine.dc_powers[3];
  const double c4 = c2 * c2;
  for (std::size_t k = 0; k < frames; ++k) {
    y[k] = d[k + 3] + c1 * d[k + 2] + c2 * d[k + 1] + c3 * d[k];
  }
  double y0 = y[-4], y1 = y[-3], y2 = y[-2], y3 = y[-1];
  std::size_t k = 0;
  for (; k + 4 <= frames; k += 4) {
    y0 = c4 * y0 + y[k];
    y1 = c4 * y1 + y[k + 1];
    y2 = c4 * y2 + y[k + 2];
    y3 = c4 * y3 + y[k + 3];
    y[k] = y0;
    y[k + 1] = y1;
    y[k + 2] = y2;
    y[k + 3] = y3;
  }
  for (; k < frames; ++k) y[k] += c4 * y[k - 4];

  // The run of zero differences up to the end of the block.
  std::size_t last_change = frames;  // none in this block
  for (std::size_t k = frames; k-- > 0;) {
    if (d[k + 3] != 0) {
      last_change = k;
      break;
    }
  }
  const std::uint64_t run_before = engine.quiet_frames;
  engine.quiet_frames = last_change == frames ? run_before + frames : frames - 1 - last_change;
  if (engine.quiet_frames < settle_run_frames) return;
  // In a run of zero differences the output only decays, so if the block's last frame is not
  // below the settled level, none is.
  if (!below(y[frames - 1])) return;
  // The first frame that ends a run of settle_run_frames zero differences.
  std::size_t from = last_change == frames ? 0 : last_change + settle_run_frames;
  if (last_change == frames && run_before + 1 < settle_run_frames) {
    from = static_cast<std::size_t>(settle_run_frames - 1 - run_before);
  }
  for (std::size_t at = from; at < frames; ++at) {
    if (below(y[at]) && below(y[at - 1]) && below(y[at - 2]) && below(y[at - 3])) {
      std::fill(y + at, y + frames, 0.0);
      // The state is all zero from here on; the outputs before this frame stand.
      std::fill(y + frames - 4, y + frames, 0.0);
      return;
    }
  }
}

// The level, its band-limited edges and the filters, into `out`.
void emit_samples(SpeakerEngine& engine, float* out, std::size_t frames) {
  double* y = engine.dc_out.data() + 4;  // after the last four outputs of the block before
  double* const history = engine.dc_out.data();
  if (engine.options.dc_blocker) {
    high_pass_into(engine, y, frames);
  } else {
    level_into(engine, y, frames);
  }
  if (engine.options.speaker_cone) {
    // In locals, so that the filters' state stays in registers.
    Biquad low = engine.cone_low_cut;
    Biquad high = engine.cone_high_cut;
    for (std::size_t k = 0; k < frames; ++k) {
      out[k] = static_cast<float>(run_biquad(high, run_biquad(low, y[k])));
      // Silent input and a tail below the settled level: the cone is at rest.
      if (y[k] == 0 && biquad_below(low) && biquad_below(high)) {
        low.x1 = low.x2 = low.y1 = low.y2 = 0;
        high.x1 = high.x2 = high.y1 = high.y2 = 0;
      }
    }
    engine.cone_low_cut = low;
    engine.cone_high_cut = high;
  } else {
    for (std::size_t k = 0; k < frames; ++k) out[k] = static_cast<float>(y[k]);
  }
  // The history that leads the next block.
  std::copy(y + frames - 4, y + frames, history);
  std::copy(engine.dc_in.begin() + static_cast<std::ptrdiff_t>(frames),
            engine.dc_in.begin() + static_cast<std::ptrdiff_t>(frames) + 3, engine.dc_in.begin());
  engine.last_ringing = engine.ringing[frames - 1];
}

}  // namespace

bool divisor_sounds(std::uint16_t divisor, std::uint32_t rate) {
  // Up to 0.4 of the rate (19.2 kHz at 48 kHz) the band-limited edges carry the tone cleanly.
  const std::uint64_t count = timer_count(divisor);
  return count > inaudible_divisor && std::uint64_t{timer_clock_hz} * 5 < count * rate * 2;
}

namespace {

// What depends on the rate besides the times.
void set_rate_filters(SpeakerEngine& engine) {
  const std::uint32_t rate = engine.options.rate;
  engine.dc_pole = std::exp(-2 * std::numbers::pi * 10.0 / rate);
  engine.dc_powers = {1, engine.dc_pole, engine.dc_pole * engine.dc_pole,
                      engine.dc_pole * engine.dc_pole * engine.dc_pole};
  engine.cone_low_cut = butterworth(120, rate, true);
  engine.cone_high_cut = butterworth(4300, rate, false);
  engine.wake_interval_frames = rate / 2;
}

}  // namespace

bool change_rate(SpeakerEngine& engine, std::uint32_t rate) {
  if (engine.frames_done != 0) return false;
  // Before the first frame every time is a whole number of clocks counted from 0, at `now` = 0:
  // the same clocks at the new rate.
  const std::uint32_t old = engine.options.rate;
  engine.next_tick = engine.next_tick / old * rate;
  engine.next_edge = engine.next_edge / old * rate;
  engine.options.rate = rate;
  set_rate_filters(engine);
  return true;
}

void prepare_step_table() {
  step_table();
}

void reset_engine(SpeakerEngine& engine, const RenderOptions& options, bool build_table) {
  if (build_table) step_table();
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
  engine.divisor = inaudible_divisor;
  engine.divisor_waiting = false;
  engine.next_edge = 0;
  engine.level = 0;
  engine.ringing.fill(0);
  engine.level_steps.fill(0);
  engine.running_level = 0;
  engine.last_ringing = 0;
  engine.dc_in.fill(0);
  engine.dc_out.fill(0);
  engine.quiet_frames = 0;
  set_rate_filters(engine);
  engine.watched = nullptr;
  engine.frames_since_wake = 0;
}

bool engine_settled(const SpeakerEngine& engine) {
  auto zero = [](double x) { return x == 0; };
  auto still = [&](const Biquad& f) { return f.x1 == 0 && f.x2 == 0 && f.y1 == 0 && f.y2 == 0; };
  return engine.handler == nullptr && !engine.gate && !engine.edges_due && engine.level == 0 &&
         engine.running_level == 0 &&
         std::all_of(engine.ringing.begin(), engine.ringing.begin() + ringing_tail, zero) &&
         std::all_of(engine.level_steps.begin(), engine.level_steps.begin() + ringing_tail, zero) &&
         std::all_of(engine.dc_in.begin(), engine.dc_in.begin() + 3, zero) &&
         std::all_of(engine.dc_out.begin(), engine.dc_out.begin() + 4, zero) &&
         still(engine.cone_low_cut) && still(engine.cone_high_cut);
}

void render_block(SpeakerEngine& engine, float* out, std::size_t frames) {
  frames = std::min(frames, max_block_frames);
  if (frames == 0) return;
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

void set_wake_interval(SpeakerEngine& engine, std::int64_t ns) {
  const std::uint32_t longest = engine.options.rate / 2;
  const std::int64_t frames = ns < 0 ? longest : ns * engine.options.rate / 1'000'000'000 + 1;
  engine.wake_interval_frames = static_cast<std::uint32_t>(std::min<std::int64_t>(frames, longest));
  engine.frames_since_wake = 0;
}

void start_fast_ticks(SpeakerEngine& engine, TickHandler handler) {
  engine.handler = handler;
  engine.next_tick = engine.now + std::uint64_t{clocks_per_player_tick} * engine.options.rate;
}

void stop_fast_ticks(SpeakerEngine& engine) {
  engine.handler = nullptr;
}

void speaker_on(SpeakerEngine& engine) {
  // Channel 2 restarts at the inaudible divisor with its output high.
  engine.gate = true;
  engine.off_at_edge = false;
  engine.divisor = inaudible_divisor;
  engine.divisor_waiting = false;
  engine.high = true;
  engine.next_edge =
      engine.now + std::uint64_t{half_cycle(inaudible_divisor, true)} * engine.options.rate;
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
