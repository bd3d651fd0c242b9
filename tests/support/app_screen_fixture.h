#pragma once
// Expected screens for the application's tests, written out by hand: rows of text (with the
// line-drawing characters typed as themselves) and runs of colour.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/sim/simulated_pc.h"

namespace velloran::testing {

// The upper half of code page 437 as UTF-8, codes 128 to 255.
inline constexpr std::array<std::string_view, 128> cp437_upper = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

// UTF-8 text (ASCII and the glyphs above) to code page 437 bytes.
inline std::string cp437_from_utf8(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view glyph = utf8.substr(at, length);
    bool found = false;
    for (std::size_t i = 0; i < cp437_upper.size(); ++i) {
      if (cp437_upper[i] == glyph) {
        out.push_back(static_cast<char>(128 + i));
        found = true;
        break;
      }
    }
    if (!found) ADD_FAILURE() << "no code page 437 glyph for " << glyph;
    at += length;
  }
  return out;
}

inline std::string utf8_from_cp437(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128) {
      out += cp437_upper[code - 128];
    } else if (code < 32) {
      out += '?';
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The whole screen as text, one line a row, for failure messages and for looking at a screen.
inline std::string picture_of(const platform::CellMemory& cells) {
  std::string bytes;
  std::string out;
  for (int row = 1; row <= platform::screen_rows; ++row) {
    bytes.clear();
    for (int column = 1; column <= platform::screen_columns; ++column) {
      bytes.push_back(static_cast<char>(cells[platform::cell_index(row, column)].code));
    }
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + utf8_from_cp437(bytes) + "|\n";
  }
  return out;
}

class ExpectedScreen {
 public:
  // Every cell a space in `attribute`.
  explicit ExpectedScreen(std::uint8_t attribute) {
    for (auto& cell : cells_) cell = {32, attribute};
  }

  // Characters only, from `column` on.
  ExpectedScreen& text(int row, int column, std::string_view utf8) {
    const std::string bytes = cp437_from_utf8(utf8);
    EXPECT_LE(column - 1 + static_cast<int>(bytes.size()), platform::screen_columns)
        << "expected text runs off row " << row;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      at(row, column + static_cast<int>(i)).code = static_cast<std::uint8_t>(bytes[i]);
    }
    return *this;
  }
  // A whole row of 80 characters.
  ExpectedScreen& row(int row, std::string_view utf8) {
    EXPECT_EQ(cp437_from_utf8(utf8).size(), 80u) << "expected row " << row << " is not 80 cells";
    return text(row, 1, utf8);
  }
  // Attribute of columns first to last.
  ExpectedScreen& colour(int row, int first, int last, std::uint8_t attribute) {
    for (int column = first; column <= last; ++column) at(row, column).attribute = attribute;
    return *this;
  }
  struct Run {
    int first;
    int last;
    std::uint8_t attribute;
  };
  // Attributes of a whole row as runs that must cover columns 1 to 80 in order.
  ExpectedScreen& colours(int row, std::initializer_list<Run> runs) {
    int next = 1;
    for (const Run& run : runs) {
      EXPECT_EQ(run.first, next) << "colour runs of row " << row << " leave a gap";
      colour(row, run.first, run.last, run.attribute);
      next = run.last + 1;
    }
    EXPECT_EQ(next, 81) << "colour runs of row " << row << " do not reach column 80";
    return *this;
  }
  // Moves rows from..to up to start at row `to_row`, as a look at a scrolled screen.
  ExpectedScreen& copy_rows(const ExpectedScreen& from, int first, int last, int to_row) {
    for (int r = first; r <= last; ++r) {
      for (int c = 1; c <= platform::screen_columns; ++c) {
        at(to_row + r - first, c) = from.cells_[platform::cell_index(r, c)];
      }
    }
    return *this;
  }
  ExpectedScreen& blank_row(int row, std::uint8_t attribute) {
    for (int c = 1; c <= platform::screen_columns; ++c) at(row, c) = {32, attribute};
    return *this;
  }

  const platform::CellMemory& cells() const { return cells_; }

 private:
  platform::ScreenCell& at(int row, int column) {
    return cells_[platform::cell_index(row, column)];
  }
  platform::CellMemory cells_{};
};

// Cell-for-cell comparison; on a difference lists the first few cells that differ and shows both
// pictures.
inline ::testing::AssertionResult same_screen(const platform::CellMemory& actual,
                                              const ExpectedScreen& expected) {
  std::ostringstream differences;
  int count = 0;
  for (int row = 1; row <= platform::screen_rows; ++row) {
    for (int column = 1; column <= platform::screen_columns; ++column) {
      const platform::ScreenCell a = actual[platform::cell_index(row, column)];
      const platform::ScreenCell e = expected.cells()[platform::cell_index(row, column)];
      if (a == e) continue;
      if (++count <= 12) {
        differences << "  row " << row << " column " << column << ": code " << int(a.code)
                    << " attribute 0x" << std::hex << int(a.attribute) << ", expected code "
                    << std::dec << int(e.code) << " attribute 0x" << std::hex << int(e.attribute)
                    << std::dec << "\n";
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " cells differ:\n"
                                       << differences.str() << "screen:\n"
                                       << picture_of(actual) << "expected:\n"
                                       << picture_of(expected.cells());
}

}  // namespace velloran::testing
