#include <benchmark/benchmark.h>

#include <string>

#include "console/music_hooks.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;

// A phrase in the manner of the catalogue's tunes: settings, dotted notes, accidentals, rests.
constexpr std::string_view phrase = "T120 O3 L8 MN C D E4 F8. G16 A4 B- >C2 < P8 G A B4 >C4. D8 E2";

std::string melody(std::string_view settings, std::string_view body, int copies) {
  std::string text(settings);
  for (int i = 0; i < copies; ++i) text += body;
  return text;
}

struct SimRig {
  explicit SimRig(bool batched = true) : pc(platform::sim::SimOptions{.keep_tone_log = false}) {
    console::start_console({pc, pc, pc, pc, pc});
    music::init_music_output(pc, pc);
    music::reset_music();
    console::set_music_hooks({.beep = music::ring_bell,
                              .wait_player_idle = music::wait_player_idle,
                              .shutdown_music_output = music::shutdown_music_output});
    if (batched) pc.batch_quiet_ticks({music::quiet_ticks_ahead, music::skip_quiet_ticks});
  }
  platform::sim::SimulatedPc pc;
};

// play_music with the queue drained by the simulated player in virtual time, its quiet ticks
// run in stretches (or every tick one by one).
void play_on_simulated_pc(benchmark::State& state, const std::string& text, bool batched = true) {
  SimRig rig(batched);
  for (auto _ : state) music::play_music(text);
  music::wait_player_idle();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["player_ticks_per_char"] = static_cast<double>(rig.pc.fast_ticks_run()) /
                                            static_cast<double>(state.iterations() * text.size());
}

void BM_PlayMusic_Phrase(benchmark::State& state) {
  play_on_simulated_pc(state, melody("", phrase, 4));
}
BENCHMARK(BM_PlayMusic_Phrase);

void BM_PlayMusic_Phrase_EveryTick(benchmark::State& state) {
  play_on_simulated_pc(state, melody("", phrase, 4), false);
}
BENCHMARK(BM_PlayMusic_Phrase_EveryTick);

// The fastest tunes the language can write: every note 8 ticks.
void BM_PlayMusic_ShortestNotes(benchmark::State& state) {
  play_on_simulated_pc(state, melody("T255 L64 O4 ", "C D E F G A B > C < ", 20));
}
BENCHMARK(BM_PlayMusic_ShortestNotes);

// The interpreter alone: the NoteEntries a string would queue, listed without sound.
void BM_InterpretMusic(benchmark::State& state) {
  const std::string text = melody("", phrase, 16);
  for (auto _ : state) {
    music::MusicState settings;
    benchmark::DoNotOptimize(music::interpret_music(text, settings));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InterpretMusic);

void BM_ValidateMusic(benchmark::State& state) {
  const std::string text = melody("", phrase, 16);
  for (auto _ : state) benchmark::DoNotOptimize(music::validate_music(text));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValidateMusic);

}  // namespace
