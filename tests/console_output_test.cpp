// Printing: the fit rule, wrapping at each edge, the owed scroll, the scroll window and row 25,
// and the control codes.

#include <optional>
#include <string>
#include <vector>

#include "sim_console.h"

namespace velloran::testing {
namespace {

using namespace console;

// 'A', 'B', ... 'Z', 'A', ...: every position of a text tells where it came from.
std::string letters(std::size_t length) {
  // Neighbouring rows differ even in the same column: one row of 80 moves the letters on by 80 %
  // 26 = 2, so a text that lands a row off does not match by chance.
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 26));
  return text;
}

// A cell, counted from 1: rows run to 25 and columns to 80. Expected cursors are kept as pairs
// instead, which compare directly with what cursor() returns and may hold column 0.
struct Place {
  int row;
  int column;
};

// One print on a marked screen. The expected places are those after all scrolling, so a character
// written on row 24 is looked for on row 23 if one scroll followed it.
struct FitCase {
  const char* name;
  Place start;
  std::size_t length;
  Place first;  // where the first character stands afterwards (scrolls included)
  Place last;   // and the last
  // Column 0 means that column 80 was filled and the scroll is still owed; the next character
  // settles it.
  std::pair<int, int> cursor;
  int scrolls;
};

// googletest finds this overload through the argument's namespace and shows the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

// SimConsole supplies the fixture and WithParamInterface only adds GetParam(), so the helpers of
// the plain tests are available here too.
class FitAndWrap : public SimConsole, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitAndWrap, PlacesTheTextAndTheCursor) {
  const FitCase& c = GetParam();
  // The marks must be down before the text is printed: the scrolls are counted from this point,
  // and the marks show which row each line of the screen came from.
  mark_rows();
  move_cursor(c.start.row, c.start.column);
  const std::string text = letters(c.length);
  print_text(text);
  EXPECT_EQ(pc.cell(c.first.row, c.first.column).code, 'A');
  // For 100 letters the last is at index 99, and 99 % 26 = 21 gives 'V'.
  EXPECT_EQ(pc.cell(c.last.row, c.last.column).code, text.back());
  EXPECT_EQ(cursor(), c.cursor);
  EXPECT_EQ(scrolls_since_marked(), c.scrolls);
  // Cases that start on row 25 are left out because their text may overwrite its marks. From any
  // other start row 25 must stay as it was, however often rows 1 to 24 scroll.
  if (c.start.row != 25 && c.first.row != 25) {
    EXPECT_EQ(pc.row_text(25), std::string(80, row_mark(25))) << "row 25 is never scrolled";
  }
}

