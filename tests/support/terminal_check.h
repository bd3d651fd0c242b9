#pragma once
// Comparing a terminal's picture with the cell memory it must show.

#include <sstream>
#include <string>

#include "platform/display.h"
#include "terminal_reference.h"
#include "vterm_screen.h"

namespace velloran::testing {

enum class CheckColours { rgb, ansi };

// Where the 80 x 25 grid stands on the terminal: the rows above it and the columns to its left.
struct GridPlace {
  int top = 0;
  int left = 0;
};

// "" when every cell of the 80 x 25 grid shows as it must (blinking cells in the given phase);
// otherwise the first few differences.
inline std::string picture_mismatch(const VtermScreen& screen, const platform::CellMemory& cells,
                                    CheckColours colours, bool blink_visible = true,
                                    GridPlace place = {}) {
  std::ostringstream differences;
  int count = 0;
  for (int row = 1; row <= platform::screen_rows; ++row) {
    for (int column = 1; column <= platform::screen_columns; ++column) {
      const platform::ScreenCell want = cells[platform::cell_index(row, column)];
      const VtermCell got = screen.cell(row + place.top, column + place.left);
      const bool hidden = (want.attribute & 0x80) && !blink_visible;
      const char32_t glyph = hidden ? U' ' : reference_glyph(want.code);
      const int foreground = want.attribute & 15;
      const int background = (want.attribute >> 4) & 7;
      bool same = got.glyph == glyph;
      if (colours == CheckColours::rgb) {
        same = same && got.background == reference_rgb(background);
        if (glyph != U' ') same = same && got.foreground == reference_rgb(foreground);
      } else {
        same = same && got.background_index == reference_ansi(background);
        if (glyph != U' ') same = same && got.foreground_index == reference_ansi(foreground);
      }
      if (!same && count++ < 5) {
        differences << "row " << row << " column " << column << ": code " << int{want.code}
                    << " attribute " << int{want.attribute} << " shows U+" << std::hex
                    << static_cast<std::uint32_t>(got.glyph) << " fg " << got.foreground.red << ","
                    << got.foreground.green << "," << got.foreground.blue << " (" << std::dec
                    << got.foreground_index << ") bg " << std::hex << got.background.red << ","
                    << got.background.green << "," << got.background.blue << " (" << std::dec
                    << got.background_index << ")\n";
      }
    }
  }
  if (count > 5) differences << "and " << count - 5 << " more\n";
  return differences.str();
}

}  // namespace velloran::testing
