// The speaker renderer in virtual time: where each note lies, at what frequency, how clean the
// square wave is, and that nothing depends on how the frames are cut into blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "platform/audio/offline_speaker.h"
#include "platform/audio/speaker_render.h"

namespace velloran::testing {
namespace {

using platform::timer_clock_hz;
using namespace platform::audio;

// The finders below use half of this level as their threshold, and the crossing test uses the
// whole level as the smallest jump it accepts, so changing it moves all those limits together.
constexpr float square_level = 0.25f;

// The tests that compare crossing times or threshold times with tight limits turn the high-pass
// off, because its slow drift of the baseline would shift the moments at which an edge passes a
// fixed level.
RenderOptions without_high_pass(std::uint32_t rate = default_sample_rate) {
  RenderOptions options;
  options.rate = rate;
  options.level = square_level;
  options.dc_blocker = false;
  return options;
}

struct Rendered {
  std::vector<float> samples;
  // One frame is timer_clock_hz subclocks and one timer clock is `rate` subclocks, so both frames
  // and ticks are whole numbers in this unit. At 48000 Hz a tick of 2048 clocks is 98,304,000
  // subclocks, about 82.39 frames.
  std::uint64_t start;  // subclocks at which the player started
  std::uint32_t rate;
};

// Plays the notes through a ScriptPlayer in virtual time and returns everything rendered,
// including `lead_frames` of silence before the player starts. A `start` of 0 therefore goes with
// no lead, and the expected onsets must be computed from `start`, not from the first sample.
Rendered render_script(const std::vector<ScriptNote>& notes, RenderOptions options,
                       std::size_t lead_frames = 0,
                       std::size_t block_frames = offline_block_frames) {
  OfflineSpeaker speaker(options, block_frames);
  speaker.render_frames(lead_frames);
  ScriptPlayer player;
  player.ticks = &speaker;
  player.tone = &speaker;
  // Read after the lead and before play, because waiting for the player moves the virtual clock
  // on.
  const std::uint64_t start = speaker.now_subclocks();
  player.play(notes);
  player.wait_idle();
  // The player is idle once its last tick has run, but the last edge and the filters still have
  // output to come; without this the end of the last note would be missing from the samples.
  speaker.render_until_quiet();
  return {speaker.take_samples(), start, options.rate};
}

double frames_of_clocks(double clocks, std::uint32_t rate) {
  return clocks * rate / timer_clock_hz;
}

// The division is on whole clocks, so an odd divisor has a high half one clock longer than its low
// half: 2711 gives 1356 high and 1355 low. This is the longest half-cycle a divisor can have.
double high_half_frames(std::uint16_t divisor, std::uint32_t rate) {
  return frames_of_clocks((divisor + 1) / 2, rate);
}

// ---------------------------------------------------------------------------------------------
// Timing and frequency

struct TimedCase {
  std::uint32_t rate;
  std::vector<ScriptNote> notes;
};

class NoteTiming : public ::testing::TestWithParam<TimedCase> {};

TEST_P(NoteTiming, EachNoteSoundsAtItsFrequencyFromItsTickToItsEnd) {
  const TimedCase& c = GetParam();
  const Rendered r = render_script(c.notes, without_high_pass(c.rate));
  NoteFinder finder(square_level / 2);
  finder.feed_all(r.samples);
  const auto& found = finder.notes();
  // The counts match because each note but the last has a silent part in which the finder can see
  // it end. Legato neighbours would be found as one sound.
  ASSERT_EQ(found.size(), c.notes.size());
  const auto times = script_times(c.notes);
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i) + ", divisor " + std::to_string(c.notes[i].divisor));
    const double onset =
        tick_frame(r.start, times[i].sounding_from, r.rate) + band_limit_delay_frames;
    const double end = tick_frame(r.start, times[i].sounding_to, r.rate) + band_limit_delay_frames;
    // A note starts at the first half-cycle boundary of the silent divisor after its tick (at most
    // 18 clocks, under one frame) and ends at the first boundary of its own after its last tick.
    EXPECT_GE(found[i].onset - onset, -0.25);
    // The 18 clocks are half of the silent divisor 36. At 48000 Hz they make 0.72 frames, so the
    // limit stays at 1.0; at 96000 Hz they make 1.45 frames and the limit rises to 1.70.
    EXPECT_LE(found[i].onset - onset, std::max(1.0, frames_of_clocks(18, r.rate) + 0.25));
    EXPECT_GE(found[i].end - end, -0.25);
    // The last tick may fall just after a boundary, so the note may run on for one whole
    // half-cycle; the high half is the longer one and bounds both cases.
    EXPECT_LE(found[i].end - end, high_half_frames(c.notes[i].divisor, r.rate) + 0.25);
    const double expected_hz = static_cast<double>(timer_clock_hz) / c.notes[i].divisor;
    // Crossing times are read to about a tenth of a frame, so short notes get a wider margin.
    ASSERT_GE(found[i].rises.size(), 4u);
    const double span = found[i].rises.back() - found[i].rises.front();
    // An error of 0.4 frames in the distance between the first and last rise is allowed, whatever
    // the length: over a span of 2000 frames that is 0.02 percent of the frequency.
    EXPECT_NEAR(found[i].frequency(r.rate), expected_hz, expected_hz * 0.4 / span);
  }
}

