// The program in a desktop window, headless on SDL's offscreen video driver: the picture read
// back from the renderer against a rasteriser of its own, keys sent as SDL events, the window's
// layout, its waits, and the end when the window is closed.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/screen_flow.h"
#include "app_screen_fixture.h"
#include "console/text_screen.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_exit.h"
#include "platform/sim/simulated_pc.h"
#include "platform/window/window_pc.h"

namespace velloran::platform::window {
namespace {

using sim::ProgramEnded;
using sim::SimulatedPc;

// ---- a rasteriser of the test's own, from the font file ---------------------------------------

// The VGA's colour registers for the standard palette: 2/3 for a colour, 1/3 more for the bright
// ones, and brown with its green halved. Six bits widened to eight as the DAC's full scale.
std::uint32_t reference_colour(int number) {
  // A bright colour adds 21 to all three channels, so 14 has 63, 63, 21 and comes out as 0xFFFF55.
  const int low = number & 8 ? 21 : 0;
  int red = (number & 4 ? 42 : 0) + low;
  int green = (number & 2 ? 42 : 0) + low;
  const int blue = (number & 1 ? 42 : 0) + low;
  // The whole number is compared, so bright 14 keeps its full green. Colour 6 becomes 42, 21, 0,
  // which widens to 0xAA5500.
  if (number == 6) green = 21;
  // The channels can only be 0, 21, 42 or 63, and these widen without a remainder to 0, 85, 170
  // and 255, so the integer division loses nothing.
  auto widen = [](int six_bits) { return static_cast<std::uint32_t>(six_bits * 255 / 63); };
  return widen(red) << 16 | widen(green) << 8 | widen(blue);
}

// The font file's glyphs by Unicode character (a PSF1 font with its table, as Debian ships it).
struct ReferenceFont {
  // The whole unpacked file. glyph() hands out pointers into it, so it must not grow or move once
  // the constructor is done.
  std::vector<std::uint8_t> bytes;
  int height = 0;
  std::size_t glyph_count = 0;
  // Pairs of character and glyph number in file order. Several characters may share one glyph.
  std::vector<std::pair<char32_t, std::size_t>> table;

