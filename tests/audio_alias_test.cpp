// Nothing folds back: once the true harmonics of a held note are taken out of the rendered sound,
// what is left, over the whole band up to half the rate, stays 90 dB below the fundamental.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "platform/audio/offline_speaker.h"

namespace velloran::testing {
namespace {

using platform::timer_clock_hz;
using namespace platform::audio;
using Complex = std::complex<double>;

constexpr std::size_t window_frames = 32768;

// A Kaiser window whose side lobes lie far below anything measured, so that each harmonic's
// amplitude is read without the others leaking into it.
std::vector<double> kaiser_window(std::size_t n) {
  constexpr double beta = 20;
  std::vector<double> w(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double r = 2.0 * static_cast<double>(i) / static_cast<double>(n - 1) - 1;
    w[i] = bessel_i0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel_i0(beta);
  }
  return w;
}

// e^(2 pi i k f0 n / rate) for n = 0, 1, ...: the angle is kept exact in whole numbers, as
// k n 1193180 modulo divisor * rate, and the phasor is set from it afresh every 256 frames.
struct Harmonic {
  std::uint64_t k, divisor, rate;
  Complex at(std::uint64_t n) const {
    const std::uint64_t whole = std::uint64_t{divisor} * rate;
    const std::uint64_t turns = (k * timer_clock_hz % whole) * (n % whole) % whole;
    return std::polar(
        1.0, 2 * std::numbers::pi * static_cast<double>(turns) / static_cast<double>(whole));
  }
  template <typename Each>
  void walk(std::size_t frames, Each each) const {
    const Complex turn = at(1);
    Complex phasor;
    for (std::size_t n = 0; n < frames; ++n) {
      phasor = n % 256 == 0 ? at(n) : phasor * turn;
      each(n, phasor);
    }
  }
};

struct Residue {
  double fundamental = 0;  // amplitude
  double rest_db = 0;      // all that is not a true harmonic, re the fundamental
};

// Fits every harmonic below half the rate (and the mean) at its exact frequency, takes them out,
// and weighs what is left against the fundamental, both through the window.
Residue non_harmonic_residue(std::span<const float> x, std::uint16_t divisor, std::uint32_t rate) {
  const std::size_t n = x.size();
  const std::vector<double> w = kaiser_window(n);
  double w_sum = 0, w2_sum = 0;
  for (double v : w) {
    w_sum += v;
    w2_sum += v * v;
  }
  std::vector<double> rest(x.begin(), x.end());
  Residue residue;
  for (std::uint64_t k = 0; k * timer_clock_hz * 2 < std::uint64_t{divisor} * rate; ++k) {
    const Harmonic h{k, divisor, rate};
    Complex sum = 0;
    h.walk(n, [&](std::size_t i, Complex p) { sum += w[i] * double{x[i]} * std::conj(p); });
    const Complex amplitude = sum * (k == 0 ? 1.0 : 2.0) / w_sum;
    if (k == 1) residue.fundamental = std::abs(amplitude);
    h.walk(n, [&](std::size_t i, Complex p) { rest[i] -= (amplitude * p).real(); });
  }
  double rest_power = 0;
  for (std::size_t i = 0; i < n; ++i) rest_power += w[i] * w[i] * rest[i] * rest[i];
  const double fundamental_power = residue.fundamental * residue.fundamental / 2 * w2_sum;
  residue.rest_db = 10 * std::log10(rest_power / fundamental_power);
  return residue;
}

// A held note, from 0.6 s after its start (the high-pass has settled by then).
std::vector<float> held_note(std::uint16_t divisor, std::uint32_t rate) {
  RenderOptions options;
  options.rate = rate;
  OfflineSpeaker speaker(options);
  ScriptPlayer player;
  player.ticks = &speaker;
  player.tone = &speaker;
  const std::uint64_t ticks = (rate * 6 / 10 + window_frames) * timer_clock_hz /
                                  (std::uint64_t{rate} * platform::clocks_per_player_tick) +
                              4;
  player.play({{divisor, static_cast<std::uint32_t>(ticks), 0}});
  player.wait_idle();
  const std::vector<float>& all = speaker.samples();
  const std::size_t from = rate * 6 / 10;
  return {all.begin() + static_cast<std::ptrdiff_t>(from),
          all.begin() + static_cast<std::ptrdiff_t>(from + window_frames)};
}

TEST(AliasBelowHalfTheRate, EveryPartialThatWouldFoldBackIsAtLeast90dBDown) {
  struct Case {
    const char* note;
    std::uint16_t divisor;
    std::uint32_t rate;
  };
  // The lowest note (the most partials to fold), and the notes whose first folding partials lie
  // nearest above half the rate at each rate, which a gentle stop band would let through.
  const Case cases[] = {
      {"C of octave 1", 9039, 44100}, {"C of octave 4", 1129, 44100},
      {"A of octave 2", 2711, 44100}, {"A# of octave 6", 159, 44100},
      {"B of octave 6", 150, 44100},  {"A of octave 5", 338, 48000},
      {"E of octave 6", 237, 48000},  {"B of octave 6", 150, 48000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.note) + " at " + std::to_string(c.rate));
    const std::vector<float> note = held_note(c.divisor, c.rate);
    ASSERT_EQ(note.size(), window_frames);
    const Residue r = non_harmonic_residue(note, c.divisor, c.rate);
    std::printf("%-16s %6u Hz: fundamental %.4f, the rest %.1f dB\n", c.note, c.rate, r.fundamental,
                r.rest_db);
    EXPECT_GT(r.fundamental, 0.25);  // the note sounds: a square of 0.25 has 0.318
    EXPECT_LE(r.rest_db, -90);
  }
}

TEST(AliasBelowHalfTheRate, TheMeasureSeesWhatAPlainStepFoldsBack) {
  // A square wave sampled without band-limiting: its folded partials are plain to see.
  const std::uint16_t divisor = 338;
  const std::uint32_t rate = 48000;
  std::vector<float> naive(window_frames);
  const std::uint64_t period = std::uint64_t{divisor} * rate;
  for (std::size_t i = 0; i < naive.size(); ++i) {
    naive[i] = (i * std::uint64_t{timer_clock_hz}) % period < period / 2 ? 0.25f : -0.25f;
  }
  EXPECT_GT(non_harmonic_residue(naive, divisor, rate).rest_db, -40);
}

}  // namespace
}  // namespace velloran::testing
