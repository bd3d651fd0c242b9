#pragma once
// Code page 437 characters by name: the control codes that printed text obeys and that keys
// bring, and the line-drawing, shade and block characters the screens are drawn with. Unsigned,
// so that a code passed on as an int (char_from_code, repeat_char) keeps its value above 127.

#include <cstdint>

namespace velloran::console {

namespace control {
inline constexpr std::uint8_t bell = 7;       // beeps; the cursor stays
inline constexpr std::uint8_t backspace = 8;  // a key; printed, it shows as its glyph
inline constexpr std::uint8_t tab = 9;        // spaces up to the next tab stop
inline constexpr std::uint8_t line_feed = 10;
inline constexpr std::uint8_t cursor_home = 11;  // row 1, column 1
inline constexpr std::uint8_t form_feed = 12;    // clears the screen
inline constexpr std::uint8_t carriage_return = 13;
inline constexpr std::uint8_t escape = 27;  // a key; printed, it shows as its glyph
inline constexpr std::uint8_t cursor_right = 28;
inline constexpr std::uint8_t cursor_left = 29;
inline constexpr std::uint8_t cursor_up = 30;
inline constexpr std::uint8_t cursor_down = 31;
}  // namespace control

namespace box {
// Single lines.
inline constexpr std::uint8_t vertical = 179;      // │
inline constexpr std::uint8_t tee_left = 180;      // ┤
inline constexpr std::uint8_t top_right = 191;     // ┐
inline constexpr std::uint8_t bottom_left = 192;   // └
inline constexpr std::uint8_t tee_up = 193;        // ┴
inline constexpr std::uint8_t tee_down = 194;      // ┬
inline constexpr std::uint8_t tee_right = 195;     // ├
inline constexpr std::uint8_t horizontal = 196;    // ─
inline constexpr std::uint8_t bottom_right = 217;  // ┘
inline constexpr std::uint8_t top_left = 218;      // ┌
// Double lines.
inline constexpr std::uint8_t double_vertical = 186;      // ║
inline constexpr std::uint8_t double_top_right = 187;     // ╗
inline constexpr std::uint8_t double_bottom_right = 188;  // ╝
inline constexpr std::uint8_t double_bottom_left = 200;   // ╚
inline constexpr std::uint8_t double_top_left = 201;      // ╔
inline constexpr std::uint8_t double_horizontal = 205;    // ═
}  // namespace box

namespace block {
inline constexpr std::uint8_t light_shade = 176;   // ░
inline constexpr std::uint8_t medium_shade = 177;  // ▒
inline constexpr std::uint8_t dark_shade = 178;    // ▓
inline constexpr std::uint8_t full = 219;          // █
inline constexpr std::uint8_t lower_half = 220;    // ▄
inline constexpr std::uint8_t left_half = 221;     // ▌
inline constexpr std::uint8_t right_half = 222;    // ▐
inline constexpr std::uint8_t upper_half = 223;    // ▀
inline constexpr std::uint8_t small_square = 254;  // ■
}  // namespace block

// The blanks that the fields of a typed line and the commands of a music string may stand
// between.
constexpr bool is_blank(std::uint8_t c) {
  return c == ' ' || c == control::tab || c == control::line_feed;
}

}  // namespace velloran::console