  // Unpacks the file, then walks its Unicode table once. If the file does not open, the table
  // stays empty and glyph() answers nullptr for every character, so the tests fail on their
  // expectations instead of crashing here.
  explicit ReferenceFont(const char* path) {
    gzFile file = gzopen(path, "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return;
    std::array<std::uint8_t, 4096> chunk;
    int got;
    // gzread gives 0 at the end and a negative number on an error; both end the loop.
    while ((got = gzread(file, chunk.data(), chunk.size())) > 0) {
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    gzclose(file);
    // The two magic bytes of a PSF1 file. at() throws if nothing was read.
    EXPECT_EQ(bytes.at(0), 0x36);
    EXPECT_EQ(bytes.at(1), 0x04);
    height = bytes[3];
    // Bit 0 of the mode byte doubles the number of glyphs.
    glyph_count = bytes[2] & 1 ? 512 : 256;
    // The table follows the 4 header bytes and the glyphs, one byte a row: 256 glyphs of 16 rows
    // put it at 4 + 4096 = 4100.
    std::size_t at = 4 + glyph_count * height;
    for (std::size_t glyph = 0; glyph < glyph_count; ++glyph) {
      bool sequence = false;
      while (true) {
        // Table values are 16 bits, low byte first. Each glyph has its own run of values, closed
        // by 0xFFFF, so the glyph number advances only there.
        const char32_t value = bytes[at] | bytes[at + 1] << 8;
        at += 2;
        if (value == 0xFFFF) break;
        // 0xFFFE opens the sequences of combined characters, which come after a glyph's single
        // characters. Everything from there to 0xFFFF is passed over, or parts of a sequence would
        // be taken for characters of their own.
        if (value == 0xFFFE) sequence = true;
        if (!sequence) table.emplace_back(value, glyph);
      }
    }
  }
  // Searches the table from the front, so the first glyph listed for a character wins. Glyph 65 at
  // height 16 starts at byte 4 + 1040 = 1044. The pointer is good only as long as this object
  // lives; nullptr means that the font lacks the character.
  const std::uint8_t* glyph(char32_t character) const {
    for (const auto& [c, g] : table) {
      if (c == character) return bytes.data() + 4 + g * height;
    }
    return nullptr;
  }
};

// Code page 437 to Unicode for what the screens use: ASCII and the upper half.
char32_t reference_unicode(std::uint8_t code) {
  if (code >= 32 && code < 127) return code;
  // Codes 0 to 31 and 127 have no reference here. Using one fails the test, and a space then
  // stands in so that the rest of the picture can still be compared.
  EXPECT_GE(code, 128) << "no reference glyph for code " << int{code};
  if (code < 128) return U' ';
  const std::string_view utf8 = testing::cp437_upper[code - 128];
  // Read as unsigned bytes: a plain char may be signed, and UTF-8 bytes from 0x80 up would then be
  // negative in the shifts.
  const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
  // Two bytes carry 5 and 6 bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9, é.
  if (utf8.size() == 2) return (b[0] & 0x1F) << 6 | (b[1] & 0x3F);
  // Three bytes carry 4, 6 and 6 bits: E2 96 88 gives 0x2000 | 0x580 | 8 = 0x2588, the full block.
  return (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
}

// The line characters 179 (│) to 218 (┌) as the VGA's character generator draws them: the
// console font folds the double and mixed lines onto the single ones.
constexpr std::uint8_t vga_line_glyphs[40][16] = {
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 179
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 180
    {0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 181
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xFC, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 182
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 183
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 184
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xEC, 0x0C, 0xEC, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 185
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 186
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x0C, 0xEC, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 187
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xEC, 0x0C, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 188
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 189
    {0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x18, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 190
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 191
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 192
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 193
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 194
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x1F, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 195
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 196
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 197
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 198
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x7F, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 199
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6F, 0x60, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 200
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x60, 0x6F, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 201
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xEF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 202
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xEF, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 203
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6F, 0x60, 0x6F, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 204
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 205
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xEF, 0x00, 0xEF, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 206
    {0x18, 0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 207
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 208
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x18, 0xFF, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 209
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 210
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 211
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x1F, 0x18, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 212
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 213
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 214
    {0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0xFF, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C,
     0x6C},  // 215
    {0x18, 0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0xFF, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 216
    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00},  // 217
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
     0x18},  // 218
};

// Draws the cells pixel by pixel into a 720 x 400 picture, sharing only the font's path with the
// code under test. It knows neither cursor nor blinking: attribute bit 7 is ignored and every
// character is drawn lit, so compare it only with pictures that have no cursor and no blinking
// cell in its off half.
std::vector<std::uint32_t> reference_picture(const CellMemory& cells) {
  // Static, so the file is unpacked and its table read on the first call only.
  static const ReferenceFont font(vga::vga_font_path);
  std::vector<std::uint32_t> out(720 * 400, 0);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const ScreenCell cell = cells[row * 80 + column];
      // The line characters must come from the table above; the font file would give single lines
      // for the double ones.
      const std::uint8_t* glyph = cell.code >= 179 && cell.code <= 218
                                      ? vga_line_glyphs[cell.code - 179]
                                      : font.glyph(reference_unicode(cell.code));
      // A missing glyph fails the test, and the cell is then filled with its background.
      EXPECT_NE(glyph, nullptr) << "code " << int{cell.code};
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          // Column 9 repeats column 8 for the line-drawing codes C0h to DFh.
          const int source_x = x == 8 ? (cell.code >= 0xC0 && cell.code <= 0xDF ? 7 : -1) : x;
          // A source_x of -1 marks a ninth column that stays background. Bit 7 is the leftmost
          // pixel, hence the shift by 7 - source_x.
          const bool lit = glyph != nullptr && source_x >= 0 && (glyph[y] >> (7 - source_x) & 1);
          // Cells are 9 x 16 pixels: row 2, column 3, y 5, x 8 lands at 37 * 720 + 27 + 8 = 26675.
          // The low four attribute bits are the foreground and the next three the background, so
          // 0x1F is colour 15 on colour 1.
          out[(row * 16 + y) * 720 + column * 9 + x] =
              reference_colour(lit ? cell.attribute & 15 : cell.attribute >> 4 & 7);
        }
      }
    }
  }
  return out;
}

// ---- the fixture ---------------------------------------------------------------------------

std::atomic<std::int64_t> fake_now{0};
// The window's clock in the fixture. It stands still until a test stores a new time in fake_now,
// which makes the blink phases exact.
std::int64_t fake_clock() {
  return fake_now.load();
}

// The start of a frame at 70 frames a second. Multiplying first keeps the precision: frame 8 is
// 114,285,714 ns. The division rounds down, so the result can lie a fraction of a nanosecond
// before the frame really begins.
constexpr std::int64_t ns_of_frames(std::int64_t frames) {
  return frames * 1'000'000'000 / 70;
}

// No display needed, and SDL's own software renderer, so that no graphics driver is loaded and
// what is read back is exactly what was drawn.
void use_headless_video() {
  // SDL reads these when its video starts, so they must be set before a window is opened. The
  // final 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// Gives each test a fresh window with the simulated PC behind it. Keys are pushed onto SDL's event
// queue and the window takes them from there when it is asked about keys or waits, so a test has
// to make such a call before it looks at their effect.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_headless_video();
    fake_now = 0;
    WindowOptions options;
    // 720 x 540 is 4:3, so the picture fills the window without bars. screenshot() is still
    // compared at 720 x 400, the size before stretching.
    options.width = 720;
    options.height = 540;
    options.clock_ns = fake_clock;
    auto opened = WindowPc::open(options);
    ASSERT_TRUE(opened) << opened.problem().message;
    window = std::move(*opened);
    // The simulated PC takes all three roles at the end of the program, so a close shows up as a
    // ProgramEnded exception and as state that a test can ask for, and the test process lives on.
    window->set_end_roles({&pc, &pc, &pc});
  }

