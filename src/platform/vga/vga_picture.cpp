/*
 * Turns the text cells into 0x00RRGGBB pixels and works out which cells need drawing again and
 * when the next blink is due. Glyphs are widened once to nine pixels; after that, a frame number
 * gives the blink state, and that state and the cells go to the raster update, which compares them
 * with what it drew last and repaints one rectangle. The raster carries the memory between calls,
 * so its pixels must match its recorded cells and state whenever it is marked valid.
 */
#include "platform/vga/vga_picture.h"

#include <algorithm>

namespace velloran::platform::vga {

namespace {

constexpr std::uint8_t blink_bit = 0x80;
constexpr int first_line_drawing_code = 192;
constexpr int last_line_drawing_code = 223;

}  // namespace

CellGlyphs cell_glyphs(const Cp437Font& font) {
  CellGlyphs out{};
  for (int code = 0; code < 256; ++code) {
    const bool line_drawing = code >= first_line_drawing_code && code <= last_line_drawing_code;
    for (int line = 0; line < cell_height; ++line) {
      const std::uint16_t row = font.glyphs[code][line];
      // A row of 0xFF becomes 0x1FF for a line-drawing code, so horizontal lines join across
      // cells, and 0x1FE for other codes.
      out[code][line] = static_cast<std::uint16_t>(row << 1 | (line_drawing ? row & 1 : 0));
    }
  }
  return out;
}

void draw_picture(const CellGlyphs& glyphs, const CellMemory& cells, const PictureState& state,
                  std::span<std::uint32_t> pixels, int pitch, const CellRect& part) {
  for (int row = part.first_row; row <= part.last_row; ++row) {
    for (int column = part.first_column; column <= part.last_column; ++column) {
      const ScreenCell cell = cells[cell_index(row, column)];
      const std::uint32_t foreground = vga_palette[cell.attribute & 0x0F];
      // Bit 7 is the blink bit, so only three bits are left for the background, colours 0 to 7.
      const std::uint32_t background = vga_palette[(cell.attribute >> 4) & 0x07];
      const bool hidden = (cell.attribute & blink_bit) && !state.blinking_characters_drawn;
      const bool cursor_here =
          state.cursor_drawn && state.cursor.row == row && state.cursor.column == column;
      // Rows and columns count from 1: with a pitch of 720, row 2, column 3 starts at pixel 16 *
      // 720 + 18 = 11538.
      std::uint32_t* origin = pixels.data() +
                              static_cast<std::ptrdiff_t>((row - 1) * cell_height) * pitch +
                              (column - 1) * cell_width;
      for (int line = 0; line < cell_height; ++line) {
        std::uint32_t* out = origin + static_cast<std::ptrdiff_t>(line) * pitch;
        const bool cursor_line =
            cursor_here && line >= cursor_first_line && line <= cursor_last_line;
        // Tested before the glyph bits, so the cursor shows even over a character in its hidden
        // half.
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

// In frame 20, for example, a visible cursor is drawn (20 % 16 = 4) while blinking characters are
// hidden (20 % 32 = 20).
PictureState picture_state_at(CursorPlace cursor, bool cursor_visible, std::int64_t frame) {
  PictureState state;
  state.cursor = cursor;
  state.cursor_drawn = cursor_visible && cursor_blink_shown(frame);
  state.blinking_characters_drawn = blinking_characters_shown(frame);
  return state;
}

std::int64_t ns_until_blink_change(bool cursor_visible, bool blinking_cells,
                                   std::int64_t elapsed_ns) {
  int period = 0;
  if (cursor_visible) {
    // The cursor's 8-frame half-cycle divides the characters' 16, so waking for the cursor catches
    // their turns too.
    period = cursor_cycle_frames / 2;
  } else if (blinking_cells) {
    period = blink_cycle_frames / 2;
  } else {
    return -1;
  }
  // At 100,000,000 ns the frame is 7; with a period of 8 the next change is frame 8, at
  // 114,285,714 ns, so the wait is 14,285,714 ns.
  const std::int64_t next = (frame_at(elapsed_ns) / period + 1) * period;
  return std::max<std::int64_t>(0, frame_time_ns(next) - elapsed_ns);
}

// A change of `glyphs` goes unnoticed here; only clearing `valid` forces a full redraw.
std::optional<CellRect> update_raster(Raster& raster, const CellGlyphs& glyphs,
                                      const CellMemory& cells, const PictureState& state) {
  std::optional<CellRect> changed;
  // Grows one bounding rectangle: cells (2, 3) and (5, 1) give rows 2 to 5 and columns 1 to 3,
  // including unchanged cells between.
  const auto add = [&changed](int row, int column) {
    if (!changed) {
      changed = CellRect{row, column, row, column};
      return;
    }
    changed->first_row = std::min(changed->first_row, row);
    changed->first_column = std::min(changed->first_column, column);
    changed->last_row = std::max(changed->last_row, row);
    changed->last_column = std::max(changed->last_column, column);
  };
  if (!raster.valid) {
    changed = CellRect{};
  } else {
    const bool blink_turned =
        state.blinking_characters_drawn != raster.drawn_state.blinking_characters_drawn;
    for (int row = 1; row <= screen_rows; ++row) {
      for (int column = 1; column <= screen_columns; ++column) {
        const int at = cell_index(row, column);
        if (cells[at] != raster.drawn_cells[at] ||
            (blink_turned && (cells[at].attribute & blink_bit) != 0)) {
          add(row, column);
        }
      }
    }
    const PictureState& drawn = raster.drawn_state;
    const bool cursor_moved = state.cursor_drawn != drawn.cursor_drawn ||
                              (state.cursor_drawn && (state.cursor.row != drawn.cursor.row ||
                                                      state.cursor.column != drawn.cursor.column));
    if (cursor_moved) {
      if (drawn.cursor_drawn) add(drawn.cursor.row, drawn.cursor.column);
      if (state.cursor_drawn) add(state.cursor.row, state.cursor.column);
    }
  }
  // Recorded even when nothing is drawn, so the next call compares against the latest phase and
  // cursor.
  raster.drawn_state = state;
  if (!changed) return std::nullopt;
  raster.drawn_cells = cells;
  raster.blinking_cells = any_blinking_cell(cells);
  draw_picture(glyphs, cells, state, raster.pixels, picture_width, *changed);
  raster.valid = true;
  return changed;
}

}  // namespace velloran::platform::vga