// Low and high tones, odd and even divisors, and lengths from 8 to 291 ticks. A note added here
// needs a silent part unless it comes last, and must sound long enough for four rising edges.
const std::vector<ScriptNote> scale_notes = {
    {4519, 120, 20}, {2711, 120, 20}, {2410, 60, 7},    {2259, 100, 30}, {1355, 90, 10},
    {1205, 90, 10},  {1129, 150, 5},  {18078, 200, 20}, {170, 80, 8},    {150, 60, 12},
    {9643, 40, 40},  {3001, 25, 300}, {601, 8, 8},      {2711, 291, 0}};

INSTANTIATE_TEST_SUITE_P(Rates, NoteTiming,
                         ::testing::Values(TimedCase{48000, scale_notes},
                                           TimedCase{44100, scale_notes},
                                           TimedCase{96000, scale_notes}),
                         [](const auto& info) { return "at_" + std::to_string(info.param.rate); });

TEST(NoteTiming, NoDriftOverAnHourOfNotes) {
  // Notes of mixed lengths and pitches for one hour of player ticks; every onset is checked.
  const std::vector<ScriptNote> pattern = {{2259, 153, 21}, {2008, 153, 21}, {1807, 306, 43},
                                           {36, 349, 0},    {1129, 612, 87}, {4519, 17, 3},
                                           {1506, 64, 9}};
  // Whole ticks in an hour, 2,097,386. One round of the pattern takes 1838 ticks, so the loop
  // below runs 1141 rounds and two more notes.
  constexpr std::uint64_t hour_ticks = 3600ull * timer_clock_hz / platform::clocks_per_player_tick;
  std::vector<ScriptNote> notes;
  std::uint64_t ticks = 0;
  for (std::size_t i = 0; ticks < hour_ticks; ++i) {
    notes.push_back(pattern[i % pattern.size()]);
    ticks += notes.back().sounding_ticks + notes.back().silent_ticks;
  }
  std::vector<ScriptNote> sounding;  // the rests make no onsets
  std::copy_if(notes.begin(), notes.end(), std::back_inserter(sounding),
               [](const ScriptNote& n) { return n.divisor != 36; });

  OfflineSpeaker speaker(without_high_pass());
  NoteFinder finder(square_level / 2);
  // The finder takes each block as it is rendered, so the test needs no buffer of its own for the
  // hour's 172.8 million frames.
  speaker.set_block_sink(
      [&](std::span<const float> block) { finder.feed(block.data(), block.size()); });
  ScriptPlayer player;
  player.ticks = &speaker;
  player.tone = &speaker;
  const std::uint64_t start = speaker.now_subclocks();
  player.play(notes);
  player.wait_idle();
  speaker.render_until_quiet();

  // The times are worked out with the rests included, since rests take up ticks, and the rests are
  // dropped afterwards by the same condition as above. That keeps index i the same note in
  // `found`, `sounding` and `sounding_times`.
  const auto times = script_times(notes);
  std::vector<ScriptTimes> sounding_times;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].divisor != 36) sounding_times.push_back(times[i]);
  }
  const auto& found = finder.notes();
  ASSERT_EQ(found.size(), sounding.size());
  double worst_first = 0;
  double worst_last = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const double expected =
        tick_frame(start, sounding_times[i].sounding_from, default_sample_rate) +
        band_limit_delay_frames;
    const double error = found[i].onset - expected;
    ASSERT_GE(error, -0.25) << "note " << i;
    // The limit is the same for the last note as for the first, so an error that adds up cannot
    // pass. Rounding each tick of 82.39 frames down to 82 would put the end of the hour about
    // 814,000 frames out.
    ASSERT_LE(error, 1.0) << "note " << i;
    double& worst = i < found.size() / 2 ? worst_first : worst_last;
    worst = std::max(worst, std::fabs(error));
  }
  std::printf(
      "hour of notes: %zu notes, %llu frames; worst onset error %.3f frames in the first "
      "half hour, %.3f in the second\n",
      found.size(), static_cast<unsigned long long>(speaker.frames_rendered()), worst_first,
      worst_last);
}

