#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.h"
#include "console/keyboard_input.h"
#include "console/text_screen.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;

// Heap allocations per iteration, counted over `allocations` gathered by the benchmark.
void report_allocations(benchmark::State& state, std::uint64_t allocations) {
  state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
}

// A full screen of 2000 cells printed through the console into the simulated display, a row
// at a time as the screens draw it.
void BM_PrintFullScreen(benchmark::State& state) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  const console::Text row(80, 'x');
  const std::uint64_t before = bench::allocations_so_far();
  for (auto _ : state) {
    for (int r = 1; r <= 25; ++r) {
      console::move_cursor(r, 1);
      console::print_text(row);
    }
    benchmark::DoNotOptimize(pc.screen());
  }
  report_allocations(state, bench::allocations_so_far() - before);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PrintFullScreen);

// 2000 characters in one call from row 24: 25 wraps, each a scroll of the window.
void BM_PrintScrollingText(benchmark::State& state) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  const console::Text text(2000, 'y');
  const std::uint64_t before = bench::allocations_so_far();
  for (auto _ : state) {
    console::move_cursor(24, 1);
    console::print_text(text);
    benchmark::DoNotOptimize(pc.screen());
  }
  report_allocations(state, bench::allocations_so_far() - before);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PrintScrollingText);

// A newline on row 24: one scroll of the window.
void BM_ScrollWindow(benchmark::State& state) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  console::move_cursor(24, 1);
  const std::uint64_t before = bench::allocations_so_far();
  for (auto _ : state) {
    console::print_newline();
    benchmark::DoNotOptimize(pc.screen());
  }
  report_allocations(state, bench::allocations_so_far() - before);
}
BENCHMARK(BM_ScrollWindow);

// A full 255-character line typed, echoed and ended on row 25 (only the entry itself counts
// allocations; scripting the keys is done with the timer paused).
void BM_EchoFullLine(benchmark::State& state) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  const std::string keys = std::string(255, 'k') + "\r";
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pc.type(keys);
    console::move_cursor(25, 1);
    state.ResumeTiming();
    const std::uint64_t before = bench::allocations_so_far();
    console::read_line("", true, true);
    allocations += bench::allocations_so_far() - before;
  }
  report_allocations(state, allocations);
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_EchoFullLine);

}  // namespace
