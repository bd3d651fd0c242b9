// The speaker renderer's cost: offline rendering of whole songs as a multiple of real time, and
// the share of one core that the sound card's callback takes while a melody plays.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/live_speaker.h"
#include "platform/audio/offline_speaker.h"

namespace {

using namespace velloran;
using namespace velloran::platform::audio;

void play_song(platform::TickSource& ticks, platform::ToneGenerator& tone, int number) {
  music::init_music_output(ticks, tone);
  music::reset_music();
  for (std::string_view phrase : app::song_record(number).melody) music::play_music(phrase);
  music::wait_player_idle();
}

// A whole song rendered offline into nothing (each block is handed to a sink that only keeps it
// from being optimised away, so the figure is the renderer's alone).
void BM_OfflineRender_Song(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  RenderOptions options;
  options.speaker_cone = state.range(1) != 0;
  // Blocks of the sound card's size, or of one player tick as the export renders them.
  const std::size_t block =
      state.range(2) != 0
          ? options.rate * std::size_t{platform::clocks_per_player_tick} / platform::timer_clock_hz
          : offline_block_frames;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    OfflineSpeaker speaker(options, block);
    speaker.set_block_sink([](std::span<const float> block) {
      benchmark::DoNotOptimize(block.data());
      benchmark::ClobberMemory();
    });
    play_song(speaker, speaker, number);
    speaker.render_until_quiet();
    frames += speaker.frames_rendered();
  }
  // Seconds of sound per second of processor time.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / options.rate, benchmark::Counter::kIsRate);
  state.counters["song_seconds"] =
      static_cast<double>(frames) / options.rate / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OfflineRender_Song)
    ->ArgsProduct({{1, 12, 27}, {0, 1}, {0}})
    ->Args({27, 0, 1})
    ->ArgNames({"song", "cone", "tick_blocks"})
    ->Unit(benchmark::kMillisecond);

// The work of one sound card callback: a block while a melody plays (a tone change every few
// blocks, every edge band-limited).
struct LoopingTune {
  static inline SpeakerEngine* engine = nullptr;
  static inline std::uint32_t tick_count = 0;
  static void tick() {
    static constexpr std::uint16_t divisors[] = {2259, 2008, 1807, 1694, 1506, 1355, 1205, 1129};
    const std::uint32_t k = tick_count++;
    if (k % 87 == 0) set_tone_divisor(*engine, divisors[k / 87 % 8]);
    if (k % 87 == 76) set_tone_divisor(*engine, platform::inaudible_divisor);
  }
};

void BM_CallbackBlock_WhilePlaying(benchmark::State& state) {
  const auto block = static_cast<std::size_t>(state.range(0));
  auto engine = std::make_unique<SpeakerEngine>();
  reset_engine(*engine, {});
  LoopingTune::engine = engine.get();
  start_fast_ticks(*engine, &LoopingTune::tick);
  speaker_on(*engine);
  std::vector<float> out(block);
  for (auto _ : state) {
    render_block(*engine, out.data(), block);
    benchmark::DoNotOptimize(out.data());
  }
  const double block_seconds = static_cast<double>(block) / default_sample_rate;
  // Processor time over sound time, in percent of one core.
  state.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * block_seconds / 100,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallbackBlock_WhilePlaying)->Arg(240)->Arg(512);

// The whole sound path at its real pace: SDL's disk driver writing to /dev/null, one block every
// 10 ms, while a song plays; the process's processor time over the wall time it took.
void BM_SoundCard_SongAtRealPace(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "10", 1);
  auto cpu_seconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    SoundOptions options;
    options.block_frames = 480;
    LiveSpeaker speaker(options);
    if (speaker.path() != SoundPath::sound_card) {
      state.SkipWithError(speaker.stderr_note().c_str());
      break;
    }
    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    music::init_music_output(speaker, speaker);
    music::reset_music();
    music::play_music(app::song_record(1).melody[0]);
    music::wait_player_idle();
    cpu += cpu_seconds() - cpu_before;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  }
  state.counters["process_core_percent"] = wall > 0 ? 100 * cpu / wall : 0;
  state.counters["seconds_played"] = wall;
}
BENCHMARK(BM_SoundCard_SongAtRealPace)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