// A text of up to 80 characters that does not fit in the rest of the row moves as a whole to the
// next one: from column 75 there is room for 80 - 75 + 1 = 6, so six stay and seven move. A longer
// text fits no row and starts in place. From row 25 the next row is row 24 after a scroll. A
// hundred from column 75 of row 25 put 6 there, scroll, put 80 on row 24, scroll again and put the
// last 14 there, which leaves the cursor at column 15.
INSTANTIATE_TEST_SUITE_P(
    Console, FitAndWrap,
    ::testing::Values(
        FitCase{"six_from_75_fit_exactly", {5, 75}, 6, {5, 75}, {5, 80}, {6, 1}, 0},
        FitCase{"seven_from_75_go_to_the_next_row", {5, 75}, 7, {6, 1}, {6, 7}, {6, 8}, 0},
        FitCase{"ten_from_75_go_to_the_next_row", {5, 75}, 10, {6, 1}, {6, 10}, {6, 11}, 0},
        FitCase{"hundred_from_75_start_in_place", {5, 75}, 100, {5, 75}, {7, 14}, {7, 15}, 0},
        FitCase{"two_from_80_go_to_the_next_row", {5, 80}, 2, {6, 1}, {6, 2}, {6, 3}, 0},
        FitCase{"one_in_80_wraps", {1, 80}, 1, {1, 80}, {1, 80}, {2, 1}, 0},
        FitCase{"eighty_on_row_5", {5, 1}, 80, {5, 1}, {5, 80}, {6, 1}, 0},
        FitCase{"eighty_one_on_row_5", {5, 1}, 81, {5, 1}, {6, 1}, {6, 2}, 0},
        FitCase{"eighty_on_row_23", {23, 1}, 80, {23, 1}, {23, 80}, {24, 1}, 0},
        FitCase{"six_from_75_on_row_23", {23, 75}, 6, {23, 75}, {23, 80}, {24, 1}, 0},
        FitCase{"eighty_on_row_24_owe_the_scroll", {24, 1}, 80, {24, 1}, {24, 80}, {24, 0}, 0},
        FitCase{"eighty_on_row_25_owe_the_scroll", {25, 1}, 80, {25, 1}, {25, 80}, {24, 0}, 0},
        FitCase{"six_from_75_on_row_24", {24, 75}, 6, {24, 75}, {24, 80}, {24, 0}, 0},
        FitCase{"eighty_one_on_row_24_scroll", {24, 1}, 81, {23, 1}, {24, 1}, {24, 2}, 1},
        FitCase{"eighty_one_on_row_25_go_on_row_24", {25, 1}, 81, {25, 1}, {24, 1}, {24, 2}, 1},
        FitCase{"160_on_row_24", {24, 1}, 160, {23, 1}, {24, 80}, {24, 0}, 1},
        FitCase{"ten_from_75_on_row_24", {24, 75}, 10, {24, 1}, {24, 10}, {24, 11}, 1},
        FitCase{"ten_from_75_on_row_25", {25, 75}, 10, {24, 1}, {24, 10}, {24, 11}, 1},
        FitCase{"hundred_from_75_on_row_25", {25, 75}, 100, {25, 75}, {24, 14}, {24, 15}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The 100 letters split into 6 + 80 + 14: indexes 0 to 5 end row 5, 6 to 85 fill row 6 and 86 to
// 99 begin row 7. The substr offsets below follow from this split.
TEST_F(SimConsole, TextLongerThan80WrapsRowByRowInTheCurrentColour) {
  set_colour(4, 7);
  move_cursor(5, 75);
  print_text(letters(100));
  EXPECT_EQ(text_at(5, 75, 6), "ABCDEF");
  EXPECT_EQ(text_at(6, 1, 80), letters(86).substr(6));
  EXPECT_EQ(text_at(7, 1, 14), letters(100).substr(86));
  // The first argument of set_colour is the low four bits of the attribute and the second the bits
  // above them: 4 + 7 * 16 = 0x74.
  for (int column = 75; column <= 80; ++column) EXPECT_EQ(pc.cell(5, column).attribute, 0x74);
  EXPECT_EQ(pc.cell(5, 74).attribute, 7) << "nothing before the text is written";
}

// Code 1D moves the cursor left: the five glyphs leave it at column 80 and the code takes it back
// to 79. In the second text the six glyphs alone would fit from column 75; the carriage return
// makes seven, so the text starts on row 8 and the return then ends that row.
TEST_F(SimConsole, FitCountsEveryCharacterOfTheTextControlCodesIncluded) {
  move_cursor(5, 75);
  print_text("abcde\x1d");  // six characters: fits, though only five are glyphs
  EXPECT_EQ(text_at(5, 75, 5), "abcde");
  EXPECT_EQ(cursor(), std::make_pair(5, 79));
  move_cursor(7, 75);
  print_text("abcdef\r");  // seven: starts on the next row
  EXPECT_EQ(text_at(8, 1, 6), "abcdef");
  EXPECT_EQ(cursor(), std::make_pair(9, 1));
}

// Filling row 25 leaves a scroll owed. A move that names a column cancels it, so the whole screen
// must compare equal before and after the move, and the cursor is back on row 25 instead of row
// 24.
TEST_F(SimConsole, RowTwentyFiveFilledThenMovedToAgainChangesNothing) {
  mark_rows();
  move_cursor(25, 1);
  print_text(std::string(80, ' '));
  EXPECT_EQ(pc.row_text(25), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(24, 0));
  const platform::CellMemory before = pc.screen();
  move_cursor(25, 1);
  EXPECT_EQ(pc.screen(), before);
  EXPECT_EQ(cursor(), std::make_pair(25, 1));
}

// ---------------------------------------------------------------------------------------------
// pending_scroll, entered by filling column 80 of row 24 (or 25) and left by every route.

struct PendingCase {
  // Also becomes the test's name through the generator at the end of the table, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  int filled_row;    // 24 or 25
  // A plain function pointer: the lambdas in the table convert to it only because they capture
  // nothing.
  void (*action)();  // what follows the call that filled column 80
  void (*then)();    // a print after it, or nullptr
  int scrolls;       // over both
  // Column 0 says that the scroll is still owed, whatever the row: after a move that names only
  // row 10 the cursor reads {10, 0}.
  std::pair<int, int> cursor;
  std::optional<Place> z;  // where a printed Z stands
};

void PrintTo(const PendingCase& c, std::ostream* os) {
  *os << c.name;
}

class PendingScroll : public SimConsole, public ::testing::WithParamInterface<PendingCase> {};

// Gives print_text the signature without parameters that PendingCase needs. Z occurs neither in
// the '#' filling nor in the expected blanks, so it shows where the next character went.
void print_z() {
  print_text("Z");
}

TEST_P(PendingScroll, IsLeftOnlyWhereItShouldBe) {
  const PendingCase& c = GetParam();
  mark_rows();
  enter_pending_scroll(c.filled_row);
  // An assertion that ends the test, because the expectations below mean nothing unless the scroll
  // is owed at this point.
  ASSERT_EQ(cursor(), std::make_pair(24, 0));
  c.action();
  if (c.then) c.then();
  EXPECT_EQ(scrolls_since_marked(), c.scrolls);
  EXPECT_EQ(cursor(), c.cursor);
  if (c.z) {
    EXPECT_EQ(pc.cell(c.z->row, c.z->column).code, 'Z');
  }
  // Row 25 lies outside the scrolled rows, so it keeps its '#' filling if it was the row filled
  // and its marks otherwise. No action in the table writes there.
  const std::uint8_t row_25 = c.filled_row == 25 ? '#' : row_mark(25);
  EXPECT_EQ(pc.row_text(25), std::string(80, static_cast<char>(row_25)));
}

// A move that names a column cancels the owed scroll. One that names only a row keeps it, so a Z
// printed after moving to row 10 still scrolls and lands at row 24, column 1. An empty text
// settles nothing. Any character, control codes included, first scrolls and puts the cursor at
// {24, 1}: cursor left then goes from there to {23, 80}. A newline scrolls twice, once for the
// debt and once for its own step down from row 24.
INSTANTIATE_TEST_SUITE_P(
    Console, PendingScroll,
    ::testing::Values(
        PendingCase{"move_with_row_and_column",
                    24,
                    [] { move_cursor(10, 5); },
                    print_z,
                    0,
                    {10, 6},
                    Place{10, 5}},
        PendingCase{"move_with_column_only",
                    24,
                    [] { move_cursor(std::nullopt, 5); },
                    print_z,
                    0,
                    {24, 6},
                    Place{24, 5}},
        PendingCase{"move_with_row_only_keeps_it",
                    24,
                    [] { move_cursor(10, std::nullopt); },
                    nullptr,
                    0,
                    {10, 0},
                    std::nullopt},
        PendingCase{"move_with_row_only_then_print",
                    24,
                    [] { move_cursor(10, std::nullopt); },
                    print_z,
                    1,
                    {24, 2},
                    Place{24, 1}},
        PendingCase{"move_to_row_25_only_then_print",
                    25,
                    [] { move_cursor(25, std::nullopt); },
                    print_z,
                    1,
                    {24, 2},
                    Place{24, 1}},
        PendingCase{"next_print_scrolls_once", 24, print_z, nullptr, 1, {24, 2}, Place{24, 1}},
        PendingCase{"next_print_after_row_25", 25, print_z, nullptr, 1, {24, 2}, Place{24, 1}},
        PendingCase{
            "empty_print_keeps_it", 24, [] { print_text(""); }, nullptr, 0, {24, 0}, std::nullopt},
        PendingCase{"empty_print_then_print",
                    24,
                    [] { print_text(""); },
                    print_z,
                    1,
                    {24, 2},
                    Place{24, 1}},
        PendingCase{"print_of_80_scrolls_once",
                    24,
                    [] { print_text(std::string(80, 'Z')); },
                    nullptr,
                    1,
                    {24, 0},
                    Place{24, 80}},
        PendingCase{"newline_scrolls_twice", 24, print_newline, nullptr, 2, {24, 1}, std::nullopt},
        PendingCase{"newline_after_row_25", 25, print_newline, nullptr, 2, {24, 1}, std::nullopt},
        PendingCase{"unfitted_print_scrolls_once",
                    24,
                    [] { print_text_unfitted("Z"); },
                    nullptr,
                    1,
                    {24, 2},
                    Place{24, 1}},
        PendingCase{"home_code_scrolls_first",
                    24,
                    [] { print_text("\x0b"); },
                    nullptr,
                    1,
                    {1, 1},
                    std::nullopt},
        PendingCase{"cursor_left_scrolls_first",
                    24,
                    [] { print_text("\x1d"); },
                    nullptr,
                    1,
                    {23, 80},
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimConsole, ClearScreenEndsPendingScrollWithoutScrolling) {
  enter_pending_scroll();
  set_colour(1, 2);
  clear_screen();
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  // The Z shows that the debt is gone: were the scroll still owed, it would appear on row 24 and
  // not at the top left.
  print_text("Z");
  EXPECT_EQ(pc.cell(1, 1).code, 'Z');
  EXPECT_EQ(pc.row_text(24), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(1, 2));
}

// Filling a row already moves the cursor on, or owes that move, and the newline adds a second
// step. On row 24 this makes two scrolls, so the '#' row ends on row 22 with two blank rows below
// it. On row 5 the cursor goes to row 6 and then to row 7.
TEST_F(SimConsole, EightyThenNewlineSkipsARow) {
  mark_rows();
  move_cursor(24, 1);
  print_text(std::string(80, '#'));
  print_newline();
  EXPECT_EQ(pc.row_text(22), std::string(80, '#'));
  EXPECT_EQ(pc.row_text(23), std::string(80, ' '));
  EXPECT_EQ(pc.row_text(24), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));

  move_cursor(5, 1);
  print_text(std::string(80, '#'));
  print_newline();
  EXPECT_EQ(cursor(), std::make_pair(7, 1));
  // The two scrolls of the first half moved the marks of row 8 up to row 6, hence row_mark(8)
  // here.
  EXPECT_EQ(pc.cell(6, 1).code, row_mark(8)) << "row 6 is passed over, not written";
}

// The blank row takes the colour in force when the scroll happens, not when it became owed: 14 + 4
// * 16 = 0x4E. The '#' row was written in 0x11 and keeps that attribute as it moves to row 23.
TEST_F(SimConsole, ScrollFillsRowTwentyFourInTheColourOfTheScroll) {
  mark_rows();
  set_colour(1, 1);
  enter_pending_scroll();
  set_colour(14, 4);  // the colour changes while the scroll is owed
  print_text("Z");
  EXPECT_EQ(pc.cell(24, 1), (platform::ScreenCell{'Z', 0x4E}));
  // Starts at column 2 because the Z stands in column 1.
  for (int column = 2; column <= 80; ++column) {
    EXPECT_EQ(pc.cell(24, column), (platform::ScreenCell{' ', 0x4E})) << column;
  }
  EXPECT_EQ(pc.row_text(23), std::string(80, '#'));
  EXPECT_EQ(pc.cell(23, 1).attribute, 0x11);
  EXPECT_EQ(pc.row_text(1), std::string(80, row_mark(2)));
  EXPECT_EQ(pc.cell(1, 1).attribute, 2) << "cells move with their colour";
  EXPECT_EQ(pc.row_text(25), std::string(80, row_mark(25)));
}

// Down to row 23 a newline only moves the cursor. From row 24 and from row 25 it scrolls rows 1 to
// 24 once and ends at {24, 1}.
TEST_F(SimConsole, NewlineOnEveryRow) {
  mark_rows();
  for (int row = 1; row <= 23; ++row) {
    move_cursor(row, 7);
    print_newline();
    EXPECT_EQ(cursor(), std::make_pair(row + 1, 1));
  }
  EXPECT_EQ(scrolls_since_marked(), 0);
  set_colour(0, 3);
  move_cursor(25, 7);
  print_newline();
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
  EXPECT_EQ(scrolls_since_marked(), 1);
  // Row 24, not row 25, moved up into row 23, although the newline was given on row 25.
  EXPECT_EQ(pc.row_text(23), std::string(80, row_mark(24)));
  EXPECT_EQ(pc.cell(24, 80), (platform::ScreenCell{' ', 0x30}));
  EXPECT_EQ(pc.row_text(25), std::string(80, row_mark(25)));
  move_cursor(24, 7);
  print_newline();
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
  // The count runs from mark_rows, so this is the newline on row 25 plus the one on row 24.
  EXPECT_EQ(scrolls_since_marked(), 2);
}

// ---------------------------------------------------------------------------------------------
// Control codes.

struct Written {
  int row;
  int column;
  std::uint8_t code;
};

struct ControlCase {
  const char* name;
  Place start;
  // A std::string and not a pointer, since a text may contain code 0; such a case must give its
  // length, as a literal alone would end at the NUL.
  std::string text;
  std::pair<int, int> cursor;
  int scrolls;
  int beeps;
  std::vector<Written> written;  // every other cell keeps its mark (after the scrolls)
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlCodes : public SimConsole, public ::testing::WithParamInterface<ControlCase> {};

// Compares all 2000 cells, so a code that writes where it should only move is caught as well. The
// text is printed without the fit rule, which would send "X\a" from column 80 to the next row
// before the X was written.
TEST_P(ControlCodes, ActAtTheEdges) {
  const ControlCase& c = GetParam();
  mark_rows();
  // Installed before the text is printed, so that the bell is counted.
  HookLog::install(pc);
  move_cursor(c.start.row, c.start.column);
  print_text_unfitted(c.text);
  EXPECT_EQ(cursor(), c.cursor);
  EXPECT_EQ(scrolls_since_marked(), c.scrolls);
  EXPECT_EQ(HookLog::beeps, c.beeps);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // After one scroll row 10 must show the mark of row 11, while row 25 keeps its own. The
      // cases scroll at most once, so row 24 is the only blank row, set just below.
      std::uint8_t expected = row_mark(row == 25 || row + c.scrolls > 24 ? row : row + c.scrolls);
      if (row == 24 && c.scrolls > 0) expected = ' ';
      // Applied last, so that the listed cells override both the marks and the blank row.
      for (const Written& w : c.written) {
        if (w.row == row && w.column == column) expected = w.code;
      }
      EXPECT_EQ(pc.cell(row, column).code, expected) << "row " << row << " column " << column;
    }
  }
}

// Both ends are included. A tab writes spaces up to the next stop, and the stops are columns 9, 17
// and so on to 73: from column 3 it fills 3 to 8. From 73 on it fills the row through column 80
// and wraps.
std::vector<Written> spaces(int row, int from, int to) {
  std::vector<Written> cells;
  for (int column = from; column <= to; ++column) cells.push_back({row, column, ' '});
  return cells;
}

// Takes its list by value and returns it, so that a table entry can add the character after a tab
// within one expression.
std::vector<Written> plus(std::vector<Written> cells, Written more) {
  cells.push_back(more);
  return cells;
}

// The rows below 24 that a scroll pulled up are checked by their marks, so cases that scroll
// write only on row 24 or 25 after the scroll.
INSTANTIATE_TEST_SUITE_P(
    Console, ControlCodes,
    ::testing::Values(
        ControlCase{"bell_does_not_move", {5, 5}, "\a", {5, 5}, 0, 1, {}},
        ControlCase{"bell_after_column_80_of_row_24_is_a_following_character",
                    {24, 80},
                    "X\a",
                    {24, 1},
                    1,
                    1,
                    {{23, 80, 'X'}}},
        ControlCase{"tab_from_1", {5, 1}, "\t", {5, 9}, 0, 0, spaces(5, 1, 8)},
        ControlCase{"tab_from_3", {5, 3}, "\t", {5, 9}, 0, 0, spaces(5, 3, 8)},
        ControlCase{"tab_from_9", {5, 9}, "\t", {5, 17}, 0, 0, spaces(5, 9, 16)},
        ControlCase{"tab_from_72", {5, 72}, "\t", {5, 73}, 0, 0, spaces(5, 72, 72)},
        ControlCase{"tab_from_73_fills_and_wraps", {5, 73}, "\t", {6, 1}, 0, 0, spaces(5, 73, 80)},
        ControlCase{
            "tab_from_76", {5, 76}, "\tX", {6, 2}, 0, 0, plus(spaces(5, 76, 80), {6, 1, 'X'})},
        ControlCase{"tab_from_80", {5, 80}, "\t", {6, 1}, 0, 0, spaces(5, 80, 80)},
        ControlCase{"tab_from_73_on_row_24_as_last_owes_the_scroll",
                    {24, 73},
                    "\t",
                    {24, 0},
                    0,
                    0,
                    spaces(24, 73, 80)},
        ControlCase{"tab_from_73_on_row_24_with_more_scrolls",
                    {24, 73},
                    "\tX",
                    {24, 2},
                    1,
                    0,
                    plus(spaces(23, 73, 80), {24, 1, 'X'})},
        ControlCase{
            "tab_from_77_on_row_25_as_last", {25, 77}, "\t", {24, 0}, 0, 0, spaces(25, 77, 80)},
        ControlCase{"line_feed", {5, 7}, "\n", {6, 1}, 0, 0, {}},
        ControlCase{"carriage_return", {5, 7}, "\r", {6, 1}, 0, 0, {}},
        ControlCase{"line_feed_on_row_23", {23, 7}, "\n", {24, 1}, 0, 0, {}},
        ControlCase{"line_feed_on_row_24_scrolls", {24, 7}, "\n", {24, 1}, 1, 0, {}},
        ControlCase{
            "carriage_return_on_row_25_scrolls", {25, 7}, "\rX", {24, 2}, 1, 0, {{24, 1, 'X'}}},
        ControlCase{"home", {20, 30}, "\x0bX", {1, 2}, 0, 0, {{1, 1, 'X'}}},
        ControlCase{"right", {5, 5}, "\x1c", {5, 6}, 0, 0, {}},
        ControlCase{"right_from_80", {5, 80}, "\x1c", {6, 1}, 0, 0, {}},
        ControlCase{"right_from_80_on_row_23", {23, 80}, "\x1c", {24, 1}, 0, 0, {}},
        ControlCase{"right_from_80_on_row_24_stays", {24, 80}, "\x1c", {24, 80}, 0, 0, {}},
        ControlCase{"right_from_80_on_row_25_stays", {25, 80}, "\x1c", {25, 80}, 0, 0, {}},
        ControlCase{"left", {5, 5}, "\x1d", {5, 4}, 0, 0, {}},
        ControlCase{"left_from_1", {5, 1}, "\x1d", {4, 80}, 0, 0, {}},
        ControlCase{"left_from_1_on_row_25", {25, 1}, "\x1d", {24, 80}, 0, 0, {}},
        ControlCase{"left_at_home_stays", {1, 1}, "\x1d", {1, 1}, 0, 0, {}},
        ControlCase{"up", {5, 5}, "\x1e", {4, 5}, 0, 0, {}},
        ControlCase{"up_on_row_1_stays", {1, 5}, "\x1e", {1, 5}, 0, 0, {}},
        ControlCase{"up_from_row_25", {25, 5}, "\x1e", {24, 5}, 0, 0, {}},
        ControlCase{"down", {5, 5}, "\x1f", {6, 5}, 0, 0, {}},
        ControlCase{"down_from_row_23", {23, 5}, "\x1f", {24, 5}, 0, 0, {}},
        ControlCase{"down_on_row_24_stays", {24, 5}, "\x1f", {24, 5}, 0, 0, {}},
        ControlCase{"down_on_row_25_stays", {25, 5}, "\x1f", {25, 5}, 0, 0, {}},
        ControlCase{"backspace_and_escape_are_glyphs",
                    {5, 5},
                    "\b\x1b",
                    {5, 7},
                    0,
                    0,
                    {{5, 5, 8}, {5, 6, 27}}},
        ControlCase{
            "other_low_codes_and_high_codes_are_glyphs",
            {5, 5},
            std::string("\0\x01\x06\x0e\x1a\x7f\xff", 7),
            {5, 12},
            0,
            0,
            {{5, 5, 0}, {5, 6, 1}, {5, 7, 6}, {5, 8, 14}, {5, 9, 26}, {5, 10, 127}, {5, 11, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimConsole, FormFeedClearsInTheCurrentColourAndGoesHome) {
  mark_rows();
  set_colour(2, 5);
  move_cursor(20, 30);
  // The literal is split because a hex escape takes in every hex digit that follows: c and d are
  // such digits and would become part of the code. The clear wipes out "ab", and "cd" is printed
  // from the top left.
  print_text(
      "ab\x0c"
      "cd");
  EXPECT_EQ(text_at(1, 1, 3), "cd ");
  EXPECT_EQ(cursor(), std::make_pair(1, 3));
  for (int row = 1; row <= 25; ++row) {
    // Row 1 is checked from column 3 because "cd" stands before it. Row 25 is included: a clear
    // covers it although a scroll does not.
    for (int column = row == 1 ? 3 : 1; column <= 80; ++column) {
      ASSERT_EQ(pc.cell(row, column), (platform::ScreenCell{' ', 0x52})) << row << "," << column;
    }
  }
}

TEST_F(SimConsole, ClearScreenFillsEveryRowInTheCurrentColour) {
  mark_rows();
  // Puts the cursor away from the top left, so that the check for {1, 1} at the end shows that the
  // clear moved it.
  move_cursor(17, 33);
  set_colour(4, 7);
  clear_screen();
  for (const platform::ScreenCell& cell : pc.screen()) {
    ASSERT_EQ(cell, (platform::ScreenCell{' ', 0x74}));
  }
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(SimConsole, DisplayCursorFollowsEveryCall) {
  move_cursor(7, 9);
  EXPECT_EQ(pc.display_cursor().row, 7);
  EXPECT_EQ(pc.display_cursor().column, 9);
  print_text("abc");
  EXPECT_EQ(pc.display_cursor().column, 12);
  enter_pending_scroll();
  // The console's own position is {24, 0} at this point, but the display has no column 0 and is
  // given the place of the next character.
  EXPECT_EQ(pc.display_cursor().row, 24) << "where the next character will go";
  EXPECT_EQ(pc.display_cursor().column, 1);
  EXPECT_FALSE(pc.cursor_shown()) << "no output shows the cursor";
}

// ---------------------------------------------------------------------------------------------
// Text builders.

TEST_F(SimConsole, CharFromCodeGivesOneCharacterForEveryCode) {
  for (int code = 0; code <= 255; ++code) {
    const Text text = char_from_code(code);
    ASSERT_EQ(text.size(), 1u);
    // The cast matters where char is signed: code 200 would otherwise compare as -56.
    EXPECT_EQ(static_cast<std::uint8_t>(text[0]), code);
  }
}

TEST_F(SimConsole, RepeatCharGivesCountCopies) {
  EXPECT_EQ(repeat_char(0, 65), "");
  EXPECT_EQ(repeat_char(3, 205), "\xcd\xcd\xcd");
  // Built with an explicit length, because the literal "\0" would convert to an empty string.
  EXPECT_EQ(repeat_char(1, 0), std::string(1, '\0'));
  EXPECT_EQ(repeat_char(32767, 196), std::string(32767, '\xc4'));
}

TEST_F(SimConsole, PiecesPrintLikeOneText) {
  // A framed row drawn piece by piece and in one call gives the same screen.
  move_cursor(3, 1);
  // The pieces take column 1, columns 2 to 79 and column 80, so each fits where the one before it
  // ended and none is moved to the next row.
  print_text(char_from_code(186));
  print_text(repeat_char(78, 32));
  print_text(char_from_code(186));
  const std::string pieces = pc.row_text(3);
  const auto cursor_after_pieces = cursor();
  move_cursor(3, 1);
  // Overwrites the row with dots first; otherwise the comparison could pass on what the pieces
  // left behind.
  print_text(std::string(80, '.'));
  move_cursor(3, 1);
  print_text(char_from_code(186) + repeat_char(78, 32) + char_from_code(186));
  EXPECT_EQ(pc.row_text(3), pieces);
  EXPECT_EQ(cursor(), cursor_after_pieces);
}

}  // namespace
}  // namespace velloran::testing
