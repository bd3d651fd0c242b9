// Keys, line entry with its editor and echo, the field rule and text comparison.

#include <string>
#include <vector>

#include "sim_console.h"

namespace velloran::testing {
namespace {

using namespace console;
using platform::KeyCode;

// A key is a character code followed by a scan code. When the character is 0 the scan code tells
// which key it was, and poll_key then returns both: 75 is the letter K, so the left arrow reads as
// a zero byte and "K".
constexpr KeyCode left_arrow{0, 75};
constexpr KeyCode up_arrow{0, 72};
constexpr KeyCode enter{13, 28};

// The application's one way of reading a line: from column 1 of row 24 or 25, "? " first.
void read_choice_line(int row = 25) {
  // read_line starts at the cursor, so the row must be set first. Its arguments are the prompt,
  // whether "? " follows it, and whether Enter also starts a new row.
  move_cursor(row, 1);
  read_line("", true, true);
}

// ---------------------------------------------------------------------------------------------
// poll_key

struct PollCase {
  const char* name;
  KeyCode key;
  // Holds one byte for an ordinary key and two, the first of them 0, for a key without a
  // character.
  std::string result;
};

void PrintTo(const PollCase& c, std::ostream* os) {
  *os << c.name;
}

class PollKey : public SimConsole, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollKey, GivesOneOrTwoCodes) {
  pc.strike(GetParam().key);
  EXPECT_EQ(poll_key(), GetParam().result);
  EXPECT_EQ(pc.keys_left(), 0u) << "the key is taken";
  // An empty result means that no key is waiting, which differs from Ctrl-Break, whose result is
  // two zero bytes.
  EXPECT_EQ(poll_key(), "");
}

// Results that contain a zero byte are built with an explicit length, since a string made from a
// bare literal would end at the first zero. The box character has scan code 0 yet gives one byte:
// the character code alone decides the length.
INSTANTIATE_TEST_SUITE_P(
    Console, PollKey,
    ::testing::Values(PollCase{"letter", {'a', 0x1E}, "a"}, PollCase{"enter", enter, "\r"},
                      PollCase{"escape", {27, 1}, "\x1b"}, PollCase{"ctrl_c", {3, 0x2E}, "\x03"},
                      PollCase{"box_character", {205, 0}, "\xcd"},
                      PollCase{"up_arrow", up_arrow, std::string("\0H", 2)},
                      PollCase{"left_arrow", left_arrow, std::string("\0K", 2)},
                      PollCase{"f1", {0, 0x3B}, std::string("\0;", 2)},
                      PollCase{"ctrl_break", {0, 0}, std::string("\0\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// Simulated time stands still during poll_key, so the key due 1000 clocks later becomes readable
// only after advance_to has moved the clock there.
TEST_F(SimConsole, PollKeyNeverWaits) {
  const std::uint64_t before = pc.now();
  EXPECT_EQ(poll_key(), "");
  pc.strike({'a', 0}, before + 1000);
  EXPECT_EQ(poll_key(), "") << "a key struck later is not there yet";
  EXPECT_EQ(pc.now(), before);
  pc.advance_to(before + 1000);
  EXPECT_EQ(poll_key(), "a");
}

// Ordinary and two-code keys share one queue, and each poll takes exactly one key, however many
// bytes it returns.
TEST_F(SimConsole, KeysAreReadInTheOrderTyped) {
  pc.type("xy");
  pc.strike(up_arrow);
  EXPECT_EQ(poll_key(), "x");
  EXPECT_EQ(poll_key(), "y");
  EXPECT_EQ(poll_key(), std::string("\0H", 2));
  EXPECT_EQ(poll_key(), "");
}

// ---------------------------------------------------------------------------------------------
// What the line editor stores.

struct Keys {
  std::vector<KeyCode> keys;
  // Converts without a cast so that the table can hold plain strings. It stops at the first zero
  // byte, so keys whose character is 0 need the list form below.
  Keys(const char* typed) {  // NOLINT: a table reads better with plain strings
    for (const char* c = typed; *c != 0; ++c) keys.push_back(key_for(*c));
  }
  Keys(std::vector<KeyCode> list) : keys(std::move(list)) {}  // NOLINT
  // Ordinary characters get scan code 0, which is enough here because the editor goes by the
  // character whenever it is not 0.
  static KeyCode key_for(char c) {
    switch (c) {
      case '\r':
        return enter;
      case '\b':
        return {8, 0x0E};
      case 0x1b:
        return {27, 0x01};
      default:
        // The cast keeps characters from 0x80 up positive where char is signed.
        return {static_cast<std::uint8_t>(c), 0};
    }
  }
};

struct EditCase {
  const char* name;
  // Without an Enter the read would run out of keys and throw.
  Keys keys;  // Enter included
  std::string line;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditor : public SimConsole, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditor, StoresWhatWasTyped) {
  // All keys are queued before the read starts, so the editor finds each one waiting.
  for (const KeyCode& key : GetParam().keys.keys) pc.strike(key);
  read_choice_line();
  EXPECT_EQ(std::string(input_line().text()), GetParam().line);
  // A finished line starts with no field taken.
  EXPECT_EQ(input_line().field_position, 0u);
  EXPECT_EQ(pc.keys_left(), 0u);
}

// The editor acts on the character code: 13 ends the line even with the keypad's scan code, and
// the left arrow is the one two-code key that erases. Others store a 0, so "1" and the up arrow
// give two characters. The escape cases are split into two literals because digits right after
// \x1b would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Console, LineEditor,
    ::testing::Values(
        EditCase{"enter_alone", "\r", ""}, EditCase{"digits", "12\r", "12"},
        EditCase{"backspace_on_empty", "\b\b\r", ""},
        EditCase{"backspace_then_more", "12\b3\r", "13"},
        EditCase{"escape_erases_all", "123\x1b\r", ""},
        EditCase{"escape_then_more",
                 "12\x1b"
                 "45\r",
                 "45"},
        EditCase{"escape_on_empty", "\x1b\r", ""},
        EditCase{"left_arrow_is_backspace",
                 std::vector<KeyCode>{{'1', 0}, {'2', 0}, left_arrow, enter}, "1"},
        EditCase{"up_arrow_stores_0", std::vector<KeyCode>{{'1', 0}, up_arrow, enter},
                 std::string("1\0", 2)},
        EditCase{"ctrl_break_stores_0", std::vector<KeyCode>{{0, 0}, enter}, std::string(1, '\0')},
        EditCase{"control_characters_are_stored", "\x03\t\a\n\x1c\r", "\x03\t\a\n\x1c"},
        EditCase{"letters_keep_their_case", "xX\r", "xX"},
        EditCase{"the_keypad_enter_ends_too", std::vector<KeyCode>{{'5', 0}, {13, 0xE0}}, "5"}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter ends the read at once, and the two keys behind it, R and another Enter, stay for whoever
// reads next.
TEST_F(SimConsole, ReadLineLeavesKeysAfterEnterQueued) {
  pc.type("5\rR\r");
  read_choice_line();
  EXPECT_EQ(std::string(input_line().text()), "5");
  EXPECT_EQ(pc.keys_left(), 2u);
  EXPECT_EQ(poll_key(), "R");
}

TEST_F(SimConsole, ReadLineWaitsForKeysStruckLater) {
  pc.type("7", 100000);
  pc.type("\r", 300000);
  read_choice_line();
  EXPECT_EQ(std::string(input_line().text()), "7");
  // The line cannot be complete before the Enter at 300000, so the wait must have moved the clock
  // at least that far.
  EXPECT_GE(pc.now(), 300000u);
}

// With nothing left to strike, waiting would never end, so the simulated PC throws to stop the
// test.
TEST_F(SimConsole, EntryWithNoKeysLeftStopsTheTest) {
  pc.type("1");
  EXPECT_THROW(read_choice_line(), platform::sim::KeysExhausted);
}

// ---------------------------------------------------------------------------------------------
// What the line editor shows.

TEST_F(SimConsole, TypingOnRow25ScrollsTheWindowOnceAtEnter) {
  // Row 25 lies outside the scrolling window. The new row after Enter therefore scrolls rows 1 to
  // 24 and leaves the typed line on row 25, with the cursor on the fresh row 24.
  mark_rows();
  pc.type("12\r");
  read_choice_line(25);
  EXPECT_EQ(text_at(25, 1, 5), "? 12" + std::string(1, static_cast<char>(row_mark(25))));
  EXPECT_EQ(scrolls_since_marked(), 1);
  EXPECT_EQ(pc.row_text(24), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
  EXPECT_EQ(take_text_field(), "12");
}

// Here the typed line is inside the window, so the scroll after Enter carries it up to row 23,
// while row 25 keeps its mark.
TEST_F(SimConsole, TypingOnRow24EndsOnTheRowAbove) {
  mark_rows();
  pc.type("5\r");
  read_choice_line(24);
  EXPECT_EQ(text_at(23, 1, 3), "? 5");
  EXPECT_EQ(pc.row_text(24), std::string(80, ' '));
  EXPECT_EQ(pc.row_text(25), std::string(80, static_cast<char>(row_mark(25))));
}

// The prompt takes two cells, "? " two more and the letters two, so the cursor ends in column 7.
// All six cells carry 0x1E, background 1 with foreground 14.
TEST_F(SimConsole, EchoIsInTheCurrentColourAndPromptComesFirst) {
  set_colour(14, 1);
  move_cursor(25, 1);
  pc.type("ab\r");
  read_line(">>", true, false);
  EXPECT_EQ(text_at(25, 1, 6), ">>? ab");
  for (int column = 1; column <= 6; ++column) EXPECT_EQ(pc.cell(25, column).attribute, 0x1E);
  EXPECT_EQ(cursor(), std::make_pair(25, 7)) << "no newline asked for";
}

// The echo begins at column 10, yet the newline after Enter goes to column 1 of the next row.
TEST_F(SimConsole, ReadLineWithoutQuestionMarkEchoesFromTheCursor) {
  move_cursor(5, 10);
  pc.type("ok\r");
  read_line("", false, true);
  EXPECT_EQ(text_at(5, 10, 2), "ok");
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

// Six of the eight letters fit in columns 75 to 80 and the other two go on in row 6; the prompt is
// not moved to a new row as a whole.
TEST_F(SimConsole, PromptIsNotFitted) {
  move_cursor(5, 75);
  pc.type("\r");
  read_line("abcdefgh", false, false);
  EXPECT_EQ(text_at(5, 75, 6), "abcdef");
  EXPECT_EQ(text_at(6, 1, 2), "gh");
}

// The second read starts in column 5, right after the "12" left by the first. Escape erases only
// the letters of its own line, so "abc" disappears and the earlier "12" stays.
TEST_F(SimConsole, BackspaceAndEscapeEraseFromTheScreen) {
  move_cursor(25, 1);
  pc.type("123\b\r");
  read_line("", true, false);
  EXPECT_EQ(text_at(25, 1, 6), "? 12  ");
  EXPECT_EQ(cursor(), std::make_pair(25, 5));
  pc.type("abc\x1b\r");
  read_line("", false, false);
  EXPECT_EQ(text_at(25, 1, 9), "? 12     ");
  EXPECT_EQ(cursor(), std::make_pair(25, 5));
}

// With nothing stored there is nothing to erase, so Backspace, Escape and the left arrow must
// neither blank a cell nor move the cursor into text that was there before.
TEST_F(SimConsole, BackspaceOnAnEmptyLineWritesNothing) {
  mark_rows();
  move_cursor(10, 10);
  pc.type("\b\x1b");
  pc.strike(left_arrow);
  pc.type("\r");
  read_line("", false, false);
  EXPECT_EQ(pc.row_text(10), std::string(80, static_cast<char>(row_mark(10))));
  EXPECT_EQ(pc.row_text(9), std::string(80, static_cast<char>(row_mark(9))));
  EXPECT_EQ(cursor(), std::make_pair(10, 10));
}

TEST_F(SimConsole, UpArrowEchoesCodeZero) {
  move_cursor(25, 1);
  pc.type("1");
  pc.strike(up_arrow);
  pc.type("\r");
  read_line("", true, false);
  EXPECT_EQ(pc.cell(25, 3).code, '1');
  // The zero is written to the cell as it is and takes up a column, so the cursor moves on to
  // column 5.
  EXPECT_EQ(pc.cell(25, 4).code, 0) << "a blank cell";
  EXPECT_EQ(cursor(), std::make_pair(25, 5));
  const Text field = take_text_field();
  EXPECT_EQ(field, std::string("1\0", 2));
  // The extra zero makes the field longer than "1", so an answer that looks right on the screen
  // does not match.
  EXPECT_NE(compare_text(field, "1"), TextOrder::equal);
}

// Echoes fill column 80 of row 24: each is its own call, so the scroll is owed to the next echo.
class EchoAtTheBottom : public SimConsole {
 protected:
  // Each test adds its own keys behind these 78, so they start with the row exactly full and a
  // scroll owed. The marks come first because they fill the whole screen.
  void SetUp() override {
    mark_rows();
    move_cursor(24, 1);
    pc.type(std::string(78, 'x'));  // "? " and 78 letters reach column 80
  }
};

// Y pays the owed scroll and lands in column 1 of row 24. The first Backspace erases it, and the
// next two go back over the row's end to columns 80 and 79 of the typed row, which has moved up to
// row 23.
TEST_F(EchoAtTheBottom, NextEchoScrollsAndBackspaceGoesBackIntoRow23) {
  pc.type("Y\b\b\b\r");
  read_line("", true, false);
  EXPECT_EQ(scrolls_since_marked(), 1);
  EXPECT_EQ(text_at(23, 1, 2), "? ");
  EXPECT_EQ(text_at(23, 3, 76), std::string(76, 'x'));
  EXPECT_EQ(text_at(23, 79, 2), "  ") << "the last two letters erased where they now stand";
  EXPECT_EQ(pc.row_text(24), std::string(80, ' ')) << "Y is erased too";
  EXPECT_EQ(cursor(), std::make_pair(23, 79));
  EXPECT_EQ(std::string(input_line().text()), std::string(76, 'x'));
}

// The owed scroll is carried out before the erase, so the last letter is removed from column 80 of
// row 23 and not of row 24. Row 25 takes no part.
TEST_F(EchoAtTheBottom, BackspaceRightAfterTheFullRowPaysTheScrollFirst) {
  pc.type("\b\r");
  read_line("", true, false);
  EXPECT_EQ(scrolls_since_marked(), 1);
  EXPECT_EQ(text_at(23, 79, 2), "x ");
  EXPECT_EQ(cursor(), std::make_pair(23, 80));
  EXPECT_EQ(pc.row_text(25), std::string(80, static_cast<char>(row_mark(25))));
}

// The full row moves up once for the owed scroll and once for the newline, from row 24 to row 22.
TEST_F(EchoAtTheBottom, EnterThenNewlinePaysTheOwedScrollAndItsOwn) {
  pc.type("\r");
  read_line("", true, true);
  EXPECT_EQ(scrolls_since_marked(), 2);
  EXPECT_EQ(text_at(22, 1, 4), "? xx");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(EchoAtTheBottom, CursorStandsWhereTheNextEchoGoes) {
  std::vector<std::pair<int, int>> seen;
  // The callback runs as each key is taken, so it sees the cursor where that key's echo is about
  // to go.
  pc.watch_key_taken([&](KeyCode) {
    seen.emplace_back(pc.display_cursor().row, pc.display_cursor().column);
    EXPECT_TRUE(pc.cursor_shown());
  });
  pc.type("\r");
  read_line("", true, false);
  // The 78 letters and the Enter make 79 readings. The positions are indexed below, so a wrong
  // count has to stop the test here.
  ASSERT_EQ(seen.size(), 79u);
  // The first letter goes right after "? ", in column 3.
  EXPECT_EQ(seen.front(), std::make_pair(24, 3));
  EXPECT_EQ(seen[77], std::make_pair(24, 80));
  // The row is full but has not scrolled yet, so the cursor already shows in column 1 while the
  // text is still on row 24.
  EXPECT_EQ(seen[78], std::make_pair(24, 1)) << "in pending_scroll";
  EXPECT_FALSE(pc.cursor_shown());
}

TEST_F(SimConsole, CursorIsShownOnlyDuringEntry) {
  EXPECT_FALSE(pc.cursor_shown());
  // Counting the keys proves that the callback ran; without it the checks inside could be skipped
  // unnoticed.
  int keys_seen = 0;
  pc.watch_key_taken([&](KeyCode) {
    ++keys_seen;
    EXPECT_TRUE(pc.cursor_shown());
    // The console's own record of the cursor must agree with what the display shows.
    EXPECT_TRUE(text_screen().cursor_visible);
  });
  pc.type("ab\r");
  read_choice_line();
  EXPECT_EQ(keys_seen, 3);
  EXPECT_FALSE(pc.cursor_shown());
  EXPECT_FALSE(text_screen().cursor_visible);
  print_text("more");
  EXPECT_FALSE(pc.cursor_shown());
}

// A line holds 255 characters. The b, the c and the up arrow are dropped without an echo, and
// Backspace then removes the last stored a, not one of the dropped keys.
TEST_F(SimConsole, FullLineIgnoresKeysButStillErases) {
  move_cursor(25, 1);
  pc.type(std::string(255, 'a') + "bc");
  pc.strike(up_arrow);
  pc.type("\b\r");
  read_line("", true, false);
  EXPECT_EQ(std::string(input_line().text()), std::string(254, 'a'));
  // 78 letters on row 25, then 80, 80 and 17 on row 24 after each owed scroll.
  EXPECT_EQ(cursor(), std::make_pair(24, 17));
  // Row 24 held 17 letters, and the last of them has been erased.
  EXPECT_EQ(text_at(24, 1, 18), std::string(16, 'a') + "  ");
  // The zero byte is part of the search because an echo of the up arrow would have left a cell
  // with code 0.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(pc.row_text(row).find_first_of(std::string("bc\0", 3)), std::string::npos) << row;
  }
}

// Without "? " the 255 letters fill three rows and 15 columns of the fourth. Escape has to go back
// over three row ends to blank them all and return to row 1, column 1.
TEST_F(SimConsole, FullLineStillTakesEscape) {
  move_cursor(1, 1);
  pc.type(std::string(255, 'a') + "b\x1b\r");
  read_line("", false, false);
  EXPECT_EQ(input_line().length, 0u);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(pc.row_text(row), std::string(80, ' ')) << row;
}

// "? 1" ends in column 3 and the next stop is column 9, where the 2 appears. The line itself keeps
// the tab as one character, not as blanks.
TEST_F(SimConsole, TabEchoMovesToTheNextStop) {
  move_cursor(25, 1);
  pc.type("1\t2\r");
  read_line("", true, false);
  EXPECT_EQ(text_at(25, 1, 10), "? 1     2 ");
  EXPECT_EQ(std::string(input_line().text()), "1\t2");
}

// The clear also covers row 25 and the "1" typed there, and the echo goes on from row 1, column 1.
// Only the screen is cleared: the stored line keeps the 1, the control character and the 2.
TEST_F(SimConsole, CtrlLEchoClearsTheScreen) {
  mark_rows();
  set_colour(7, 1);
  move_cursor(25, 1);
  pc.type(
      "1\x0c"
      "2\r");
  read_line("", true, false);
  EXPECT_EQ(pc.cell(1, 1), (platform::ScreenCell{'2', 0x17}));
  EXPECT_EQ(pc.row_text(25), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(1, 2));
  EXPECT_EQ(std::string(input_line().text()),
            "1\x0c"
            "2");
}

// Going home leaves the screen as it is, so "? 1" stays on row 25 and the 2 overwrites a mark in
// row 1. Backspace erases at the cursor's present place, and the control character stays in the
// line.
TEST_F(SimConsole, CtrlKEchoGoesHomeAndBackspaceErasesThere) {
  mark_rows();
  move_cursor(25, 1);
  pc.type(
      "1\x0b"
      "2\b\r");
  read_line("", true, false);
  EXPECT_EQ(pc.cell(1, 1).code, ' ') << "2 was written at home and erased";
  EXPECT_EQ(pc.cell(1, 2).code, row_mark(1));
  EXPECT_EQ(text_at(25, 1, 3), "? 1");
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_EQ(std::string(input_line().text()), "1\x0b");
}

// The beep reaches the hook and takes no cell. The line feed moves the echo to row 6 without
// ending the entry, which only Enter does.
TEST_F(SimConsole, CtrlGBeepsAndCtrlJStartsARow) {
  HookLog::install(pc);
  move_cursor(5, 1);
  pc.type("\a\n9\r");
  read_line("", false, false);
  EXPECT_EQ(HookLog::beeps, 1);
  EXPECT_EQ(pc.cell(6, 1).code, '9');
  EXPECT_EQ(pc.cell(5, 1).code, ' ');
}

// ---------------------------------------------------------------------------------------------
// The field rule.

struct FieldCase {
  const char* name;
  // Sent through the line editor, so it cannot hold Enter, Backspace or Escape, which would act on
  // the line and not be stored.
  std::string typed;
  std::vector<std::string> fields;     // taken one after the other
  // Needs one entry for each field, since the loop reads both lists with the same index.
  std::vector<std::size_t> positions;  // the field position after each
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldRule : public SimConsole, public ::testing::WithParamInterface<FieldCase> {};

// Checking the position as well as the text shows how much each call used up, including the blanks
// and the comma after a field that the text alone would hide.
TEST_P(FieldRule, TakesFieldsInTurn) {
  const FieldCase& c = GetParam();
  move_cursor(1, 1);
  pc.type(c.typed + "\r");
  read_line("", false, false);
  // If the editor stored something else, the field checks would say nothing about the rule, so the
  // test stops here.
  ASSERT_EQ(std::string(input_line().text()), c.typed);
  for (std::size_t i = 0; i < c.fields.size(); ++i) {
    EXPECT_EQ(take_text_field(), c.fields[i]) << "field " << i;
    EXPECT_EQ(input_line().field_position, c.positions[i]) << "field " << i;
  }
}

// Blanks before a field are skipped but those after it stay, unless it was quoted. In "5, 6 ,7"
// the first field ends past the comma at 2; the second skips a blank, keeps "6 " and ends at 6;
// the third ends at 7. After a closing quote, blanks and one comma are passed over, and without a
// comma the next field starts right there. At the end of the line the field is empty and the
// position stays.
INSTANTIATE_TEST_SUITE_P(
    Console, FieldRule,
    ::testing::Values(
        FieldCase{"empty", "", {"", ""}, {0, 0}}, FieldCase{"one", "5", {"5", ""}, {1, 1}},
        FieldCase{"blanks_before", "  5", {"5"}, {3}},
        FieldCase{"blanks_after_stay", "5  ", {"5  ", ""}, {3, 3}},
        FieldCase{"only_blanks", " \t ", {""}, {3}}, FieldCase{"tab_before", "\t5", {"5"}, {2}},
        FieldCase{"line_feed_before", "\n5", {"5"}, {2}},
        FieldCase{"mixed_blanks_before", " \t\n 5", {"5"}, {5}},
        FieldCase{"blanks_inside_stay", "x y\tz", {"x y\tz"}, {5}},
        FieldCase{"comma", "5,6", {"5", "6", ""}, {2, 3, 3}},
        FieldCase{"blank_before_comma_stays", "5 ,6", {"5 ", "6"}, {3, 4}},
        FieldCase{"leading_comma", ",5", {"", "5"}, {1, 2}},
        FieldCase{"two_commas", "1,,3", {"1", "", "3"}, {2, 3, 4}},
        FieldCase{"three_fields", "5, 6 ,7", {"5", "6 ", "7"}, {2, 6, 7}},
        FieldCase{"quoted", "\"X\"", {"X", ""}, {3, 3}},
        FieldCase{"quoted_after_blanks", "  \"X\"", {"X"}, {5}},
        FieldCase{"quoted_keeps_blanks_and_commas", "\" a,b \"", {" a,b "}, {7}},
        FieldCase{"quoted_then_blanks_and_comma", "\"a,b\" \t, c", {"a,b", "c"}, {8, 10}},
        FieldCase{"quoted_then_blanks_skipped", "\"X\"   ", {"X"}, {6}},
        FieldCase{"quoted_then_text", "\"X\"Y", {"X", "Y"}, {3, 4}},
        FieldCase{"unclosed_quote_takes_the_rest", "\"X, Y ", {"X, Y ", ""}, {6, 6}},
        FieldCase{"lone_quote", "\"", {"", ""}, {1, 1}},
        FieldCase{"empty_quotes", "\"\"", {""}, {2}},
        FieldCase{"quote_inside_a_field", "a\"b", {"a\"b"}, {3}},
        FieldCase{"zero_is_a_character", std::string("\0 1", 3), {std::string("\0 1", 3)}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second read replaces the whole line, so the 2 that was never taken is lost and cannot turn
// up as the next field.
TEST_F(SimConsole, ANewLineStartsFieldsAfresh) {
  move_cursor(1, 1);
  pc.type("1,2\r3\r");
  read_line("", false, false);
  EXPECT_EQ(take_text_field(), "1");
  read_line("", false, false);
  EXPECT_EQ(input_line().field_position, 0u);
  EXPECT_EQ(take_text_field(), "3");
}

// ---------------------------------------------------------------------------------------------
// compare_text

struct CompareCase {
  std::string a, b;
  TextOrder order;
};

// The comparison needs no screen or keys, so this fixture does without the simulated PC.
class CompareText : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareText, OrdersByUnsignedBytesThenLength) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(compare_text(c.a, c.b), c.order);
  // Each pair is also compared the other way round, where less and greater must change places and
  // equal must stay, so the table needs each pair only once.
  const TextOrder reversed = c.order == TextOrder::less      ? TextOrder::greater
                             : c.order == TextOrder::greater ? TextOrder::less
                                                             : TextOrder::equal;
  EXPECT_EQ(compare_text(c.b, c.a), reversed);
}

// The first byte that differs decides, so "12" comes before "2" and "ab" before "b"; length counts
// only when one text begins with the other, as with "1" and "1 ". Bytes compare as unsigned, which
// puts 0x80 after 0x7f. A zero byte counts like any other and does not end the text, so the
// strings that hold one are given their length.
INSTANTIATE_TEST_SUITE_P(
    Console, CompareText,
    ::testing::Values(
        CompareCase{"x", "X", TextOrder::greater}, CompareCase{"1", "1 ", TextOrder::less},
        CompareCase{"", "", TextOrder::equal}, CompareCase{"R", "R", TextOrder::equal},
        CompareCase{"29", "29", TextOrder::equal}, CompareCase{"12", "2", TextOrder::less},
        CompareCase{"ab", "a", TextOrder::greater}, CompareCase{"ab", "b", TextOrder::less},
        CompareCase{"\x80", "\x7f", TextOrder::greater},
        CompareCase{"\xff", "a", TextOrder::greater},
        CompareCase{std::string(1, '\0'), "", TextOrder::greater},
        CompareCase{std::string("a\0b", 3), std::string("a\0b", 3), TextOrder::equal},
        CompareCase{std::string("a\0b", 3), std::string("a\0c", 3), TextOrder::less}));

}  // namespace
}  // namespace velloran::testing
