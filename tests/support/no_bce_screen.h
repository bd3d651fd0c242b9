/*
 * Plays a renderer's output into a fixed grid of cells and compares the grid with the console's
 * cell memory. NoBceScreen::feed splits the bytes into control sequences, line controls and
 * characters, with the cursor and the pen colours carried from call to call. no_bce_mismatch then
 * turns each wanted PC colour into the form the colour mode sends and compares cell by cell. An
 * erased cell holds terminal_default, which equals no told colour, so a blank left to an erase is
 * reported even where its background should be black.
 */
#pragma once
// A terminal without background colour erase, as GNU screen is in its default settings: erasing
// (ECH, ED) leaves cells in the terminal's own default colours, whatever the pen. It reads the
// sequences the renderer sends (cursor moves, SGR colours, ECH, ED, private modes, UTF-8 text).

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "terminal_reference.h"

namespace velloran::testing {

// A colour as the terminal was told it: its default, an ANSI number, or RGB.
struct ToldColour {
  enum class Kind { terminal_default, ansi, rgb } kind = Kind::terminal_default;
  int ansi = -1;
  ReferenceRgb rgb{};
  // Compares the unused fields as well, so they must hold the same fillers everywhere: -1 for ansi
  // in an RGB colour, zeros for rgb in an ANSI one.
  friend bool operator==(const ToldColour&, const ToldColour&) = default;
};

struct NoBceCell {
  char32_t glyph = U' ';
  ToldColour foreground, background;
};

class NoBceScreen {
 public:
  static constexpr int rows = platform::screen_rows;
  static constexpr int columns = platform::screen_columns;

  // Each control sequence and each UTF-8 character must come whole within one call, since no part
  // of one is kept for the next.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        // Looks for the final byte, 0x40 to 0x7E; what lies before it is the parameters. In ESC [
        // 12;5H they are "12;5" and the final byte is H.
        std::size_t end = i + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        if (end >= bytes.size()) return;
        control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (byte == '\r') {
        column_ = 1;
        ++i;
      } else if (byte == '\n') {
        // Keeps the column, and on the last row does nothing: this screen never scrolls.
        if (row_ < rows) ++row_;
        ++i;
      } else {
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits, 0x0F for three bytes. E2 96 88 starts as 2,
        // becomes 0x96 and then 0x2588.
        char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < bytes.size(); ++k) {
          c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        put(c);
        i += static_cast<std::size_t>(length);
      }
    }
  }

  const NoBceCell& cell(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns + column - 1)];
  }

 private:
  void put(char32_t glyph) {
    cells_[index(row_, column_)] = {glyph, foreground_, background_};
    if (column_ < columns) ++column_;  // no autowrap: the last column takes the rest
  }

  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + column - 1);
  }

  void control(std::string_view parameters, char final_byte) {
    // Private modes such as ?25l, and sequences with a space before the final byte, change neither
    // the cells nor the pen.
    if (!parameters.empty() && (parameters[0] == '?' || parameters.back() == ' ')) return;
    int values[16] = {};
    int count = 0;
    if (!parameters.empty()) {
      // An empty field still counts, as zero: ";5" gives two values, 0 and 5, which H takes as row
      // 1, column 5.
      count = 1;
      for (const char c : parameters) {
        if (c == ';' && count < 16) {
          ++count;
        } else if (c >= '0' && c <= '9') {
          values[count - 1] = values[count - 1] * 10 + (c - '0');
        }
      }
    }
    // For moves and ECH a missing or zero parameter means 1. ED and SGR read the raw values
    // instead, as zero has its own meaning there.
    const int first = count > 0 && values[0] > 0 ? values[0] : 1;
    switch (final_byte) {
      case 'H':
        row_ = first;
        column_ = count > 1 && values[1] > 0 ? values[1] : 1;
        break;
      case 'C':
        column_ = std::min(columns, column_ + first);
        break;
      case 'D':
        column_ = std::max(1, column_ - first);
        break;
      case 'X':
        // Erased cells get the default colours and not the pen's, which is the behaviour under
        // test. The count is cut off at the right edge and the cursor stays put.
        for (int c = column_; c < column_ + first && c <= columns; ++c) {
          cells_[index(row_, c)] = NoBceCell{};
        }
        break;
      case 'J':
        if (count > 0 && values[0] == 2) cells_.fill(NoBceCell{});
        break;
      case 'm':
        sgr(values, count);
        break;
      default:
        break;
    }
  }

  void sgr(const int* values, int count) {
    // SGR with no parameters is a reset, the same as 0.
    if (count == 0) {
      foreground_ = background_ = ToldColour{};
      return;
    }
    for (int k = 0; k < count; ++k) {
      const int v = values[k];
      if (v == 0) {
        foreground_ = background_ = ToldColour{};
      } else if ((v == 38 || v == 48) && k + 4 < count && values[k + 1] == 2) {
        ToldColour& colour = v == 38 ? foreground_ : background_;
        colour = {ToldColour::Kind::rgb, -1, {values[k + 2], values[k + 3], values[k + 4]}};
        // Steps over the mode and the three channels, which would otherwise be read as codes of
        // their own: in 38;2;0;31;47 the 0 would reset the pen.
        k += 4;
      } else if (v >= 30 && v <= 37) {
        foreground_ = {ToldColour::Kind::ansi, v - 30, {}};
      } else if (v >= 90 && v <= 97) {
        // The bright colours follow the first eight, so 95 becomes ANSI 13.
        foreground_ = {ToldColour::Kind::ansi, v - 90 + 8, {}};
      } else if (v >= 40 && v <= 47) {
        background_ = {ToldColour::Kind::ansi, v - 40, {}};
      }
    }
  }

  std::array<NoBceCell, rows * columns> cells_{};
  int row_ = 1;
  int column_ = 1;
  ToldColour foreground_, background_;
};

