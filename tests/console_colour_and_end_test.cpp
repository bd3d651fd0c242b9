// Colours, taking the display over, the normal end and the fatal-error report.

#include <functional>
#include <optional>
#include <string>

#include "sim_console.h"

namespace velloran::testing {
namespace {

using namespace console;
using platform::sim::SimOptions;
using platform::sim::SimulatedPc;

// ---------------------------------------------------------------------------------------------
// set_colour: each argument's bits, applied one after the other.

struct ColourCase {
  // An empty value stands for an argument left out, which keeps what was set before.
  std::optional<int> first_foreground, first_background;    // a first call
  std::optional<int> second_foreground, second_background;  // a second one, if either is set
  // The low four bits hold the foreground, the next three the background and the top bit blink.
  // For foreground 31 and background 4, 31 is 16 + 15, which gives blink and 0x0F; with 4 in the
  // background bits the result is 0xCF.
  std::uint8_t attribute;
};

class SetColour : public SimConsole, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SetColour, SetsTheAttributeBits) {
  const ColourCase& c = GetParam();
  set_colour(c.first_foreground, c.first_background);
  // The second call starts from the attribute the first one left, so these cases show which bits
  // survive when one argument is missing.
  if (c.second_foreground || c.second_background) {
    set_colour(c.second_foreground, c.second_background);
  }
  EXPECT_EQ(text_screen().current_attribute, c.attribute);
}

// Only the low three bits of a background count, so 12 acts as 4 and 8 as 0. A foreground from 16
// up sets blink: 20 over background 2 gives 0xA4, and a later 4 would clear the top bit again.
INSTANTIATE_TEST_SUITE_P(
    Console, SetColour,
    ::testing::Values(ColourCase{4, 7, {}, {}, 0x74}, ColourCase{31, 4, {}, {}, 0xCF},
                      ColourCase{7, 12, {}, {}, 0x47}, ColourCase{31, 0, {}, {}, 0x8F},
                      ColourCase{16, 0, {}, {}, 0x80}, ColourCase{15, 15, {}, {}, 0x7F},
                      ColourCase{0, 8, {}, {}, 0x00}, ColourCase{7, 0, {}, {}, 0x07},
                      ColourCase{0, 0, {}, {}, 0x00}, ColourCase{23, 1, {}, {}, 0x97},
                      // foreground alone keeps the background and sets or clears blink
                      ColourCase{31, 4, 4, {}, 0x44}, ColourCase{4, 2, 20, {}, 0xA4},
                      // background alone keeps foreground and blink; 8 to 15 never blink
                      ColourCase{31, 4, {}, 2, 0xAF}, ColourCase{4, 0, {}, 9, 0x14},
                      ColourCase{{}, 3, {}, {}, 0x37},  // from the start attribute 7
                      ColourCase{9, {}, {}, {}, 0x09}));

// A new colour applies only to text printed afterwards: "ab" keeps its old attribute, while "c" in
// column 5 gets 0x1E, which is background 1 with foreground 14.
TEST_F(SimConsole, ColourChangesNoCellAndBorderGoesToTheDisplay) {
  move_cursor(3, 3);
  print_text("ab");
  const platform::CellMemory before = pc.screen();
  set_colour(14, 1, 9);
  EXPECT_EQ(pc.screen(), before);
  EXPECT_EQ(pc.border(), 9);
  EXPECT_EQ(text_screen().border_colour, 9);
  EXPECT_EQ(text_screen().current_attribute, 0x1E);
  set_colour(std::nullopt, std::nullopt, 0);
  EXPECT_EQ(pc.border(), 0);
  EXPECT_EQ(text_screen().current_attribute, 0x1E) << "a border alone changes no colour";
  print_text("c");
  EXPECT_EQ(pc.cell(3, 5), (platform::ScreenCell{'c', 0x1E}));
}

// ---------------------------------------------------------------------------------------------
// Taking the display over and handing it back.

TEST(ConsoleStart, TakesTheDisplayAsItFindsIt) {
  SimulatedPc pc(SimOptions{.start_day_tick = 0, .cursor = {12, 34}, .cursor_visible = true});
  // Cells, border and cursor are all given values that differ from the console's own start state,
  // so that anything start_console changes or fails to take up will show.
  for (platform::ScreenCell& cell : pc.cells()) cell = {'q', 0x1F};
  pc.set_border(5);
  // The one simulated PC fills all five places that start_console asks for.
  start_console({pc, pc, pc, pc, pc});
  for (const platform::ScreenCell& cell : pc.screen())
    ASSERT_EQ(cell, (platform::ScreenCell{'q', 0x1F}));
  EXPECT_EQ(text_screen().cursor_row, 12);
  EXPECT_EQ(text_screen().cursor_column, 34);
  // The start attribute is fixed at 7 and is not picked up from the 0x1F of the cells on the
  // screen.
  EXPECT_EQ(text_screen().current_attribute, 7);
  EXPECT_EQ(text_screen().border_colour, 0);
  EXPECT_FALSE(text_screen().cursor_visible);
  EXPECT_FALSE(pc.cursor_shown());
  EXPECT_EQ(pc.palette_loads(), 1);
  EXPECT_EQ(pc.border(), 0);
  print_text("Z");
  // Printing continues at the position where the display's cursor was found.
  EXPECT_EQ(pc.cell(12, 34), (platform::ScreenCell{'Z', 7}));
}

TEST_F(SimConsole, EndProgramHandsTheDisplayBackAndExitsWithZero) {
  // The log must be in place before the program ends, because the checks below read what it
  // recorded during the shutdown.
  HookLog::install(pc);
  set_colour(7, 0);
  clear_screen();
  EXPECT_EQ(exit_status_of([] { end_program(); }), 0);
  EXPECT_EQ(HookLog::shutdowns, 1);
  // Starting the console loaded the palette once and ending loads it again. A count of 1 at
  // shutdown therefore proves that the music stopped before the second load.
  EXPECT_EQ(HookLog::palette_loads_seen_by_shutdown, 1) << "the music ends first";
  // A normal end cuts the music off, whereas a fatal error waits for it to finish.
  EXPECT_EQ(HookLog::player_idle_waits, 0);
  EXPECT_EQ(pc.palette_loads(), 2);
  EXPECT_TRUE(pc.restored());
  EXPECT_TRUE(pc.cursor_shown()) << "visible again, as it was found";
  // clear_screen left the console's cursor at row 1, column 1, and the display gets that position
  // back.
  EXPECT_EQ(pc.display_cursor().row, 1);
  EXPECT_EQ(pc.display_cursor().column, 1);
  for (const platform::ScreenCell& cell : pc.screen())
    ASSERT_EQ(cell, (platform::ScreenCell{' ', 7}));
}

TEST_F(SimConsole, EndProgramPlacesTheDisplayCursorWhereTheConsoleLeftIt) {
  move_cursor(17, 44);
  EXPECT_EQ(exit_status_of([] { end_program(); }), 0);
  EXPECT_EQ(pc.display_cursor().row, 17);
  EXPECT_EQ(pc.display_cursor().column, 44);
}

// ---------------------------------------------------------------------------------------------
// Fatal errors: every argument out of range, with the report row and the exit status.

struct BadArgumentCase {
  // The name becomes part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*call)();
  // The report gives the source line of the call as its location, so the call and its __LINE__
  // must stay on the same line of the table.
  int line;  // of the failing call
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const BadArgumentCase& c, std::ostream* os) {
  *os << c.name;
}

class BadArgument : public SimConsole, public ::testing::WithParamInterface<BadArgumentCase> {};

TEST_P(BadArgument, ReportsOnTheNextRowAndEnds) {
  const BadArgumentCase& c = GetParam();
  // Each row is filled with its own mark first, so that any cell the report touches, or any row
  // that moves, can be told apart later.
  mark_rows();
  HookLog::install(pc);
  // The current attribute becomes 0x74 so that the check for 7 below proves the report ignores the
  // current colour.
  set_colour(4, 7);
  move_cursor(10, 30);
  EXPECT_EQ(exit_status_of(c.call), 5);
  const std::string report = "Error 5  at pgm-ctr: " + std::to_string(c.line) + " ";
  EXPECT_EQ(text_at(11, 1, report.size()), report);
  for (std::size_t column = 1; column <= report.size(); ++column) {
    EXPECT_EQ(pc.cell(11, static_cast<int>(column)).attribute, 7) << column;
  }
  // The report overwrites only its own cells: the rest of row 11 still shows its mark, and the
  // cursor's row 10 is untouched.
  EXPECT_EQ(pc.row_text(11).substr(report.size()),
            std::string(80 - report.size(), static_cast<char>(row_mark(11))));
  EXPECT_EQ(pc.row_text(10), std::string(80, static_cast<char>(row_mark(10))));
  EXPECT_EQ(HookLog::player_idle_waits, 1);
  EXPECT_EQ(HookLog::row_seen_by_wait, std::string(80, static_cast<char>(row_mark(11))))
      << "the music plays out before anything is printed";
  // The cursor has not moved to the report row either while the last notes play.
  EXPECT_EQ(HookLog::cursor_seen_by_wait, std::make_pair(10, 30));
  EXPECT_EQ(HookLog::shutdowns, 1);
  EXPECT_TRUE(pc.restored());
  EXPECT_EQ(pc.palette_loads(), 2);
  EXPECT_EQ(last_fatal_report().code, 5);
  EXPECT_EQ(last_fatal_report().location, static_cast<std::uint32_t>(c.line));
  // Only the file name is looked for, because the compiler may put a path in front of it.
  EXPECT_NE(std::string(last_fatal_report().file).find("console_colour_and_end_test.cpp"),
            std::string::npos);
}

// Outside the test macro, so that each case has its own line.
// clang-format off
const BadArgumentCase bad_arguments[] = {
    BadArgumentCase{"foreground_minus_1", [] { set_colour(-1, 0); }, __LINE__},
    BadArgumentCase{"foreground_32", [] { set_colour(32, 0); }, __LINE__},
    BadArgumentCase{"foreground_32_alone", [] { set_colour(32, std::nullopt); }, __LINE__},
    BadArgumentCase{"background_minus_1", [] { set_colour(7, -1); }, __LINE__},
    BadArgumentCase{"background_16", [] { set_colour(7, 16); }, __LINE__},
    BadArgumentCase{"border_minus_1", [] { set_colour(7, 0, -1); }, __LINE__},
    BadArgumentCase{"border_16", [] { set_colour(std::nullopt, std::nullopt, 16); }, __LINE__},
    BadArgumentCase{"row_0", [] { move_cursor(0, 1); }, __LINE__},
    BadArgumentCase{"row_26", [] { move_cursor(26, 1); }, __LINE__},
    BadArgumentCase{"row_26_alone", [] { move_cursor(26, std::nullopt); }, __LINE__},
    BadArgumentCase{"column_0", [] { move_cursor(1, 0); }, __LINE__},
    BadArgumentCase{"column_81", [] { move_cursor(1, 81); }, __LINE__},
    BadArgumentCase{"column_81_alone", [] { move_cursor(std::nullopt, 81); }, __LINE__},
    BadArgumentCase{"good_row_bad_column", [] { move_cursor(10, 81); }, __LINE__},
    BadArgumentCase{"code_minus_1", [] { char_from_code(-1); }, __LINE__},
    BadArgumentCase{"code_256", [] { char_from_code(256); }, __LINE__},
    BadArgumentCase{"repeat_code_minus_1", [] { repeat_char(1, -1); }, __LINE__},
    BadArgumentCase{"repeat_code_256", [] { repeat_char(1, 256); }, __LINE__},
    BadArgumentCase{"repeat_count_minus_1", [] { repeat_char(-1, 65); }, __LINE__},
    BadArgumentCase{"repeat_count_32768", [] { repeat_char(32768, 65); }, __LINE__},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Console, BadArgument, ::testing::ValuesIn(bad_arguments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimConsole, BadMoveLeavesTheCursorWhereItWas) {
  mark_rows();
  move_cursor(10, 30);
  // Row 12 is valid and only column 81 is wrong. If the row were stored before the column was
  // checked, the report would appear on row 13 and not on row 11.
  exit_status_of([] { move_cursor(12, 81); });
  EXPECT_EQ(pc.row_text(11).substr(0, 6), "Error ") << "row 12 was not taken before the check";
}

struct ReportPlaceCase {
  const char* name;
  std::function<void()> setup;
  // Where the report stands once all scrolling is done.
  int report_row;
  // Counted from mark_rows, so it includes scrolls caused by the setup as well as by the report.
  int scrolls;
};

void PrintTo(const ReportPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class FatalReportPlace : public SimConsole,
                         public ::testing::WithParamInterface<ReportPlaceCase> {};

TEST_P(FatalReportPlace, IsTheRowBelowTheCursor) {
  const ReportPlaceCase& c = GetParam();
  // The marks have to be written before the setup runs, or they would overwrite what it prints and
  // its scrolls would not be counted.
  mark_rows();
  c.setup();
  EXPECT_EQ(exit_status_of([] { fatal_error(FatalCode::bad_argument, 1234); }), 5);
  EXPECT_EQ(text_at(c.report_row, 1, 26), "Error 5  at pgm-ctr: 1234 ");
  EXPECT_EQ(scrolls_since_marked(), c.scrolls);
}

// Rows 1 to 24 scroll and row 25 does not, so a report from row 24 or 25 scrolls once and lands on
// row 24. With a scroll already owed, that one is carried out first and the new row costs another,
// which makes two.
INSTANTIATE_TEST_SUITE_P(
    Console, FatalReportPlace,
    ::testing::Values(ReportPlaceCase{"row_1", [] { move_cursor(1, 80); }, 2, 0},
                      ReportPlaceCase{"row_23", [] { move_cursor(23, 5); }, 24, 0},
                      ReportPlaceCase{"row_24", [] { move_cursor(24, 5); }, 24, 1},
                      ReportPlaceCase{"row_25", [] { move_cursor(25, 5); }, 24, 1},
                      ReportPlaceCase{"pending_scroll", [] { enter_pending_scroll(); }, 24, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimConsole, TextSpaceFullReportsCode14) {
  move_cursor(3, 1);
  // The exit status follows the code, so this error ends with 14 where a bad argument ends with 5.
  EXPECT_EQ(exit_status_of([] { fatal_error(FatalCode::text_space_full, 77); }), 14);
  EXPECT_EQ(text_at(4, 1, 25), "Error 14  at pgm-ctr: 77 ");
}

TEST_F(SimConsole, CodesFrom256OnHaveNoLocation) {
  mark_rows();
  move_cursor(3, 1);
  // The location 77 is passed but not printed. The report stops after "Error 300 ", ten
  // characters, and column 11 still holds the mark of row 4.
  EXPECT_EQ(exit_status_of([] { fatal_error(static_cast<FatalCode>(300), 77); }), 300);
  EXPECT_EQ(text_at(4, 1, 11), "Error 300 " + std::string(1, static_cast<char>(row_mark(4))));
}

TEST_F(SimConsole, LargeLocationsPrintInFull) {
  move_cursor(3, 1);
  // The largest 32-bit value would come out as -1 if it were printed as a signed number.
  exit_status_of([] { fatal_error(FatalCode::bad_argument, 4294967295u); });
  EXPECT_EQ(text_at(4, 1, 32), "Error 5  at pgm-ctr: 4294967295 ");
}

}  // namespace
}  // namespace velloran::testing