TEST(NoteTiming, ToneChangesWaitForTheHalfCycleSoNoPulseIsCutShort) {
  // Legato notes change divisor mid-cycle, and the last one ends (speaker off) mid-cycle too.
  const std::vector<ScriptNote> notes = {{2000, 53, 0}, {1500, 47, 0}, {2711, 61, 0}};
  const Rendered r = render_script(notes, without_high_pass());
  std::vector<double> crossings;
  for (std::size_t n = 1; n < r.samples.size(); ++n) {
    const double a = r.samples[n - 1];
    const double b = r.samples[n];
    // A swing between the two levels of the square is twice square_level, while the step to
    // silence is about one square_level and ripple is less. The size test leaves just the edges
    // inside the tone.
    if ((a < 0) != (b < 0) && std::fabs(a - b) > square_level) {
      // The zero crossing is placed between the two frames on a straight line: a = -0.1 and b =
      // 0.3 give n - 1 + 0.25.
      crossings.push_back(static_cast<double>(n - 1) + a / (a - b));
    }
  }
  ASSERT_GT(crossings.size(), 100u);
  // Two entries for each note, high half then low half, so entries 4 and 5 belong to the last
  // note. At 48000 Hz they are about 40.2 frames for 2000, 30.2 for 1500, and 54.55 and 54.51 for
  // 2711.
  std::vector<double> halves;
  for (const ScriptNote& note : notes) {
    halves.push_back(high_half_frames(note.divisor, r.rate));
    halves.push_back(frames_of_clocks(note.divisor / 2, r.rate));
  }
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    const double gap = crossings[i] - crossings[i - 1];
    const double nearest = *std::min_element(halves.begin(), halves.end(), [&](double x, double y) {
      return std::fabs(x - gap) < std::fabs(y - gap);
    });
    // The gap may match a half-cycle of any of the three notes, because the exact crossing at
    // which the tone changes is not fixed here. A pulse cut short by a change would land between
    // these lengths, at 35 frames for instance, and fail.
    EXPECT_NEAR(gap, nearest, 0.2) << "between crossings " << i - 1 << " and " << i;
  }
  // The last pulse is whole: from the last crossing to the step down to silence.
  NoteFinder finder(square_level / 2);
  finder.feed_all(r.samples);
  // With no silent parts the three notes make one sound, whose end is the step down to silence
  // after the last pulse.
  ASSERT_EQ(finder.notes().size(), 1u);
  const double last_pulse = finder.notes()[0].end - crossings.back();
  EXPECT_TRUE(std::fabs(last_pulse - halves[4]) < 0.2 || std::fabs(last_pulse - halves[5]) < 0.2)
      << last_pulse;
}

// ---------------------------------------------------------------------------------------------
// Ticks

