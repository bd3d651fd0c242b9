/*
 * Builds the screens that tests compare the application's output with. A builder starts with one
 * attribute for the whole screen and lays text and colours over it, so a later call overrides an
 * earlier one on the same cells. Rows and columns count from 1, and a colour range includes both
 * its ends. Full rows are put together from pieces whose widths must add up to 80, so changing one
 * text means changing the blanks beside it and the colour range over it.
 */
#pragma once
// The application's screens as they must look, cell for cell, written out by hand.

#include <string>

#include "app_screen_fixture.h"

namespace velloran::testing {

// VGA attribute bytes: the background is in the high four bits and the foreground in the low four,
// so 0x4F is white (F) on red (4).
inline constexpr std::uint8_t grey_on_black = 0x07;
// Foreground and background are the same, so text in it would not be seen.
inline constexpr std::uint8_t grey_on_grey = 0x77;
inline constexpr std::uint8_t red_on_grey = 0x74;
inline constexpr std::uint8_t white_on_red = 0x4F;
inline constexpr std::uint8_t white_on_grey = 0x7F;
inline constexpr std::uint8_t magenta_on_grey = 0x75;

inline std::string spaces(int n) {
  return std::string(n, ' ');
}
// Box-drawing characters take three bytes each in UTF-8, so a string of repeated chars cannot make
// them: 64 of "─" are 64 cells but 192 bytes.
inline std::string times(int n, std::string_view glyph) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

inline ExpectedScreen expected_title_screen() {
  ExpectedScreen s(grey_on_black);
  // The panel covers columns 20 to 63 of rows 4 to 19. Its top row and the first cell of row 5 are
  // grey on grey, the rest red on grey; on blank cells the two look alike, but the attributes
  // differ.
  s.colour(4, 20, 63, grey_on_grey);
  s.colour(5, 20, 20, grey_on_grey);
  s.colour(5, 21, 63, red_on_grey);
  for (int row = 6; row <= 19; ++row) s.colour(row, 20, 63, red_on_grey);
  s.text(10, 24, "┐    ┌      │ │                    │");
  s.text(11, 24, "└┐  ┌┘ ┌──┐ │ │ ┌──┐ ┌──  ──┐ ┌──┐ │");
  s.text(12, 24, " └┐┌┘  ├──┘ │ │ │  │ │   ┌──┤ │  │");
  s.text(13, 24, "  └┘   └──  │ │ └──┘ │   └──┴ │  │ ■");
  // 13 characters from column 35 end at 47. The row lies just below the panel.
  s.text(20, 35, "PRESS ANY KEY").colour(20, 35, 47, white_on_red);
  return s;
}

inline ExpectedScreen expected_instructions_screen() {
  ExpectedScreen s(grey_on_black);
  // The frame is 1 + 64 + 1 = 66 cells wide, columns 8 to 73.
  s.text(2, 8, "┌" + times(64, "─") + "┐").colour(2, 8, 73, white_on_red);
  struct Line {
    int row;
    int column;
    const char* text;
  };
  const Line lines[] = {
      {4, 29, "Using Velloran!"},
      {6, 26, "Choose a song from the Index Menu."},
      {7, 18, "Type the song number and press the <Enter> key."},
      {8, 20, "The lyrics will appear on your screen, and"},
      {9, 20, "the melody will play through your speaker."},
      {11, 15, "At the end of a song, you may press R and <Enter> to"},
      {12, 11, "Replay the song, or X and <Enter> to Exit to the Index Menu."},
      {13, 14, "The same commands apply to the Scripture Index as well."},
      {14, 10, "To leave the program, press X and <Enter> from the Index Menu."},
      {16, 20, "That's all there is to it!  Ready?  Good!"},
      {17, 31, "Velloran!"},
  };
  // The sides and the white-on-grey inside come first; the loop after this recolours the rows that
  // have text. Rows 5, 10, 15 and 18 have none and stay white on grey.
  for (int row = 3; row <= 18; ++row) {
    s.text(row, 8, "│").colour(row, 8, 8, white_on_red);
    s.colour(row, 9, 72, white_on_grey);
    s.text(row, 73, "│").colour(row, 73, 73, white_on_red);
  }
  for (const Line& line : lines) {
    // The red runs from the start of the text to column 72, over the blanks after it too; the
    // cells before the text keep their white.
    s.text(line.row, line.column, line.text).colour(line.row, line.column, 72, red_on_grey);
  }
  // The two tees fall on columns 25 and 56, where the sides of the small box below begin.
  s.text(19, 8, "└" + times(16, "─") + "┬" + times(30, "─") + "┬" + times(16, "─") + "┘");
  s.colour(19, 8, 73, white_on_red);
  s.text(20, 25, "│ Press any key for Index Menu │").colour(20, 25, 56, white_on_red);
  s.text(21, 25, "└" + times(30, "─") + "┘").colour(21, 25, 56, white_on_red);
  return s;
}

// Entry i carries the number i + 1. The fields are 32 cells wide, number included, and the row
// widths in expected_index_menu count on that.
inline constexpr const char* menu_fields[29] = {
    "Chosen People..................1", "Do Your Best...................2",
    "Don't Be Afraid................3", "For I Am Convinced.............4",
    "Freedom!.......................5", "God Has Made Us What We Are....6",
    "Good Sense.....................7", "I Can Talk To Jesus............8",
    "In Conclusion..................9", "Live A Life Of Love...........10",
    "Look Up!......................11", "More Than Conquerors..........12",
    "One Body......................13", "Peace, Love, Grace............14",
    "Prayer Is.....................15", "Prepare To Die................16",
    "Submit To One Another.........17", "The Battle Is The Lord's......18",
    "The Cherokee Psalm............19", "The Great Commission..........20",
    "The Lord Has Won!.............21", "The Lord's Prayer.............22",
    "The Prayer Song...............23", "The Word......................24",
    "We Claim The Lost.............25", "We Shout The Victory..........26",
    "You Must Be Born Again........27", "SCRIPTURE REFERENCES..........28",
    "REVIEW INSTRUCTIONS...........29",
};

// The menu as drawn, before the prompt.
inline ExpectedScreen expected_index_menu() {
  ExpectedScreen s(red_on_grey);
  const std::string margin = spaces(3);
  s.row(1, spaces(80)).colours(1, {{1, 80, grey_on_black}});
  s.row(2, margin + "╔" + times(73, "═") + "╗  ");
  s.colours(2, {{1, 3, grey_on_black}, {4, 78, white_on_red}, {79, 80, grey_on_black}});
  // The title is 33 cells, so the row is 3 + 1 + 14 + 33 + 26 + 1 + 2 = 80. It starts at column
  // 19, where the colour changes from white to red on grey.
  s.row(3, margin + "║" + spaces(14) + "Velloran! volume one - INDEX MENU" + spaces(26) + "║  ");
  s.colours(3, {{1, 3, grey_on_black},
                {4, 4, white_on_red},
                {5, 18, white_on_grey},
                {19, 77, red_on_grey},
                {78, 78, white_on_red},
                {79, 80, grey_on_black}});
  for (int row : {4, 20}) {
    s.row(row, margin + "║" + spaces(73) + "║  ");
    s.colours(row, {{1, 3, grey_on_black},
                    {4, 4, white_on_red},
                    {5, 77, white_on_grey},
                    {78, 78, white_on_red},
                    {79, 80, grey_on_black}});
  }
  for (int row = 5; row <= 18; ++row) {
    // Two columns of 14: row 5 takes entries 0 and 14 (numbers 1 and 15), row 18 takes 13 and 27
    // (numbers 14 and 28). The last entry is left for row 19.
    s.row(row, margin + "║ " + menu_fields[row - 5] + spaces(7) + menu_fields[row + 9] + " ║  ");
    s.colours(row, {{1, 3, grey_on_black},
                    {4, 4, white_on_red},
                    {5, 5, white_on_grey},
                    {6, 77, red_on_grey},
                    {78, 78, white_on_red},
                    {79, 80, grey_on_black}});
  }
  // The odd 29th entry stands alone near the middle: 20 + 32 + 21 fill the 73 cells inside the
  // frame.
  s.row(19, margin + "║" + spaces(20) + menu_fields[28] + spaces(21) + "║  ");
  s.colours(19, {{1, 3, grey_on_black},
                 {4, 4, white_on_red},
                 {5, 24, white_on_grey},
                 {25, 77, red_on_grey},
                 {78, 78, white_on_red},
                 {79, 80, grey_on_black}});
  s.row(21, margin + "║" + spaces(73) + "║  ");
  // Blank like row 20, yet coloured like row 19: from column 25 on the cells are red on grey,
  // though no text shows it.
  s.colours(21, {{1, 3, grey_on_black},
                 {4, 4, white_on_red},
                 {5, 24, white_on_grey},
                 {25, 77, red_on_grey},
                 {78, 78, white_on_red},
                 {79, 80, grey_on_black}});
  // The prompt with its two corners is 53 cells, columns 15 to 67, so the corners meet those of
  // the bottom edge in row 23.
  s.row(22, margin + "╚" + times(10, "═") +
                "╗ Number and <Enter> to play, X and <Enter> to exit ╔" + times(10, "═") + "╝  ");
  s.colours(22, {{1, 3, grey_on_black}, {4, 78, white_on_red}, {79, 80, grey_on_black}});
  s.row(23, spaces(14) + "╚" + times(51, "═") + "╝" + spaces(13));
  s.colours(23, {{1, 14, grey_on_black}, {15, 67, white_on_red}, {68, 80, grey_on_black}});
  s.blank_row(24, grey_on_black).blank_row(25, grey_on_black);
  return s;
}

// Sorted by reference, not by the number at the end. The fields are 25 cells wide, which makes an
// index row 9 + 25 + 12 + 25 + 9 = 80.
inline constexpr const char* scripture_fields[32] = {
    "1 Peter 2:9.............1", "1 Samuel 17:45.........20", "1 Samuel 17:47.........22",
    "2 Corinthians 13:5......4", "2 Timothy 2:15..........2", "Ephesians 2:10..........7",
    "Ephesians 4:4-6........17", "Ephesians 5:2..........13", "Ephesians 5:20-21......21",
    "Ephesians 6:23-24......18", "Galatians 5:1...........6", "Galatians 5:25-26......11",
    "John 1:1-5.............29", "John 3:3-8.............32", "Mark 13:26-27, 33......14",
    "Matthew 28:19-20.......25", "Matthew 6:9-13.........27", "Matthew 7:21...........16",
    "Matthew 7:6.............9", "Philippians 1:28........3", "Philippians 4:8........12",
    "Psalm 121..............23", "Romans 8:28.............8", "Romans 8:37............15",
    "Romans 8:38-39..........5", "Various................10", "Various................19",
    "Various................24", "Various................26", "Various................28",
    "Various................30", "Various................31",
};

// The page as drawn, before the prompt.
inline ExpectedScreen expected_scripture_index() {
  ExpectedScreen s(magenta_on_grey);
  s.row(1, spaces(29) + "VELLORAN!" + spaces(42));
  // Columns 1 to 29 hold only blanks, in grey on grey; magenta starts with the heading at column
  // 30.
  s.colours(1, {{1, 29, grey_on_grey}, {30, 80, magenta_on_grey}});
  s.row(2, spaces(36) + "Volume 1" + spaces(36));
  s.row(3, spaces(32) + "Scripture Index" + spaces(33));
  for (int row = 5; row <= 20; ++row) {
    // 16 rows of two: row 5 takes entries 0 and 16, row 20 takes 15 and 31.
    s.row(row, spaces(9) + scripture_fields[row - 5] + spaces(12) + scripture_fields[row + 11] +
                   spaces(9));
  }
  // Only these two rows turn black; row 25 keeps the magenta on grey that the screen started with.
  s.blank_row(23, grey_on_black).blank_row(24, grey_on_black);
  return s;
}

// What a rejected R-or-X answer leaves: a black screen with the message on row 13.
inline ExpectedScreen expected_replay_rejection() {
  ExpectedScreen s(grey_on_black);
  s.text(13, 30, "R or X only, please!").colour(13, 30, 49, white_on_red);
  return s;
}

inline constexpr const char* dedication_line =
    "Dedicated to the Lord, who put a new song in our mouths";

inline ExpectedScreen expected_farewell_screen() {
  ExpectedScreen s(grey_on_black);
  // size() counts bytes, which equals cells only while the line is plain ASCII. Its 55 characters
  // from column 20 end at 19 + 55 = 74.
  const int length = static_cast<int>(std::string_view(dedication_line).size());
  s.text(10, 20, dedication_line).colour(10, 20, 19 + length, white_on_red);
  s.text(12, 35, "Go with God!").colour(12, 35, 46, white_on_red);
  s.text(14, 31, "Press a key to exit").colour(14, 31, 49, white_on_red);
  return s;
}

}  // namespace velloran::testing