// "" when every cell shows its character and colours on the terminal without colour erase
// (blinking cells visible); otherwise the first few differences.
inline std::string no_bce_mismatch(const NoBceScreen& screen, const platform::CellMemory& cells,
                                   bool truecolour) {
  const auto told = [&](int pc_colour) {
    return truecolour ? ToldColour{ToldColour::Kind::rgb, -1, reference_rgb(pc_colour)}
                      : ToldColour{ToldColour::Kind::ansi, reference_ansi(pc_colour), {}};
  };
  std::ostringstream differences;
  int count = 0;
  for (int row = 1; row <= NoBceScreen::rows; ++row) {
    for (int column = 1; column <= NoBceScreen::columns; ++column) {
      const platform::ScreenCell want = cells[platform::cell_index(row, column)];
      const NoBceCell& got = screen.cell(row, column);
      const char32_t glyph = reference_glyph(want.code);
      // Bits 4 to 6 are the background; bit 7, the blink bit, is masked off. Attribute 0x9E wants
      // background 1 and foreground 14.
      bool same = got.glyph == glyph && got.background == told((want.attribute >> 4) & 7);
      // A blank shows no foreground, so the renderer may leave any pen colour on it.
      if (glyph != U' ') same = same && got.foreground == told(want.attribute & 15);
      // Counts every differing cell but describes only the first five: with 12 differences, five
      // lines are followed by "and 7 more".
      if (!same && count++ < 5) {
        differences << "row " << row << " column " << column << ": code " << int{want.code}
                    << " attribute " << int{want.attribute} << " shows U+" << std::hex
                    << static_cast<std::uint32_t>(got.glyph) << std::dec << " background "
                    << (got.background.kind == ToldColour::Kind::terminal_default
                            ? std::string("the terminal's default")
                            : "told")
                    << "\n";
      }
    }
  }
  if (count > 5) differences << "and " << count - 5 << " more\n";
  return differences.str();
}

}  // namespace velloran::testing
