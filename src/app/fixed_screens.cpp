// The screens of fixed text: the title with its large lettering, the instructions and the
// farewell.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/screen_flow.h"
#include "console/characters.h"
#include "console/text_screen.h"

namespace velloran::app {

namespace {

namespace block = console::block;
namespace box = console::box;
using console::char_from_code;
using console::move_cursor;
using console::print_newline;
using console::print_text;
using console::repeat_char;
using console::set_colour;
using console::Text;

// The lettering is written with one stand-in per line-drawing character so that it can be read
// (and changed) here as it will look.
struct StandIn {
  // The character typed in the drawings below; `code` is the one put on the screen in its place.
  char shown;
  std::uint8_t code;
};
constexpr StandIn stand_ins[] = {
    {'|', box::vertical},       {'-', box::horizontal},  {'p', box::top_left},
    {'q', box::top_right},      {'L', box::bottom_left}, {'J', box::bottom_right},
    {'>', box::tee_right},      {'<', box::tee_left},    {'^', box::tee_up},
    {'*', block::small_square},
};

// Characters without an entry, such as the space, come back unchanged. A character listed here
// can't appear as itself in a drawing, since it is always replaced.
constexpr char box_code(char shown) {
  for (const StandIn& stand_in : stand_ins) {
    if (stand_in.shown == shown) return static_cast<char>(stand_in.code);
  }
  return shown;
}

constexpr int banner_width = 43;  // columns 21 to 63 of the title panel
using BannerRow = std::array<char, banner_width>;

constexpr BannerRow banner_row(std::string_view drawing) {
  BannerRow row{};
  for (int i = 0; i < banner_width; ++i) {
    // Pads a short drawing with spaces to the full 43 cells, so "" gives a blank row; anything
    // past the 43rd character is cut off. Index 0 lands in column 21, which puts a letter after
    // three spaces in column 24.
    row[i] = i < static_cast<int>(drawing.size()) ? box_code(drawing[i]) : ' ';
  }
  return row;
}

// "Velloran!" on one line of letters, rows 10 to 13 (base line 13), columns 24 to 59.
constexpr std::array<BannerRow, 11> banner = {
    banner_row(""),  // row 5
    banner_row(""),
    banner_row(""),
    banner_row(""),
    banner_row(""),
    banner_row("   q    p      | |                    |"),  // row 10
    banner_row("   Lq  pJ p--q | | p--q p--  --q p--q |"),
    banner_row("    LqpJ  >--J | | |  | |   p--< |  |  "),
    banner_row("     LJ   L--  | | L--J |   L--^ |  | *"),  // row 13
    banner_row(""),
    banner_row(""),  // row 15
};

Text banner_text(const BannerRow& row) {
  // The array has no terminating null, so the length has to be passed along.
  return Text(row.data(), row.size());
}

// One interior row of the instructions field: light grey cells, then the text in red.
void instruction_row(int row, int spaces, std::string_view text) {
  // Each row is 66 cells wide: an edge in column 8, 64 cells inside and an edge in column 73.
  // `spaces` and the text together must not exceed 64, as the rest is filled with blanks: 20
  // spaces and the 15 characters of "Using Velloran!" leave 29.
  move_cursor(row, 8);
  set_colour(15, 4);
  print_text(char_from_code(box::vertical));
  set_colour(15, 7);
  print_text(repeat_char(spaces, ' '));
  if (spaces < 64) {
    set_colour(4, 7);
    print_text(text);
    print_text(repeat_char(64 - spaces - static_cast<int>(text.size()), ' '));
  }
  set_colour(15, 4);
  print_text(char_from_code(box::vertical));
}

void blank_instruction_row(int row) {
  // 64 spaces fill the whole interior, so the text branch is skipped and the empty text isn't
  // used.
  instruction_row(row, 64, "");
}

}  // namespace

// Paints a panel over columns 20 to 63 of rows 4 to 19, with the prompt on the row beneath. Column
// 20 is a blank in front of each 43-cell banner row, which makes up the width of 44.
void draw_title_screen() {
  move_cursor(4, 20);
  set_colour(7, 7);
  print_text(repeat_char(44, ' '));
  move_cursor(5, 20);
  print_text(" ");
  // Set once for the lettering; the loop below relies on this colour staying in force.
  set_colour(4, 7);
  print_text(banner_text(banner[0]));
  for (int row = 6; row <= 15; ++row) {
    move_cursor(row, 20);
    // banner[0] belongs to row 5 and is already drawn, so rows 6 to 15 take entries 1 to 10. A
    // change to the number of banner rows has to be matched in these loop bounds.
    print_text(" " + banner_text(banner[row - 5]));
  }
  for (int row = 16; row <= 19; ++row) {
    move_cursor(row, 20);
    print_text(repeat_char(44, ' '));
  }
  move_cursor(20, 35);
  set_colour(15, 4);
  print_text("PRESS ANY KEY");
}

// Draws from top to bottom: the frame's upper edge, the text rows 3 to 18, the lower edge, then a
// tab with the prompt hanging from it.
void draw_instructions_screen() {
  move_cursor(2, 8);
  set_colour(15, 4);
  print_text(char_from_code(box::top_left));
  print_text(repeat_char(64, box::horizontal));
  print_text(char_from_code(box::top_right));

  blank_instruction_row(3);
  instruction_row(4, 20, "Using Velloran!");
  blank_instruction_row(5);
  instruction_row(6, 17, "Choose a song from the Index Menu.");
  instruction_row(7, 9, "Type the song number and press the <Enter> key.");
  instruction_row(8, 11, "The lyrics will appear on your screen, and");
  instruction_row(9, 11, "the melody will play through your speaker.");
  blank_instruction_row(10);
  instruction_row(11, 6, "At the end of a song, you may press R and <Enter> to");
  instruction_row(12, 2, "Replay the song, or X and <Enter> to Exit to the Index Menu.");
  instruction_row(13, 5, "The same commands apply to the Scripture Index as well.");
  instruction_row(14, 1, "To leave the program, press X and <Enter> from the Index Menu.");
  blank_instruction_row(15);
  instruction_row(16, 11, "That's all there is to it!  Ready?  Good!");
  instruction_row(17, 22, "Velloran!");
  blank_instruction_row(18);

  move_cursor(19, 8);
  set_colour(15, 4);
  print_text(char_from_code(box::bottom_left));
  // The pieces must add up to the 66 cells of the top edge: 1 + 16 + 1 + 30 + 1 + 16 + 1. The two
  // tees fall in columns 25 and 56, where the sides of the tab join.
  print_text(repeat_char(16, box::horizontal));
  print_text(char_from_code(box::tee_down));
  print_text(repeat_char(30, box::horizontal));
  print_text(char_from_code(box::tee_down));
  print_text(repeat_char(16, box::horizontal));
  print_text(char_from_code(box::bottom_right));

  // Starts under the left tee. The prompt is 30 characters long with its outer spaces, the same as
  // the bar between the tees, so the right side meets column 56; a new wording must keep that
  // length.
  move_cursor(20, 25);
  print_text(char_from_code(box::vertical));
  print_text(" Press any key for Index Menu ");
  print_text(char_from_code(box::vertical));

  move_cursor(21, 25);
  print_text(char_from_code(box::bottom_left));
  print_text(repeat_char(30, box::horizontal));
  print_text(char_from_code(box::bottom_right));
}

// Every text gets its own cursor position, so the newline printed after one has no bearing on
// where the next begins.
void draw_farewell_screen() {
  move_cursor(10, 20);
  set_colour(15, 4);
  print_text("Dedicated to the Lord, who put a new song in our mouths");
  print_newline();
  move_cursor(12, 35);
  set_colour(15, 4);
  print_text("Go with God!");
  print_newline();
  move_cursor(14, 31);
  set_colour(15, 4);
  print_text("Press a key to exit");
  print_newline();
}

}  // namespace velloran::app
