// What a picture of the window costs: drawing the 720 x 400 pixels from the cells, and a whole
// frame (draw, upload, scale, present) at a few window sizes on SDL's offscreen driver with its
// software renderer (the slowest case: no graphics card does the scaling).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/vga/vga_font.h"
#include "platform/vga/vga_picture.h"
#include "platform/window/window_pc.h"

namespace {

using namespace velloran::platform;
using namespace velloran::platform::window;
using namespace velloran::platform::vga;

void fill_cells(CellMemory& cells, int salt) {
  for (int i = 0; i < screen_rows * screen_columns; ++i) {
    cells[i] = {static_cast<std::uint8_t>(32 + (i + salt) % 200),
                static_cast<std::uint8_t>((i + salt) % 128)};
  }
}

void BM_DrawPicture(benchmark::State& state) {
  const auto font = load_vga_font(vga_font_path);
  if (!font) {
    state.SkipWithError(font.problem().message.c_str());
    return;
  }
  const CellGlyphs glyphs = cell_glyphs(*font);
  CellMemory cells;
  fill_cells(cells, 0);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture_width) * picture_height);
  for (auto _ : state) {
    draw_picture(glyphs, cells, {}, pixels, picture_width);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMicrosecond);

// One frame with every cell changed, as after a clear and a new screen.
void BM_PresentChangedScreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  WindowOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  auto opened = WindowPc::open(options);
  if (!opened) {
    state.SkipWithError(opened.problem().message.c_str());
    return;
  }
  auto window = std::move(*opened);
  int salt = 0;
  for (auto _ : state) {
    fill_cells(window->cells(), ++salt);
    window->present();
  }
  state.counters["longest_ms"] = static_cast<double>(window->frame_figures().longest_ns) / 1e6;
}
BENCHMARK(BM_PresentChangedScreen)
    ->Args({720, 540})
    ->Args({1080, 810})
    ->Args({1440, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace
