// How quiet the speaker is where it must be silent: with the speaker idle or on a rest, and once
// the last note of a song has died away (the sound card's output, offline).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"

namespace {

using namespace velloran;

// The peak of the last 50 ms rendered after song 5 (full scale is 1).
void BM_Silence_AfterASong(benchmark::State& state) {
  float tail_peak = 0;
  for (auto _ : state) {
    const std::vector<float> samples = platform::audio::render_offline(
        {}, [](platform::TickSource& ticks, platform::ToneGenerator& tones) {
          music::init_music_output(ticks, tones);
          music::reset_music();
          for (const std::string_view phrase : app::song_record(5).melody) {
            music::play_music(phrase);
          }
          music::wait_player_idle();
        });
    const std::size_t tail = platform::audio::default_sample_rate / 20;
    tail_peak = 0;
    for (std::size_t i = samples.size() > tail ? samples.size() - tail : 0; i < samples.size();
         ++i) {
      tail_peak = std::max(tail_peak, std::fabs(samples[i]));
    }
  }
  state.counters["tail_peak"] = tail_peak;
}
BENCHMARK(BM_Silence_AfterASong)->Unit(benchmark::kMillisecond);

// Half a second with the speaker idle, then half a second on with a rest: nothing may come out.
void BM_Silence_IdleAndResting(benchmark::State& state) {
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
BENCHMARK(BM_Silence_IdleAndResting)->Unit(benchmark::kMillisecond);

}  // namespace
