#pragma once
// A simulated PC with a console started on it: the fixture most tests begin from.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "console/keyboard_input.h"
#include "console/music_hooks.h"
#include "console/text_screen.h"
#include "platform/sim/simulated_pc.h"

namespace velloran::testing {

// The letter that SimConsole::mark_rows() puts on a row.
inline std::uint8_t row_mark(int row) {
  return static_cast<std::uint8_t>('a' + row - 1);
}
// The cursor as the console holds it (column 0 is pending_scroll).
inline std::pair<int, int> cursor() {
  return {console::text_screen().cursor_row, console::text_screen().cursor_column};
}
// Leaves the cursor in pending_scroll by filling row 24 (or 25) to column 80 with '#'.
inline void enter_pending_scroll(int row = 24) {
  console::move_cursor(row, 1);
  console::print_text(std::string(80, '#'));
}

class SimConsole : public ::testing::Test {
 protected:
  explicit SimConsole(platform::sim::SimOptions options = {}) : pc(options) {
    console::start_console({pc, pc, pc, pc, pc});
  }

  // Fills row r with the letter 'a' + r - 1 in attribute r, so that every scroll, and every cell
  // written, shows: row 10 of a screen scrolled n times holds the letter of row 10 + n.
  void mark_rows() {
    for (int row = 1; row <= platform::screen_rows; ++row) {
      for (int column = 1; column <= platform::screen_columns; ++column) {
        pc.cells()[platform::cell_index(row, column)] = {row_mark(row),
                                                         static_cast<std::uint8_t>(row)};
      }
    }
  }
  // How often rows 1 to 24 have scrolled since mark_rows(), seen on a row no test writes.
  int scrolls_since_marked() const { return pc.cell(10, 40).code - row_mark(10); }
  // `length` characters of a row from `column` on.
  std::string text_at(int row, int column, std::size_t length) const {
    return pc.row_text(row).substr(static_cast<std::size_t>(column - 1), length);
  }

  platform::sim::SimulatedPc pc;
};

// Runs `body` until the program ends and returns its exit status.
template <typename Body>
int exit_status_of(Body&& body) {
  try {
    body();
  } catch (const platform::sim::ProgramEnded& ended) {
    return ended.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

// Music hooks that only count, for tests of the console alone. `pc` (if set) lets a hook look at
// the screen at the moment it is called.
struct HookLog {
  static inline int beeps = 0;
  static inline int player_idle_waits = 0;
  static inline int shutdowns = 0;
  static inline const platform::sim::SimulatedPc* pc = nullptr;
  // Row 11 as the wait for the player found it (the fatal-error tests look at it).
  static inline std::string row_seen_by_wait;
  static inline std::pair<int, int> cursor_seen_by_wait;
  static inline int palette_loads_seen_by_shutdown = -1;

  static void install(const platform::sim::SimulatedPc& watched) {
    beeps = player_idle_waits = shutdowns = 0;
    pc = &watched;
    row_seen_by_wait.clear();
    cursor_seen_by_wait = {0, 0};
    palette_loads_seen_by_shutdown = -1;
    console::set_music_hooks({
        [] { ++beeps; },
        [] {
          ++player_idle_waits;
          row_seen_by_wait = pc->row_text(11);
          cursor_seen_by_wait = cursor();
        },
        [] {
          ++shutdowns;
          palette_loads_seen_by_shutdown = pc->palette_loads();
        },
    });
  }
};

}  // namespace velloran::testing
