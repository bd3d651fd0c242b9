// The index menu: the 27 songs in two columns and the two further choices, framed in double
// lines, with the footer on a tab below the frame.

#include <string>
#include <string_view>

#include "app/catalogue/song_catalogue.h"
#include "app/screen_flow.h"
#include "console/characters.h"
#include "console/text_screen.h"

namespace velloran::app {

namespace {

namespace box = console::box;
using console::char_from_code;
using console::move_cursor;
using console::print_text;
using console::repeat_char;
using console::set_colour;
using console::Text;

// Two columns of 14 and 13 songs, the two further choices beside and below them.
static_assert(song_count == 27, "the menu has a place for each of 27 songs");

// Two fields, the gap of 7 between them and a blank at each side fill the frame: 1 + 32 + 7 + 32 +
// 1 = 73.
constexpr int field_width = 32;

// The text, a dot leader and the number, its last digit in the field's last cell.
Text menu_field(std::string_view text, int number) {
  const std::string digits = std::to_string(number);
  // Title and digits together must fit in 32 cells, or the count goes negative. "SCRIPTURE
  // REFERENCES" has 20 characters and 28 has two digits, which leaves 10 dots.
  const int dots = field_width - static_cast<int>(text.size() + digits.size());
  return Text(text) + repeat_char(dots, '.') + digits;
}

Text menu_field(int number) {
  if (number == menu_choice_scripture_index) return menu_field("SCRIPTURE REFERENCES", number);
  if (number == menu_choice_instructions) return menu_field("REVIEW INSTRUCTIONS", number);
  return menu_field(song_record(number).menu_title, number);
}

// Columns 1 to 4 of a row inside the frame: black margin, then the left edge.
void left_margin_and_edge() {
  // Expects the cursor in column 1 and leaves the edge colour set, so the caller must choose a
  // colour before printing the interior.
  set_colour(7, 0);
  print_text(repeat_char(3, ' '));
  set_colour(15, 4);
  print_text(char_from_code(box::double_vertical));
}

// Column 78 and the black margin after it.
void right_edge_and_margin() {
  // Expects the cursor in column 78 and leaves the black margin colour in force.
  set_colour(15, 4);
  print_text(char_from_code(box::double_vertical));
  set_colour(7, 0);
  print_text(repeat_char(2, ' '));
}

// The pieces fill a full row of 80: 3 + 1 + 73 + 1 + 2.
void blank_field_row(int row) {
  move_cursor(row, 1);
  left_margin_and_edge();
  set_colour(15, 7);
  print_text(repeat_char(73, ' '));
  right_edge_and_margin();
}

}  // namespace

void draw_index_menu() {
  move_cursor(1, 1);
  set_colour(7, 0);
  print_text(repeat_char(80, ' '));

  move_cursor(2, 1);
  print_text(repeat_char(3, ' '));
  set_colour(15, 4);
  print_text(char_from_code(box::double_top_left));
  print_text(repeat_char(73, box::double_horizontal));
  print_text(char_from_code(box::double_top_right));
  set_colour(7, 0);
  print_text(repeat_char(2, ' '));

  move_cursor(3, 1);
  left_margin_and_edge();
  set_colour(15, 7);
  print_text(repeat_char(14, ' '));
  set_colour(4, 7);
  print_text("Velloran! volume one - INDEX MENU");
  move_cursor(3, 78);
  right_edge_and_margin();

  blank_field_row(4);

  for (int row = 5; row <= 18; ++row) {
    const int left = row - 4;
    const int right = row + 10;
    move_cursor(row, 1);
    left_margin_and_edge();
    set_colour(15, 7);
    print_text(" ");
    set_colour(4, 7);
    print_text(menu_field(left) + repeat_char(7, ' ') + menu_field(right) + " ");
    right_edge_and_margin();
  }

  move_cursor(19, 1);
  left_margin_and_edge();
  set_colour(15, 7);
  print_text(repeat_char(20, ' '));
  set_colour(4, 7);
  print_text(menu_field(menu_choice_instructions));
  move_cursor(19, 78);
  right_edge_and_margin();

  blank_field_row(20);

  move_cursor(21, 1);
  left_margin_and_edge();
  set_colour(15, 7);
  print_text(repeat_char(20, ' '));
  move_cursor(21, 78);
  right_edge_and_margin();

  move_cursor(22, 1);
  set_colour(7, 0);
  print_text(repeat_char(3, ' '));
  set_colour(15, 4);
  print_text(char_from_code(box::double_bottom_left));
  print_text(repeat_char(10, box::double_horizontal));
  print_text(char_from_code(box::double_top_right));
  print_text(" Number and <Enter> to play, X and <Enter> to exit ");
  print_text(char_from_code(box::double_top_left));
  print_text(repeat_char(10, box::double_horizontal));
  print_text(char_from_code(box::double_bottom_right));
  set_colour(7, 0);
  print_text(repeat_char(2, ' '));

  move_cursor(23, 1);
  print_text(repeat_char(14, ' '));
  set_colour(15, 4);
  print_text(char_from_code(box::double_bottom_left));
  print_text(repeat_char(51, box::double_horizontal));
  print_text(char_from_code(box::double_bottom_right));
  set_colour(7, 0);
  print_text(repeat_char(13, ' '));

  move_cursor(24, 1);
  print_text(repeat_char(80, ' '));
  move_cursor(25, 1);
  print_text(repeat_char(80, ' '));
}

}  // namespace velloran::app
