// The page of scripture references: two sorted columns, each reference with its own number.

#include <array>
#include <string>
#include <string_view>

#include "app/screen_flow.h"
#include "console/text_screen.h"

namespace velloran::app {

namespace {

using console::move_cursor;
using console::print_text;
using console::repeat_char;
using console::set_colour;
using console::Text;

struct ScriptureEntry {
  std::string_view reference;
  int number;  // the page's own numbering, not a menu choice
};

constexpr int field_width = 25;
constexpr int first_row = 5;

// Rows 5 to 20, left column then right column.
constexpr std::array<ScriptureEntry, 16> left_column = {{
    {"1 Peter 2:9", 1},
    {"1 Samuel 17:45", 20},
    {"1 Samuel 17:47", 22},
    {"2 Corinthians 13:5", 4},
    {"2 Timothy 2:15", 2},
    {"Ephesians 2:10", 7},
    {"Ephesians 4:4-6", 17},
    {"Ephesians 5:2", 13},
    {"Ephesians 5:20-21", 21},
    {"Ephesians 6:23-24", 18},
    {"Galatians 5:1", 6},
    {"Galatians 5:25-26", 11},
    {"John 1:1-5", 29},
    {"John 3:3-8", 32},
    {"Mark 13:26-27, 33", 14},
    {"Matthew 28:19-20", 25},
}};
constexpr std::array<ScriptureEntry, 16> right_column = {{
    {"Matthew 6:9-13", 27},
    {"Matthew 7:21", 16},
    {"Matthew 7:6", 9},
    {"Philippians 1:28", 3},
    {"Philippians 4:8", 12},
    {"Psalm 121", 23},
    {"Romans 8:28", 8},
    {"Romans 8:37", 15},
    {"Romans 8:38-39", 5},
    {"Various", 10},
    {"Various", 19},
    {"Various", 24},
    {"Various", 26},
    {"Various", 28},
    {"Various", 30},
    {"Various", 31},
}};

// The reference, a dot leader and the number, its last digit in the field's last cell.
Text scripture_field(const ScriptureEntry& entry) {
  const std::string digits = std::to_string(entry.number);
  const int dots = field_width - static_cast<int>(entry.reference.size() + digits.size());
  return Text(entry.reference) + repeat_char(dots, '.') + digits;
}

}  // namespace

void draw_scripture_index() {
  move_cursor(1, 1);
  set_colour(7, 7);
  print_text(repeat_char(29, ' '));
  set_colour(5, 7);
  print_text("VELLORAN!");
  move_cursor(2, 37);
  print_text("Volume 1");
  move_cursor(3, 33);
  print_text("Scripture Index");

  for (int i = 0; i < static_cast<int>(left_column.size()); ++i) {
    move_cursor(first_row + i, 10);
    print_text(scripture_field(left_column[i]));
    move_cursor(first_row + i, 47);
    print_text(scripture_field(right_column[i]));
  }

  set_colour(7, 0);
  move_cursor(23, 1);
  print_text(repeat_char(80, ' '));
  move_cursor(24, 1);
  print_text(repeat_char(80, ' '));
}

}  // namespace velloran::app
