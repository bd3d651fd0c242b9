// The speaker rendered offline: how many times faster than real time a whole song renders, and
// how quiet it is where it must be silent (before the first note, and once the last has died).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;

// Song `number`'s melody through the music engine into an offline speaker, and what it gave.
std::vector<float> render_song(int number, const platform::audio::RenderOptions& options) {
  platform::sim::SimulatedPc pc({.keep_tone_log = false});
  console::start_console({pc, pc, pc, pc, pc});
  return platform::audio::render_offline(
      options, [&](platform::TickSource& ticks, platform::ToneGenerator& tones) {
        music::init_music_output(ticks, tones);
        music::reset_music();
        console::set_music_hooks(music::console_hooks());
        for (const std::string_view phrase : app::song_record(number).melody) {
          music::play_music(phrase);
        }
        music::wait_player_idle();
      });
}

// Song 5 as the sound card would get it, with the speaker's cone filter on (the costlier path).
void BM_RenderSongOffline(benchmark::State& state) {
  platform::audio::RenderOptions options;
  options.speaker_cone = state.range(0) != 0;
  std::size_t frames = 0;
  std::vector<float> samples;
  for (auto _ : state) {
    samples = render_song(5, options);
    frames += samples.size();
  }
  // Audio seconds per second of work: the multiple of real time.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / options.rate, benchmark::Counter::kIsRate);
  state.counters["song_seconds"] = static_cast<double>(samples.size()) / options.rate;
  // The last 50 ms rendered: what is left of the sound once it has died away.
  const std::size_t tail = options.rate / 20;
  float tail_peak = 0;
  for (std::size_t i = samples.size() > tail ? samples.size() - tail : 0; i < samples.size(); ++i) {
    tail_peak = std::max(tail_peak, std::fabs(samples[i]));
  }
  state.counters["tail_peak"] = tail_peak;  // full scale is 1
}
BENCHMARK(BM_RenderSongOffline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A second with the speaker idle, then on with a rest: nothing may come out.
void BM_RenderIdleSpeaker(benchmark::State& state) {
  float peak = 0;
  for (auto _ : state) {
    platform::audio::OfflineSpeaker speaker;
    speaker.render_frames(speaker.rate() / 2);
    speaker.speaker_on();
    speaker.set_tone_divisor(music::rest_divisor);
    speaker.render_frames(speaker.rate() / 2);
    speaker.speaker_off();
    for (const float s : speaker.samples()) peak = std::max(peak, std::fabs(s));
  }
  state.counters["idle_peak"] = peak;
}
BENCHMARK(BM_RenderIdleSpeaker)->Unit(benchmark::kMillisecond);

}  // namespace