  // Sends an SDL key press (and its text, if any) as if typed into the window.
  void press(SDL_Scancode scancode, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window->sdl_window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    // The key symbol follows from the position through the current layout, as in a real press.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
    // Text is a separate event after the press, the order in which SDL reports typing.
    if (text != nullptr) type_text(text);
  }
  void type_text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window->sdl_window());
    // Copies at most what the event's fixed text field holds and always ends it with a zero.
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
  }
  // Empties the key queue, so what a test or case pushes next starts from nothing.
  std::vector<KeyCode> keys_waiting() {
    std::vector<KeyCode> keys;
    while (window->key_waiting()) keys.push_back(window->take_key());
    return keys;
  }

  // Declared before the window, so destroyed after it: the window holds pointers to it from
  // set_end_roles().
  SimulatedPc pc;
  std::unique_ptr<WindowPc> window;
};

// Gives an empty string for equal pictures, so tests compare with "" and a failure prints the
// place. Only the first difference is described, the others are counted. Index 1445 at width 720
// is x 5, y 2; colours are printed in decimal.
std::string first_difference(const std::vector<std::uint32_t>& got,
                             const std::vector<std::uint32_t>& want, int width) {
  if (got.size() != want.size()) return "sizes differ";
  int differing = 0;
  std::string first;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (differing++ == 0) {
      first = "first at x " + std::to_string(i % width) + ", y " + std::to_string(i / width) +
              ": " + std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
    }
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ, " + first;
}

TEST_F(WindowTest, IndexMenuShowsPixelForPixelAsTheVgaDrawsIt) {
  console::start_console({*window, *window, pc, *window, pc});
  console::set_colour(7, 0);
  console::clear_screen();
  app::draw_index_menu();
  console::present_screen();
  // Without this check a blank screen would pass too, since both pictures are drawn from the same
  // cells.
  ASSERT_NE(window->cells()[cell_index(2, 40)].code, ' ');  // the frame was drawn
  EXPECT_EQ(first_difference(window->screenshot(), reference_picture(window->cells()), 720), "");
}

TEST_F(WindowTest, EveryColourPairShowsAsTheVgaDrawsIt) {
  // All 128 pairs of foreground and background, with box-drawing codes on both sides of C0h to
  // check column 9 (the font's own glyphs: B3h to DAh).
  for (int i = 0; i < 25 * 80; ++i) {
    // Codes run from 179 to 218 and attributes from 0 to 127. The pairing repeats after 640 cells,
    // so each code meets 16 different attributes, and all of it fits into the 2000 cells. Bit 7
    // stays clear, so nothing blinks.
    const int code = 0xB3 + i % 40;
    window->cells()[i] = {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(i % 128)};
  }
  EXPECT_EQ(first_difference(window->screenshot(), reference_picture(window->cells()), 720), "");
}

TEST_F(WindowTest, BlinkingCellsAndTheCursorBlinkAtTheirRates) {
  window->cells()[cell_index(1, 1)] = {219, 0x8E};  // blinking yellow block on black
  window->cells()[cell_index(3, 2)] = {' ', 0x1F};  // where the cursor stands: white on blue
  window->place_cursor(3, 2);
  window->show_cursor(true);
  // A pixel inside the block at row 1, column 1. Each call takes a new screenshot, so it sees the
  // time set just before.
  const auto block_pixel = [&] { return window->screenshot()[5 * 720 + 4]; };
  const auto cursor_pixel = [&] { return window->screenshot()[(32 + 13) * 720 + 9 + 4]; };
  struct Phase {
    std::int64_t frame;
    bool block_shown;
    bool cursor_shown;
  };
  // Characters are on for 16 of 32 frames, the cursor for 8 of 16. Frame 40 is 8 in both cycles:
  // character on, cursor off. Frame 48 is 16 and 0: character off, cursor on.
  const Phase phases[] = {{0, true, true},   {7, true, true},   {8, true, false},
                          {15, true, false}, {16, false, true}, {31, false, false},
                          {32, true, true},  {40, true, false}, {48, false, true}};
  for (const Phase& phase : phases) {
    // The extra microsecond makes up for the rounding down in ns_of_frames(), which could
    // otherwise leave the clock in the frame before.
    fake_now = ns_of_frames(phase.frame) + 1000;
    EXPECT_EQ(block_pixel(), phase.block_shown ? 0xFFFF55u : 0u) << "frame " << phase.frame;
    EXPECT_EQ(cursor_pixel(), phase.cursor_shown ? 0xFFFFFFu : 0x0000AAu)
        << "frame " << phase.frame;
  }
  window->show_cursor(false);
  // At time 0 the cursor would be in its lit half, so a blue pixel here proves that it is hidden
  // and not merely blinked off.
  fake_now = 0;
  EXPECT_EQ(cursor_pixel(), 0x0000AAu);
}

TEST_F(WindowTest, KeysArriveAsThePcKeyboardGivesThem) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;  // the text input that follows the press, if any
    // Character and scan code of each key expected, in order; empty when the press must give none.
    std::vector<KeyCode> keys;
  };
  // For typed text the character decides, not the key struck: @ from AltGr+Q has the scan code of
  // the 2 key, and keypad 4 with Num Lock that of the upper 4. Characters of the upper half carry
  // scan code 0. Keys without a character have 0 first and are told apart by their scan code. With
  // Ctrl or left Alt the press itself gives the key, so the text must not add a second one.
  const Case cases[] = {
      {"a", SDL_SCANCODE_A, KMOD_NONE, "a", {{'a', 0x1E}}},
      {"Shift+A", SDL_SCANCODE_A, KMOD_LSHIFT, "A", {{'A', 0x1E}}},
      {"5", SDL_SCANCODE_5, KMOD_NONE, "5", {{'5', 0x06}}},
      {"space", SDL_SCANCODE_SPACE, KMOD_NONE, " ", {{' ', 0x39}}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {{13, 0x1C}}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, nullptr, {{13, 0x1C}}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, {{8, 0x0E}}},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {{27, 0x01}}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, nullptr, {{9, 0x0F}}},
      {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, nullptr, {{0, 0x0F}}},
      {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, nullptr, {{0, 0x4B}}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, nullptr, {{0, 0x48}}},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, nullptr, {{0, 0x73}}},
      {"Alt+Up", SDL_SCANCODE_UP, KMOD_LALT, nullptr, {{0, 0x98}}},
      {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, {{0, 0x53}}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, nullptr, {{0, 0x3B}}},
      {"Shift+F2", SDL_SCANCODE_F2, KMOD_LSHIFT, nullptr, {{0, 0x55}}},
      {"F12", SDL_SCANCODE_F12, KMOD_NONE, nullptr, {{0, 0x86}}},
      {"Ctrl+C, its text dropped", SDL_SCANCODE_C, KMOD_LCTRL, "c", {{3, 0x2E}}},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, KMOD_LCTRL, nullptr, {{0, 0x00}}},
      {"Alt+X, its text dropped", SDL_SCANCODE_X, KMOD_LALT, "x", {{0, 0x2D}}},
      {"Alt+1", SDL_SCANCODE_1, KMOD_LALT, nullptr, {{0, 0x78}}},
      {"AltGr+Q typing @", SDL_SCANCODE_Q, KMOD_RALT | KMOD_MODE, "@", {{'@', 0x03}}},
      {"keypad 4 without Num Lock", SDL_SCANCODE_KP_4, KMOD_NONE, nullptr, {{0, 0x4B}}},
      {"keypad 4 with Num Lock", SDL_SCANCODE_KP_4, KMOD_NUM, "4", {{'4', 0x05}}},
      {"a letter of the upper half", SDL_SCANCODE_E, KMOD_NONE, "\xC3\xA9", {{130, 0}}},
      {"two characters at once",
       SDL_SCANCODE_UNKNOWN,
       KMOD_NONE,
       "\xC2\xBDx",
       {{171, 0}, {'x', 0x2D}}},
      {"a character code page 437 lacks", SDL_SCANCODE_E, KMOD_NONE, "\xE2\x82\xAC", {}},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr, {}},
  };
  for (const Case& c : cases) {
    // An unknown scan code marks text that arrives without a press.
    if (c.scancode == SDL_SCANCODE_UNKNOWN) {
      type_text(c.text);
    } else {
      press(c.scancode, c.mod, c.text);
    }
    EXPECT_EQ(keys_waiting(), c.keys) << c.what;
  }
}

TEST_F(WindowTest, KeysQueueInTheOrderStruckUntilTaken) {
  press(SDL_SCANCODE_1, KMOD_NONE, "1");
  press(SDL_SCANCODE_2, KMOD_NONE, "2");
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(window->key_waiting());
  EXPECT_TRUE(window->key_waiting());  // asking does not take it
  EXPECT_EQ(keys_waiting(), (std::vector<KeyCode>{{'1', 0x02}, {'2', 0x03}, {13, 0x1C}}));
  EXPECT_FALSE(window->key_waiting());
}

TEST_F(WindowTest, AltEnterTogglesFullScreenAndIsNoKey) {
  ASSERT_FALSE(window->full_screen());
  press(SDL_SCANCODE_RETURN, KMOD_LALT);
  // Taking the keys comes before asking for full screen, so that the window has handled the event
  // by then.
  EXPECT_TRUE(keys_waiting().empty());
  EXPECT_TRUE(window->full_screen());
  press(SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_TRUE(keys_waiting().empty());
  EXPECT_FALSE(window->full_screen());
}

TEST_F(WindowTest, ClosingTheWindowSilencesTheSpeakerAndEndsWithStatusZero) {
  for (const bool as_window_event : {false, true}) {
    // The first round ends by destroying the window, so the second builds a new one.
    if (!window) SetUp();
    // Ticks and speaker are set going first, or the checks that they have stopped would prove
    // nothing.
    pc.start_fast_ticks([] {});
    pc.speaker_on();
    SDL_Event event{};
    if (as_window_event) {
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = SDL_GetWindowID(window->sdl_window());
    } else {
      event.type = SDL_QUIT;
    }
    SDL_PushEvent(&event);
    int status = -1;
    try {
      // The end of the program comes out of this wait as an exception. If the close were missed,
      // the wait would run out after 5 seconds and the status would stay -1.
      window->wait_for_key(sim::clocks_from_seconds(5));
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(pc.speaker_is_on());
    EXPECT_FALSE(pc.fast_ticks_running());
    EXPECT_FALSE(pc.masked());
    // The WindowPc object still exists here; only its SDL window has been given up.
    EXPECT_EQ(window->sdl_window(), nullptr);  // the window is gone
    window.reset();
  }
}

TEST_F(WindowTest, ClosingTheWindowExitsTheProcessWithStatusZero) {
  // The child process runs the test binary afresh up to the statement below, instead of going on
  // from a fork of a process in which SDL may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  window.reset();
  // The child gets a real process exit as its third role in place of the simulated PC. Its loop
  // has no other way out than that exit, and status 3 tells a window that did not open from a
  // proper end.
  EXPECT_EXIT(
      {
        auto opened = WindowPc::open({});
        if (!opened) std::exit(3);
        auto w = std::move(*opened);
        host::HostProgramExit exit(WindowPc::hand_back_window, nullptr);
        w->set_end_roles({&pc, &pc, &exit});
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        while (true) w->wait_for_key(sim::clocks_from_seconds(1));
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, WaitsReturnForAKeyOrWhenTheTimeIsUp) {
  // Measured on the host's steady clock, since the fixture's own clock stands still during the
  // waits.
  const auto seconds_of = [](auto body) {
    const std::int64_t start = host::steady_nanoseconds();
    body();
    return static_cast<double>(host::steady_nanoseconds() - start) / 1e9;
  };
  EXPECT_GE(seconds_of([&] { window->sleep(sim::clocks_from_seconds(0.2)); }), 0.2);
  EXPECT_GE(seconds_of([&] { window->wait_for_key(sim::clocks_from_seconds(0.1)); }), 0.1);
  press(SDL_SCANCODE_A, KMOD_NONE, "a");
  // The limit is far below the 30 seconds asked for, yet leaves room for a slow machine.
  EXPECT_LT(seconds_of([&] { window->wait_for_key(sim::clocks_from_seconds(30)); }), 10.0);
  EXPECT_TRUE(window->key_waiting());
  // A key struck during a sleep stays queued and does not end the sleep.
  EXPECT_GE(seconds_of([&] { window->sleep(sim::clocks_from_seconds(0.1)); }), 0.1);
  EXPECT_EQ(keys_waiting(), (std::vector<KeyCode>{{'a', 0x1E}}));
}

// A tick source on a thread of its own, as the sound card's would be.
class ThreadTicks final : public TickSource {
 public:
  // Destroying a std::thread that is still joinable ends the process, so the thread is always
  // joined first.
  ~ThreadTicks() override { stop_fast_ticks(); }
  void start_fast_ticks(TickHandler handler) override {
    // Set before the thread starts, or the loop could find it false and end without a tick.
    running_ = true;
    // The handler is captured by value, because the thread goes on using it after this call has
    // returned.
    thread_ = std::thread([this, handler] {
      while (running_) {
        handler();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  void stop_fast_ticks() override {
    // The flag has to fall before the join, or the loop would never end. joinable() lets a second
    // stop, such as the destructor's after an explicit one, do nothing.
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  void pass_tick_on() override {}
  void acknowledge_tick() override {}
  void mask_tick() override {}
  void unmask_tick() override {}
  // WindowTickSource has to do this waiting itself, in the window; a call that reaches the inner
  // source fails the test.
  void wait_for_news(const std::atomic<std::uint32_t>&, std::uint32_t) override {
    ADD_FAILURE() << "the window's tick source waits in the window";
  }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

// Shared between the tick thread, which raises them, and the test, which reads them; hence atomic.
std::atomic<std::uint32_t> test_news{0};
std::atomic<int> ticks_run{0};

TEST_F(WindowTest, MusicWaitsSleepInTheWindowAndWakeOnTheTicksNews) {
  ThreadTicks inner;
  WindowTickSource ticks(inner, *window);
  test_news = 0;
  ticks_run = 0;
  ticks.start_fast_ticks([] {
    // Every tenth tick brings news. The value is raised before the notification, so a woken waiter
    // finds it changed.
    if (++ticks_run % 10 == 0) {
      test_news.fetch_add(1);
      test_news.notify_all();
    }
  });
  for (std::uint32_t seen = 0; seen < 5; ++seen) {
    ticks.wait_for_news(test_news, seen);
    // Greater, not equal to seen + 1: the ticks run on and may have raised the value more than
    // once.
    EXPECT_GT(test_news.load(), seen);
  }
  ticks.stop_fast_ticks();
  // The last wait needs the news to reach 5, which takes 5 * 10 = 50 ticks.
  EXPECT_GE(ticks_run.load(), 50);
}

TEST_F(WindowTest, PictureKeepsItsShapeInTheWindowWithBarsInTheBorderColour) {
  window.reset();
  WindowOptions wide;
  // At height 540 a 4:3 picture is 720 wide, which leaves (1200 - 720) / 2 = 240 on each side: the
  // picture covers x 240 to 959, and the pixels checked lie on both sides of each edge.
  wide.width = 1200;
  wide.height = 540;
  auto opened = WindowPc::open(wide);
  ASSERT_TRUE(opened) << opened.problem().message;
  window = std::move(*opened);
  for (int i = 0; i < 25 * 80; ++i) window->cells()[i] = {' ', 0x40};  // red everywhere
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> shown = window->window_pixels(width, height);
  ASSERT_EQ(width, 1200);
  ASSERT_EQ(height, 540);
  // Holds shown by reference, so it reads the second picture too after the assignment below.
  const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * width + x]; };
  EXPECT_EQ(at(0, 270), 0u);
  EXPECT_EQ(at(239, 270), 0u);
  EXPECT_EQ(at(240, 0), 0xAA0000u);
  EXPECT_EQ(at(959, 539), 0xAA0000u);
  EXPECT_EQ(at(960, 270), 0u);
  window->set_border(1);
  shown = window->window_pixels(width, height);
  EXPECT_EQ(at(100, 100), 0x0000AAu);
  EXPECT_EQ(at(600, 270), 0xAA0000u);
}

TEST(WindowLayout, LargestFourThreeRectangleCentredAndScaledByWholePixelsFirst) {
  struct Case {
    int width, height;
    SDL_Rect picture;
    int prescale_x, prescale_y;
  };
  // The prescale is the picture's size over 720 and over 400, rounded down but at least 1. For
  // 2160 x 1620 that is 3 and 4 (from 4.05); 320 x 240 would give 0 and gets 1. At 800 x 1000 the
  // width sets the limit: 800 x 600, with 200 free above and below.
  const Case cases[] = {
      {720, 540, {0, 0, 720, 540}, 1, 1},       {1440, 1080, {0, 0, 1440, 1080}, 2, 2},
      {1920, 1080, {240, 0, 1440, 1080}, 2, 2}, {800, 1000, {0, 200, 800, 600}, 1, 1},
      {2160, 1620, {0, 0, 2160, 1620}, 3, 4},   {320, 240, {0, 0, 320, 240}, 1, 1},
      {3840, 2160, {480, 0, 2880, 2160}, 4, 5},
  };
  for (const Case& c : cases) {
    const WindowLayout layout = layout_for(c.width, c.height);
    EXPECT_EQ(layout.picture.x, c.picture.x) << c.width << " x " << c.height;
    EXPECT_EQ(layout.picture.y, c.picture.y) << c.width << " x " << c.height;
    EXPECT_EQ(layout.picture.w, c.picture.w) << c.width << " x " << c.height;
    EXPECT_EQ(layout.picture.h, c.picture.h) << c.width << " x " << c.height;
    EXPECT_EQ(layout.prescale_x, c.prescale_x) << c.width << " x " << c.height;
    EXPECT_EQ(layout.prescale_y, c.prescale_y) << c.width << " x " << c.height;
  }
}

TEST(WindowOpening, WithoutTheFontOrADisplayItSaysWhyInOneLine) {
  // With a working video driver, the missing font is the only reason left for the refusal.
  use_headless_video();
  WindowOptions no_font;
  no_font.font_path = "/nonexistent/Uni2-VGA16.psf.gz";
  // Why the window does not open, in one line.
  const auto refusal = [](const WindowOptions& options) {
    const auto opened = WindowPc::open(options);
    return opened ? std::string("(it opened)") : opened.problem().message;
  };
  std::string problem = refusal(no_font);
  EXPECT_NE(problem.find("console-setup-linux"), std::string::npos) << problem;
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;

  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  problem = refusal({});
  // rfind from position 0 finds the text only at the very start of the message.
  EXPECT_EQ(problem.rfind("no display", 0), 0u) << problem;
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;

  // No desktop at all: said before SDL is asked (which might take the console's graphics).
  const std::string display = SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "";
  // Both values are copied into strings, because the pointers from the environment need not
  // outlive the unsetenv calls.
  const std::string wayland = SDL_getenv("WAYLAND_DISPLAY") ? SDL_getenv("WAYLAND_DISPLAY") : "";
  // The driver name goes as well, so that the refusal rests on the two display variables alone.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(refusal({}), "no display for the window: neither DISPLAY nor WAYLAND_DISPLAY is set");
  // The environment belongs to the whole process, so later tests would see the change. A variable
  // that was unset or empty stays unset.
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  use_headless_video();
}

}  // namespace
}  // namespace velloran::platform::window
