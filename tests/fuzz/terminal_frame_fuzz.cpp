// Any cell contents, frame after frame, into the terminal renderer: codes, colours and blink,
// the cursor anywhere, both colour depths, terminals with and without colour erase, the grid lost
// now and then (a resize). Checks: no cell content ever reaches the terminal as a control byte
// (outside the renderer's own CSI sequences the bytes are printable UTF-8, with carriage return and
// line feed only as cursor moves); a terminal without colour erase shows every cell as wanted; a
// frame repeated sends nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_require.h"
#include "no_bce_screen.h"
#include "platform/terminal/terminal_picture.h"

namespace {

using namespace velloran::platform;
using namespace velloran::platform::terminal;

// The output as the renderer may write it: CSI sequences (parameters, intermediates, a final
// byte), CR and LF, and printable UTF-8 with no C1 control.
void require_no_control_from_cells(const std::string& out) {
  for (std::size_t i = 0; i < out.size();) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1B) {
      require(i + 1 < out.size() && out[i + 1] == '[');
      std::size_t end = i + 2;
      while (end < out.size() && static_cast<unsigned char>(out[end]) >= 0x20 &&
             static_cast<unsigned char>(out[end]) <= 0x3F) {
        ++end;
      }
      require(end < out.size());
      const auto final_byte = static_cast<unsigned char>(out[end]);
      require(final_byte >= 0x40 && final_byte <= 0x7E);
      i = end + 1;
      continue;
    }
    if (byte == '\r' || byte == '\n') {
      ++i;
      continue;
    }
    require(byte >= 0x20 && byte != 0x7F);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    require(byte < 0x80 || byte >= 0xC2);
    require(i + length <= out.size());
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(out[i + k]);
      require((next & 0xC0) == 0x80);
      c = (c << 6) | (next & 0x3F);
    }
    require(!(c >= 0x80 && c <= 0x9F));
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const ColourDepth depth = input.ConsumeBool() ? ColourDepth::truecolour : ColourDepth::ansi16;
  const bool erase_in_colour = input.ConsumeBool();
  const TerminalTraits traits{depth, erase_in_colour};
  TerminalPicture picture;
  velloran::testing::NoBceScreen plain;
  CellMemory cells{};
  cells.fill({' ', 0x07});
  for (int frame = 0; frame < 8 && input.remaining_bytes() > 0; ++frame) {
    const auto changes = input.ConsumeIntegralInRange<int>(0, 200);
    for (int k = 0; k < changes && input.remaining_bytes() > 0; ++k) {
      const auto at = input.ConsumeIntegralInRange<std::size_t>(0, cells.size() - 1);
      const auto run = input.ConsumeIntegralInRange<std::size_t>(1, 100);
      const ScreenCell cell{input.ConsumeIntegral<std::uint8_t>(),
                            input.ConsumeIntegral<std::uint8_t>()};
      for (std::size_t i = at; i < cells.size() && i < at + run; ++i) cells[i] = cell;
    }
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) picture.grid_known = false;
    const bool blink_visible = input.ConsumeBool();
    const CursorPlace cursor{input.ConsumeIntegralInRange<int>(1, screen_rows),
                             input.ConsumeIntegralInRange<int>(1, screen_columns)};
    const bool cursor_visible = input.ConsumeBool();
    const WantedPicture wanted{cells, blink_visible, cursor, cursor_visible};
    std::string out;
    render_frame(picture, wanted, traits, out);
    require_no_control_from_cells(out);
    if (!erase_in_colour) {
      plain.feed(out);
      if (blink_visible) {
        require(velloran::testing::no_bce_mismatch(plain, cells,
                                                   depth == ColourDepth::truecolour) == "");
      }
    }
    std::string again;
    render_frame(picture, wanted, traits, again);
    require(again.empty());
  }
  return 0;
}
