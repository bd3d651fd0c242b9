#include <benchmark/benchmark.h>

#include "console/text_screen.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;

// A full screen of 2000 cells printed through the console into the simulated display.
void BM_PrintFullScreen(benchmark::State& state) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  const console::Text row(80, 'x');
  for (auto _ : state) {
    for (int r = 1; r <= 25; ++r) {
      console::move_cursor(r, 1);
      console::print_text(row);
    }
    benchmark::DoNotOptimize(pc.screen());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PrintFullScreen);

}  // namespace
