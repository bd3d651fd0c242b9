/*
 * Checks briefly that filling row 25 leaves the cursor at column 0 until the next move, and that a
 * move to row 26 exits with status 5 and an error report on the screen.
 */
#include "sim_console.h"

namespace velloran::testing {
namespace {

using namespace console;

class ConsoleSmoke : public SimConsole {};

TEST_F(ConsoleSmoke, PrintsAndScrolls) {
  set_colour(4, 7);
  clear_screen();
  EXPECT_EQ(pc.cell(25, 80).attribute, 0x74);
  move_cursor(25, 1);
  print_text(Text(80, ' '));
  EXPECT_EQ(text_screen().cursor_column, 0);
  move_cursor(25, 1);
  EXPECT_EQ(text_screen().cursor_column, 1);
}

TEST_F(ConsoleSmoke, FatalErrorReport) {
  // Must stay directly above the move_cursor call, whose position in the source the report prints.
  const int line = __LINE__ + 1;
  const int status = exit_status_of([] { move_cursor(26, 1); });
  EXPECT_EQ(status, 5);
  EXPECT_EQ(pc.row_text(text_screen().cursor_row).substr(0, 24),
            "Error 5  at pgm-ctr: " + std::to_string(line) + " ");
}

}  // namespace
}  // namespace velloran::testing
