#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_picture.h"

namespace {

using namespace velloran::platform;
using namespace velloran::platform::terminal;

// A busy screen: text in a few colours inside a frame, as the song screens are.
CellMemory busy_screen() {
  CellMemory cells{};
  for (int i = 0; i < screen_rows * screen_columns; ++i) {
    const int column = i % screen_columns;
    const bool frame = column == 3 || column == 76;
    cells[i] = {static_cast<std::uint8_t>(frame ? 0xBA : 'a' + i % 26),
                static_cast<std::uint8_t>(frame ? 0x4F : 0x74)};
  }
  return cells;
}

// Drawing a whole screen on a terminal that shows nothing of it yet.
void BM_FullFrame(benchmark::State& state) {
  const CellMemory cells = busy_screen();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TerminalPicture picture;
    out.clear();
    render_frame(picture, {cells, true, {1, 1}, false}, static_cast<ColourDepth>(state.range(0)),
                 out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullFrame)->Arg(0)->Arg(1);

// The frame of one typed character: the cost of every present() at a prompt.
void BM_OneCellFrame(benchmark::State& state) {
  CellMemory cells = busy_screen();
  TerminalPicture picture;
  std::string out;
  render_frame(picture, {cells, true, {25, 3}, true}, ColourDepth::truecolour, out);
  std::uint8_t code = 'a';
  for (auto _ : state) {
    cells[cell_index(25, 3)].code = code = code == 'z' ? 'a' : code + 1;
    out.clear();
    render_frame(picture, {cells, true, {25, 3}, true}, ColourDepth::truecolour, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OneCellFrame);

void BM_DecodeKeys(benchmark::State& state) {
  const std::string typed = std::string("hello\r\x1b[A\x1b[1;5C\xc3\xa9\x1bOP") + "29\r";
  KeyQueue keys;
  for (auto _ : state) {
    KeyDecoder decoder;
    decode_bytes(decoder, typed, 0, keys);
    while (!keys.empty()) benchmark::DoNotOptimize(keys.pop());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace
