/*
 * Builds the picture of the text screen as 32-bit pixels. cell_glyphs widens the font once into
 * rows of bits, and draw_picture looks each cell's character up in that table and paints it in the
 * cell's two palette colours. Blinking and the cursor come in through PictureState, so nothing is
 * remembered between calls.
 */
#include "platform/window/vga_picture.h"

#include <algorithm>

namespace velloran::platform::window {

namespace {

constexpr std::uint8_t blink_bit = 0x80;
constexpr int first_line_drawing_code = 192;
constexpr int last_line_drawing_code = 223;

}  // namespace

// Each font row moves up one bit, which frees the lowest bit for an extra pixel column at the
// right. Codes 192 to 223 repeat their last pixel there so that lines join across cells: a row of
// 0xFF becomes 0x1FF for code 196, but 0x1FE for code 65.
CellGlyphs cell_glyphs(const Cp437Font& font) {
  CellGlyphs out{};
  for (int code = 0; code < 256; ++code) {
    const bool line_drawing = code >= first_line_drawing_code && code <= last_line_drawing_code;
    for (int line = 0; line < cell_height; ++line) {
      const std::uint16_t row = font.glyphs[code][line];
      out[code][line] = static_cast<std::uint16_t>(row << 1 | (line_drawing ? row & 1 : 0));
    }
  }
  return out;
}

void draw_picture(const CellGlyphs& glyphs, const CellMemory& cells, const PictureState& state,
                  std::span<std::uint32_t> pixels, int pitch) {
  for (int row = 1; row <= screen_rows; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      const ScreenCell cell = cells[cell_index(row, column)];
      const std::uint32_t foreground = vga_palette[cell.attribute & 0x0F];
      // Bit 7 means blinking, so the background has three bits: attribute 0x9E gives foreground 14
      // on background 1, blinking.
      const std::uint32_t background = vga_palette[(cell.attribute >> 4) & 0x07];
      const bool hidden = (cell.attribute & blink_bit) && !state.blinking_characters_drawn;
      const bool cursor_here =
          state.cursor_drawn && state.cursor.row == row && state.cursor.column == column;
      // Rows and columns count from 1, and pitch counts pixels, not bytes.
      std::uint32_t* origin = pixels.data() +
                              static_cast<std::ptrdiff_t>((row - 1) * cell_height) * pitch +
                              (column - 1) * cell_width;
      for (int line = 0; line < cell_height; ++line) {
        std::uint32_t* out = origin + static_cast<std::ptrdiff_t>(line) * pitch;
        const bool cursor_line =
            cursor_here && line >= cursor_first_line && line <= cursor_last_line;
        // Tested before the glyph, so the cursor shows even over a character that is blinked off.
        if (cursor_line) {
          std::fill_n(out, cell_width, foreground);
          continue;
        }
        const std::uint16_t bits = hidden ? 0 : glyphs[cell.code][line];
        for (int x = 0; x < cell_width; ++x) {
          out[x] = (bits >> (cell_width - 1 - x)) & 1 ? foreground : background;
        }
      }
    }
  }
}

bool any_blinking_cell(const CellMemory& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [](const ScreenCell& cell) { return (cell.attribute & blink_bit) != 0; });
}

}  // namespace velloran::platform::window