struct TickLog {
  OfflineSpeaker* speaker = nullptr;
  std::vector<std::uint64_t> times;
  std::size_t stop_after = 0;
  // The tick handler is a plain function with no argument, so it finds its log through this
  // pointer. It must be set before start_fast_ticks, and one log can be in use at a time.
  static inline TickLog* current = nullptr;
  static void tick() {
    TickLog& log = *current;
    log.times.push_back(log.speaker->now_subclocks());
    // Each tick is either passed on or acknowledged, exactly one of the two. Every 32nd is passed
    // on, and 32 times 2048 clocks is 65536, the full period of the timer.
    if (log.times.size() % 32 == 0) {
      log.speaker->pass_tick_on();
    } else {
      log.speaker->acknowledge_tick();
    }
    // Stops the ticks from inside the handler itself. A stop_after of 0 lets them run on, because
    // the count is at least 1 here.
    if (log.times.size() == log.stop_after) log.speaker->stop_fast_ticks();
  }
};

class TickClock : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TickClock, TicksFallEvery2048ClocksFromTheStartAndStopFromInside) {
  const std::uint32_t rate = GetParam();
  OfflineSpeaker speaker(without_high_pass(rate));
  TickLog log;
  log.speaker = &speaker;
  log.stop_after = 1000;
  TickLog::current = &log;
  // An odd lead makes the start differ from zero, so ticks counted from the beginning of rendering
  // instead of from the start would be caught.
  speaker.render_frames(777);
  const std::uint64_t start = speaker.now_subclocks();
  EXPECT_EQ(start, 777ull * timer_clock_hz);
  speaker.start_fast_ticks(&TickLog::tick);
  // Five seconds hold about 2913 ticks, far more than the 1000 wanted, so a stop that did not take
  // effect would show as extra entries.
  speaker.render_frames(rate * 5);
  ASSERT_EQ(log.times.size(), 1000u);
  for (std::size_t k = 0; k < log.times.size(); ++k) {
    // Exact equality is possible because the handler reads the tick's own moment within a frame,
    // in whole subclocks, and not the start of the frame or block around it.
    ASSERT_EQ(log.times[k], start + (k + 1) * 2048ull * rate) << "tick " << k + 1;
  }
  EXPECT_EQ(speaker.ticks_passed_on(), 1000u / 32);
  // 31 of the 1000 ticks are multiples of 32 and are passed on, which leaves 969 acknowledged.
  EXPECT_EQ(speaker.ticks_acknowledged(), 1000u - 1000u / 32);
  EXPECT_FALSE(speaker.fast_ticks_running());

