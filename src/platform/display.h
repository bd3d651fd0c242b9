#pragma once
// The colour text display: 25 rows of 80 cells, each a code page 437 character and its attribute.

#include <array>
#include <cstdint>

namespace velloran::platform {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

struct ScreenCell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// Row-major, row 1 column 1 first; index (row - 1) * 80 + (column - 1).
using CellMemory = std::array<ScreenCell, screen_rows * screen_columns>;

constexpr int cell_index(int row, int column) {
  return (row - 1) * screen_columns + (column - 1);
}

struct CursorPlace {
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to 80
};

// The console writes the cell memory directly and tells the display where the cursor is; the
// display turns both into a picture in present(), which the console calls before every wait.
class Display {
 public:
  virtual ~Display() = default;
  virtual CellMemory& cells() = 0;
  // Where the display's own cursor stood when the program took the display over.
  virtual CursorPlace initial_cursor() = 0;
  virtual void place_cursor(int row, int column) = 0;
  virtual void show_cursor(bool visible) = 0;
  virtual void set_border(std::uint8_t colour) = 0;
  virtual void load_standard_palette() = 0;
  // Hand the display back: cursor shape and visibility as found, the display's own mode again.
  virtual void restore() = 0;
  // Bring the visible picture up to date with the cell memory and the cursor.
  virtual void present() = 0;
};

// What every PC keeps of the display alike: the cell memory, the cursor's place and whether it
// shows, and the border colour, as the console sets them; each PC makes its picture of them in
// its own present().
class DisplayMemory : public Display {
 public:
  CellMemory& cells() override { return cells_; }
  void place_cursor(int row, int column) override { cursor_ = {row, column}; }
  void show_cursor(bool visible) override { cursor_visible_ = visible; }
  void set_border(std::uint8_t colour) override { border_ = colour; }

 protected:
  CellMemory cells_{};
  CursorPlace cursor_{1, 1};
  bool cursor_visible_ = false;
  std::uint8_t border_ = 0;
};

}  // namespace velloran::platform
