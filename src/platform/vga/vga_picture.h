#pragma once
// The picture of the VGA colour text mode: 80 x 25 cells of 9 x 16 pixels, 720 x 400 in all,
// in the 16 colours of the standard palette, with the blink of the blink bit and of the cursor.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/display.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_palette.h"

namespace velloran::platform::vga {

inline constexpr int cell_width = 9;
inline constexpr int cell_height = glyph_height;
inline constexpr int picture_width = screen_columns * cell_width;  // 720
inline constexpr int picture_height = screen_rows * cell_height;   // 400

// Pixels are 0x00RRGGBB, in the colours of the standard palette.

// The underline cursor of the 16-line cells: lines 13 and 14 of the cell, all 9 pixels wide, in
// the cell's foreground colour.
inline constexpr int cursor_first_line = 13;
inline constexpr int cursor_last_line = 14;

// The frame rate that the blink counts in, and its two cycles (half on, half off).
inline constexpr int frames_per_second = 70;
inline constexpr int blink_cycle_frames = 32;
inline constexpr int cursor_cycle_frames = 16;

// The frame that a time since the start falls in, and the time a frame begins at.
constexpr std::int64_t frame_at(std::int64_t elapsed_ns) {
  return elapsed_ns * frames_per_second / 1'000'000'000;
}
constexpr std::int64_t frame_time_ns(std::int64_t frame) {
  return frame * 1'000'000'000 / frames_per_second;
}

// Whether, in this frame since the start, blinking characters show and the cursor shows.
constexpr bool blinking_characters_shown(std::int64_t frame) {
  return frame % blink_cycle_frames < blink_cycle_frames / 2;
}
constexpr bool cursor_blink_shown(std::int64_t frame) {
  return frame % cursor_cycle_frames < cursor_cycle_frames / 2;
}

// Each code's glyph widened to the 9-pixel cell: bit 8 the leftmost pixel, bit 0 the ninth
// column, which repeats the eighth for the line-drawing codes 192 to 223 and is blank otherwise.
using CellGlyphs = std::array<std::array<std::uint16_t, cell_height>, 256>;
CellGlyphs cell_glyphs(const Cp437Font& font);

struct PictureState {
  CursorPlace cursor{1, 1};
  bool cursor_drawn = false;              // visible and in its shown half
  bool blinking_characters_drawn = true;  // in the shown half of the blink
};

// A rectangle of cells, rows and columns from 1, both ends included.
struct CellRect {
  int first_row = 1;
  int first_column = 1;
  int last_row = screen_rows;
  int last_column = screen_columns;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// Draws the cells of `part` (the whole grid unless told) into `pixels`, 720 x 400, `pitch`
// pixels a row.
void draw_picture(const CellGlyphs& glyphs, const CellMemory& cells, const PictureState& state,
                  std::span<std::uint32_t> pixels, int pitch, const CellRect& part = {});

// Whether any cell has the blink bit (the picture changes with the blink only then).
bool any_blinking_cell(const CellMemory& cells);

// What the picture shows in a frame: the cursor while it is visible and in its shown half, and
// the blinking characters in theirs.
PictureState picture_state_at(CursorPlace cursor, bool cursor_visible, std::int64_t frame);

// How long after `elapsed_ns` (since the start) the picture next changes by itself: at the
// cursor's next half-cycle while it is visible, else at the blink's while a cell blinks; -1 when
// nothing blinks.
std::int64_t ns_until_blink_change(bool cursor_visible, bool blinking_cells,
                                   std::int64_t elapsed_ns);

// The picture as last drawn, drawn again from the cells only when they, the cursor or the blink
// phase of a blinking cell have changed. Every display that shows the VGA picture keeps one.
struct Raster {
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(static_cast<std::size_t>(picture_width) * picture_height, 0);
  CellMemory drawn_cells{};
  PictureState drawn_state{};
  bool valid = false;
  bool blinking_cells = false;  // of the cells drawn
};

// Draws into `raster` the cells whose picture differs from what is there (a changed cell, a
// blinking cell when the blink turns, the cursor's old and new place); returns the rectangle
// around those it drew, nullopt when nothing changed.
std::optional<CellRect> update_raster(Raster& raster, const CellGlyphs& glyphs,
                                      const CellMemory& cells, const PictureState& state);

}  // namespace velloran::platform::vga