  // Started again, the first tick comes 2048 clocks after the new start.
  log.times.clear();
  log.stop_after = 3;
  const std::uint64_t again = speaker.now_subclocks();
  speaker.start_fast_ticks(&TickLog::tick);
  speaker.render_frames(rate);
  ASSERT_EQ(log.times.size(), 3u);
  EXPECT_EQ(log.times[0], again + 2048ull * rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, TickClock, ::testing::Values(48000u, 44100u, 22050u, 8000u));

TEST(TickClock, AWaitForNewsWithNoTicksRunningIsAnError) {
  OfflineSpeaker speaker;
  std::atomic<std::uint32_t> news{0};
  // In virtual time the wait itself has to bring about the ticks that change `news`. With none
  // running it could not end, so it throws, provided the value still equals the one the caller
  // last saw.
  EXPECT_THROW(speaker.wait_for_news(news, 0), std::logic_error);
  news = 1;
  speaker.wait_for_news(news, 0);  // already changed: returns at once
  EXPECT_EQ(speaker.frames_rendered(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Sameness: block sizes, start moment, high-pass

TEST(RenderSameness, SamplesDoNotDependOnBlockSizeOrStartFrame) {
  const std::vector<ScriptNote> notes = {{2259, 40, 6}, {1807, 30, 0}, {36, 10, 0},
                                         {150, 20, 3},  {9643, 25, 0}, {1129, 33, 9}};
  RenderOptions options;  // with the high-pass, as played
  const Rendered reference = render_script(notes, options);
  for (std::size_t block : {1u, 37u, 240u, 480u, 4096u}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    const Rendered other = render_script(notes, options, 0, block);
    // The total lengths may differ with the block size, so the samples are compared over the
    // length both have. The notes take 176 ticks, about 14,500 frames, which is why 10,000 is a
    // sound lower limit.
    const std::size_t common = std::min(reference.samples.size(), other.samples.size());
    ASSERT_GT(common, 10000u);
    for (std::size_t n = 0; n < common; ++n) {
      ASSERT_EQ(reference.samples[n], other.samples[n]) << "frame " << n;
    }
  }
  // Any lead is a whole number of frames, so each edge keeps its place within a frame and the
  // samples can be compared exactly after a plain shift by `lead`.
  for (std::size_t lead : {1u, 1234u, 2400u, 99999u}) {
    SCOPED_TRACE("started after " + std::to_string(lead) + " frames");
    const Rendered later = render_script(notes, options, lead);
    // Allows up to 2048 frames of difference in how much quiet is rendered at the end.
    ASSERT_GE(later.samples.size(), lead + reference.samples.size() - 2048);
    for (std::size_t n = 0; n < lead; ++n) ASSERT_EQ(later.samples[n], 0.0f);
    for (std::size_t n = 0; n + lead < later.samples.size() && n < reference.samples.size(); ++n) {
      ASSERT_EQ(reference.samples[n], later.samples[n + lead]) << "frame " << n;
    }
  }
}

TEST(RenderSameness, TheHighPassKeepsEveryNoteAndSettlesToSilence) {
  const std::vector<ScriptNote> notes = {{4519, 120, 20}, {2711, 291, 5}, {150, 60, 12}};
  RenderOptions options;
  options.level = square_level;
  const Rendered r = render_script(notes, options);
  NoteFinder finder(square_level / 2);
  finder.feed_all(r.samples);
  ASSERT_EQ(finder.notes().size(), notes.size());
  const auto times = script_times(notes);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double onset =
        tick_frame(r.start, times[i].sounding_from, r.rate) + band_limit_delay_frames;
    // Onset errors from -0.3 to +1.1 frames pass, a little wider than in the tests without the
    // high-pass.
    EXPECT_NEAR(finder.notes()[i].onset, onset + 0.4, 0.7) << "note " << i;
  }
  EXPECT_LT(std::fabs(r.samples.back()), 1e-6f);
}

TEST(RenderSameness, TheSpeakerConeKeepsTheMiddleAndDullsTheEnds) {
  // Loudness with the cone against without it, for a low, a middle and a high tone.
  auto rms = [](const std::vector<float>& samples) {
    double sum = 0;
    // The second quarter of the rendering is measured: 900 ticks are about 74,000 frames, so this
    // starts some 18,500 frames in, when the filters have settled, and stops well before the note
    // ends.
    const std::size_t from = samples.size() / 4;
    const std::size_t to = samples.size() / 2;
    for (std::size_t n = from; n < to; ++n) sum += double{samples[n]} * samples[n];
    return std::sqrt(sum / static_cast<double>(to - from));
  };
  struct Case {
    std::uint16_t divisor;
    double low_db;
    double high_db;
  };
  // The limits are the cone's level less the plain level: 66 Hz must lose 3 to 12 dB, 1057 Hz must
  // stay within -1.5 and +0.5 dB, and 7019 Hz must lose 6 to 14 dB.
  for (const Case c : {Case{18078, -12, -3}, Case{1129, -1.5, 0.5}, Case{170, -14, -6}}) {
    SCOPED_TRACE("divisor " + std::to_string(c.divisor));
    RenderOptions plain;
    RenderOptions cone;
    cone.speaker_cone = true;
    const double ratio_db =
        20 * std::log10(rms(render_script({{c.divisor, 900, 0}}, cone).samples) /
                        rms(render_script({{c.divisor, 900, 0}}, plain).samples));
    std::printf("speaker cone, divisor %5u: %+.1f dB\n", c.divisor, ratio_db);
    EXPECT_GE(ratio_db, c.low_db);
    EXPECT_LE(ratio_db, c.high_db);
  }
  RenderOptions cone;
  cone.speaker_cone = true;
  const Rendered rest = render_script({{36, 300, 0}}, cone);
  for (float s : rest.samples) ASSERT_EQ(s, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Silence

TEST(Silence, RestsAndTonesTheRateCannotCarryAreExactlySilent) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t divisor;
  };
  // These tones lie below half the rate and are silent all the same. At 48000 Hz divisor 62
  // (19,245 Hz) is still silent and 63 (18,939 Hz), checked at the end, is the first that sounds.
  for (const Case c : {Case{48000, 36}, Case{48000, 37}, Case{48000, 62}, Case{44100, 67},
                       Case{22050, 120}, Case{8000, 300}}) {
    SCOPED_TRACE("divisor " + std::to_string(c.divisor) + " at " + std::to_string(c.rate));
    EXPECT_FALSE(divisor_sounds(c.divisor, c.rate));
    RenderOptions options;
    options.rate = c.rate;
    const Rendered r =
        render_script({{c.divisor, 700, 0}, {36, 300, 0}, {c.divisor, 5, 5}}, options);
    // 1010 ticks last about 1.7 seconds, so more than one second of frames shows that the notes
    // were really played and the loop below has something to check.
    ASSERT_GT(r.samples.size(), std::size_t{c.rate});
    for (std::size_t n = 0; n < r.samples.size(); ++n) ASSERT_EQ(r.samples[n], 0.0f) << n;
  }
  EXPECT_TRUE(divisor_sounds(63, 48000));
  EXPECT_TRUE(divisor_sounds(150, 22050));
  // The timer counts a divisor of 0 as its full 65536 clocks, about 18.2 Hz, so it must not be
  // taken for an endlessly high tone.
  EXPECT_TRUE(divisor_sounds(0, 48000));  // 65536
}

TEST(Silence, SpeakerOnAndOffWithoutATonePlayNothing) {
  OfflineSpeaker speaker;
  speaker.render_frames(100);
  // Switched on before any divisor has been set; neither this, the silent divisor nor switching
  // off may leave a click or a constant level in the samples.
  speaker.speaker_on();
  speaker.render_frames(1000);
  speaker.set_tone_divisor(36);
  speaker.render_frames(1000);
  speaker.speaker_off();
  speaker.render_frames(1000);
  for (float s : speaker.samples()) ASSERT_EQ(s, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Aliasing and noise, against a naive point-sampled square

using Complex = std::complex<double>;

// Transforms in place and without scaling, which is enough for a ratio of two powers. The length
// must be a power of two, as the 65536 frames used below are.
void fft(std::vector<Complex>& a) {
  const std::size_t n = a.size();
  // Here j counts upwards with its bits in reverse order: for n = 8 it runs 4, 2, 6 while i runs
  // 1, 2, 3. Swapping just when i < j moves each pair once and not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const Complex step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w = 1;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const Complex u = a[i + k];
        const Complex v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Fits the true harmonics of f0 (every multiple below half the rate) and removes them; returns
// what is left between 20 Hz and 20 kHz relative to the whole signal there, in dB.
double alias_and_noise_db(std::span<const float> x, std::uint32_t rate, double f0) {
  const std::size_t n = x.size();
  constexpr double beta = 20;  // window side lobes far below anything measured
  std::vector<double> window(n);
  double window_sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = 2.0 * static_cast<double>(i) / static_cast<double>(n - 1) - 1;
    // A Kaiser window, 1 in the middle and close to 0 at both ends. The max keeps rounding at the
    // ends from putting a negative number under the root.
    window[i] = bessel_i0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel_i0(beta);
    window_sum += window[i];
  }
  std::vector<double> rest(x.begin(), x.end());
  // Starts at k = 0 to take out a constant offset too. Even multiples are fitted as well, because
  // an odd divisor has unequal halves and so contains them.
  for (int k = 0; k * f0 < rate / 2.0; ++k) {
    const Complex turn = std::polar(1.0, 2 * std::numbers::pi * k * f0 / rate);
    Complex phasor = 1;
    Complex sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += window[i] * static_cast<double>(x[i]) * std::conj(phasor);
      phasor *= turn;
    }
    // A real harmonic splits evenly between its positive and negative frequency, so the sum finds
    // half its amplitude and is doubled; the constant part has no such partner.
    const Complex amplitude = sum * (k == 0 ? 1.0 : 2.0) / window_sum;
    phasor = 1;
    for (std::size_t i = 0; i < n; ++i) {
      rest[i] -= (amplitude * phasor).real();
      phasor *= turn;
    }
  }
  auto band_power = [&](const auto& signal) {
    std::vector<Complex> spectrum(n);
    for (std::size_t i = 0; i < n; ++i) spectrum[i] = window[i] * static_cast<double>(signal[i]);
    fft(spectrum);
    double power = 0;
    // For 65536 frames at 48000 Hz these are bins 27 and 27306. The rate must be above 40 kHz, or
    // the upper bin would pass the middle of the spectrum.
    const auto low = static_cast<std::size_t>(20.0 * n / rate);
    const auto high = static_cast<std::size_t>(20000.0 * n / rate);
    for (std::size_t b = low; b <= high; ++b) power += std::norm(spectrum[b]);
    return power;
  };
  return 10 * std::log10(band_power(rest) / band_power(x));
}

// Takes the level at each frame with no smoothing, so edges jump to whole frames. In subclocks,
// divisor 170 at 48000 Hz has a period of 8,160,000 and is high for 4,080,000: frame 3 (3,579,540)
// is high, frame 4 (4,772,720) low. The divisor must not be 0.
std::vector<float> naive_square(std::uint16_t divisor, std::uint32_t rate, std::size_t frames) {
  std::vector<float> out(frames);
  const std::uint64_t period = std::uint64_t{divisor} * rate;
  const std::uint64_t high = std::uint64_t{(divisor + 1u) / 2} * rate;
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = (i * std::uint64_t{timer_clock_hz}) % period < high ? square_level : -square_level;
  }
  return out;
}

TEST(AliasRejection, BandLimitedEdgesLeaveAtMostMinus90dBInBandAndMinus70dBAt7kHz) {
  struct Case {
    const char* name;
    std::uint16_t divisor;
    double limit_db;
  };
  const Case cases[] = {{"C of octave 2", 4519, -90}, {"A of octave 2", 2711, -90},
                        {"B of octave 2", 2410, -90}, {"C of octave 3", 2259, -90},
                        {"F of octave 3", 1694, -90}, {"A of octave 3", 1355, -90},
                        {"B of octave 3", 1205, -90}, {"7 kHz", 170, -70}};
  constexpr std::size_t window_frames = 65536;
  const std::uint32_t rate = default_sample_rate;
  std::printf("%-14s %8s %10s %16s %16s\n", "tone", "divisor", "Hz", "band-limited dB",
              "naive square dB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions options;
    options.level = square_level;
    const Rendered r = render_script({{c.divisor, 1300, 0}}, options);
    // Skips 0.6 seconds after the onset, since the high-pass is on here and its settling is no
    // harmonic and would count as noise. With the window this needs about 94,400 frames; 1300
    // ticks give about 107,000.
    const std::size_t from = static_cast<std::size_t>(tick_frame(r.start, 1, rate)) + rate * 6 / 10;
    ASSERT_GE(r.samples.size(), from + window_frames);
    const double f0 = static_cast<double>(timer_clock_hz) / c.divisor;
    const double ours = alias_and_noise_db(
        std::span<const float>(r.samples).subspan(from, window_frames), rate, f0);
    const double naive = alias_and_noise_db(naive_square(c.divisor, rate, window_frames), rate, f0);
    std::printf("%-14s %8u %10.2f %16.1f %16.1f\n", c.name, c.divisor, f0, ours, naive);
    ::testing::Test::RecordProperty(std::string("alias_db_divisor_") + std::to_string(c.divisor),
                                    std::to_string(ours));
    EXPECT_LE(ours, c.limit_db);
    EXPECT_GT(naive, ours + 30);  // the measurement sees what a naive square does
  }
}

// ---------------------------------------------------------------------------------------------
// Offline rendering

TEST(WavFile, RenderOfflineReturnsWhatThePlayerPlayed) {
  const std::vector<ScriptNote> notes = {{1129, 100, 10}, {1506, 50, 0}};
  ScriptPlayer player;
  const std::vector<float> samples =
      render_offline({}, [&](platform::TickSource& ticks, platform::ToneGenerator& tone) {
        player.ticks = &ticks;
        player.tone = &tone;
        player.play(notes);
        player.wait_idle();
      });
  RenderOptions options;
  const Rendered direct = render_script(notes, options);
  // Both sides use the default options, so the vectors must agree in length as well as in every
  // sample, the quiet end included.
  EXPECT_EQ(samples, direct.samples);
}

}  // namespace
}  // namespace velloran::testing
