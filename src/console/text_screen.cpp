/*
 * Prints code page 437 text into the display's cell memory and keeps the cursor, colours and fatal
 * error report in one shared console state. Output from print_text and print_text_unfitted goes
 * through print, which pays any owed scroll, hands each character to act_on, and places the
 * display's cursor once at the end. Rows 1 to 24 scroll while row 25 stays put. start_console must
 * run first, because the drawing functions use the platform it stores. Both end_program and
 * fatal_error finish in leave, which hands the display back before exiting.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "console/characters.h"
#include "console/console_state.h"

namespace velloran::console {

using platform::cell_index;
using platform::screen_columns;
using platform::screen_rows;
using platform::ScreenCell;

namespace detail {

// Built on first use, so fatal_error can ask whether a platform is set even before start_console
// has run.
ConsoleState& state() {
  static ConsoleState instance;
  return instance;
}

// Column 0 is no real screen position, so an owed scroll shows the cursor at row 24, column 1,
// although the rows have not moved yet.
void sync_cursor() {
  const TextScreen& s = state().screen;
  if (s.cursor_column == 0) {
    state().platform->display.place_cursor(scroll_window_last_row, 1);
  } else {
    state().platform->display.place_cursor(s.cursor_row, s.cursor_column);
  }
}

}  // namespace detail

namespace {

using detail::ConsoleState;
using detail::state;

TextScreen& screen() {
  return state().screen;
}
platform::CellMemory& cells() {
  return state().platform->display.cells();
}

// One print call: the cell memory is looked up once, not for every character.
struct Output {
  TextScreen& screen;
  platform::CellMemory& memory;
};

// From row 25 this also scrolls rows 1 to 24 and continues on row 24, leaving row 25 as it is.
void new_line(TextScreen& s) {
  s.cursor_column = 1;
  if (s.cursor_row < scroll_window_last_row) {
    ++s.cursor_row;
  } else {
    scroll_window();
    s.cursor_row = scroll_window_last_row;
  }
}

// After a character was written in column 80.
void wrap_line(TextScreen& s, bool more_follow) {
  if (s.cursor_row < scroll_window_last_row) {
    ++s.cursor_row;
    s.cursor_column = 1;
  } else if (more_follow) {
    // The next character of the same text needs a free row now. Only a text that ends exactly in
    // column 80 may put the scroll off, which keeps a full row 24 from pushing row 1 away too
    // early.
    scroll_window();
    s.cursor_row = scroll_window_last_row;
    s.cursor_column = 1;
  } else {
    s.cursor_row = scroll_window_last_row;
    s.cursor_column = 0;  // pending_scroll: the scroll is owed to the next output
  }
}

// The column must be 1 to 80 on entry. print ensures this by settling column 0 before its loop,
// and wrap_line leaves 0 only when nothing follows.
void write_glyph(const Output& out, std::uint8_t code, bool more_follow) {
  TextScreen& s = out.screen;
  out.memory[cell_index(s.cursor_row, s.cursor_column)] = {code, s.current_attribute};
  if (++s.cursor_column > screen_columns) wrap_line(s, more_follow);
}

void beep() {
  if (state().hooks.beep) state().hooks.beep();
}

void act_on(const Output& out, std::uint8_t code, bool more_follow) {
  TextScreen& s = out.screen;
  switch (code) {
    case control::bell:
      beep();
      break;
    case control::tab: {
      // As that many spaces would be: the last one may wrap or leave the scroll owed.
      const int spaces = tab_width - (s.cursor_column - 1) % tab_width;
      // From column 10, (10 - 1) % 8 is 1, so 7 spaces bring the cursor to column 17. Counting the
      // remaining spaces as following output lets only the very last one leave a scroll owed.
      for (int i = 1; i <= spaces; ++i) write_glyph(out, ' ', more_follow || i < spaces);
      break;
    }
    case control::line_feed:
    case control::carriage_return:
      new_line(s);
      break;
    case control::cursor_home:
      s.cursor_row = 1;
      s.cursor_column = 1;
      break;
    case control::form_feed:
      clear_screen();
      break;
    case control::cursor_right:
      // Cursor moves never scroll: at row 24, column 80 this one does nothing, just as moving left
      // does nothing at row 1, column 1.
      if (s.cursor_column < screen_columns) {
        ++s.cursor_column;
      } else if (s.cursor_row < scroll_window_last_row) {
        ++s.cursor_row;
        s.cursor_column = 1;
      }
      break;
    case control::cursor_left:
      if (s.cursor_column > 1) {
        --s.cursor_column;
      } else if (s.cursor_row > 1) {
        --s.cursor_row;
        s.cursor_column = screen_columns;
      }
      break;
    case control::cursor_up:
      if (s.cursor_row > 1) --s.cursor_row;
      break;
    case control::cursor_down:
      if (s.cursor_row < scroll_window_last_row) ++s.cursor_row;
      break;
    default:
      write_glyph(out, code, more_follow);
      break;
  }
}

// With fit set, a text of at most 80 characters that would cross the right edge starts on a new
// line. From column 75, 6 characters end in column 80 and stay, while 7 would reach 81 and move
// down. The length counts control characters too, and longer texts simply wrap. An empty text
// returns early and leaves an owed scroll owed.
void print(TextView text, bool fit) {
  const std::size_t length = text.size();
  if (length == 0) return;
  const Output out{screen(), cells()};
  TextScreen& s = out.screen;
  // pending_scroll counts as column 0 here, so a text of up to 80 always fits after it.
  if (fit && length <= static_cast<std::size_t>(screen_columns) &&
      s.cursor_column + static_cast<int>(length) - 1 > screen_columns) {
    new_line(s);
  }
  if (s.cursor_column == 0) {
    scroll_window();
    s.cursor_row = scroll_window_last_row;
    s.cursor_column = 1;
  }
  for (std::size_t i = 0; i < length; ++i) {
    act_on(out, static_cast<std::uint8_t>(text[i]), i + 1 < length);
  }
  detail::sync_cursor();
}

// A number as the report prints it: sign position, digits, one trailing space.
void print_number(long long value) {
  std::array<char, 24> digits{};
  std::size_t at = digits.size();
  digits[--at] = ' ';
  // Negating in unsigned arithmetic keeps the lowest long long well defined, where -value would
  // overflow.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // Digits are filled in from the right. Testing at the end gives zero its one digit, so 0 prints
  // as " 0 ".
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  digits[--at] = value < 0 ? '-' : ' ';
  print_text_unfitted(TextView(digits.data() + at, digits.size() - at));
}

// The order matters: music stops first, then the final screen is presented while the display is
// still held, and only then is it restored and the program ended.
[[noreturn]] void leave(int status) {
  ConsoleState& st = state();
  if (st.hooks.shutdown_music_output) st.hooks.shutdown_music_output();
  platform::Display& display = st.platform->display;
  display.load_standard_palette();
  detail::sync_cursor();
  display.present();
  display.restore();
  st.platform->exit.exit_program(status);
  std::abort();  // exit_program does not come back
}

}  // namespace

void start_console(const ConsolePlatform& platform) {
  ConsoleState& st = state();
  // ConsolePlatform holds references and so cannot be assigned. A restart has to destroy the old
  // one and construct anew.
  st.platform.reset();
  st.platform.emplace(platform);
  st.screen = TextScreen{};
  st.hooks = MusicHooks{};
  st.report = FatalReport{};
  st.line = InputLine{};
  const platform::CursorPlace found = platform.display.initial_cursor();
  // A reported position outside the grid is pulled to its edge, so later cell indexes stay in
  // range.
  st.screen.cursor_row = std::clamp(found.row, 1, screen_rows);
  st.screen.cursor_column = std::clamp(found.column, 1, screen_columns);
  st.screen.current_attribute = 7;
  st.screen.border_colour = 0;
  st.screen.cursor_visible = false;
  platform.display.show_cursor(false);
  platform.display.load_standard_palette();
  platform.display.set_border(0);
  detail::sync_cursor();
}

void set_music_hooks(MusicHooks hooks) {
  state().hooks = hooks;
}
const TextScreen& text_screen() {
  return state().screen;
}
const FatalReport& last_fatal_report() {
  return state().report;
}

// Absent values leave their setting alone. The attribute byte holds the foreground in bits 0 to 3,
// the background in bits 4 to 6 and blink in bit 7. Foreground 20 on background 1 gives colour 4
// plus blink, 0x94.
void set_colour(std::optional<int> foreground, std::optional<int> background,
                std::optional<int> border, CallSite site) {
  TextScreen& s = screen();
  if (foreground) {
    if (*foreground < 0 || *foreground > 31) fatal_error(FatalCode::bad_argument, site);
    const int colour = *foreground & 0x0F;
    const int blink = *foreground >= 16 ? 0x80 : 0;
    s.current_attribute = static_cast<std::uint8_t>((s.current_attribute & 0x70) | colour | blink);
  }
  if (background) {
    if (*background < 0 || *background > 15) fatal_error(FatalCode::bad_argument, site);
    // The mask 0x8F keeps foreground and blink. Only three bits of the background fit, so 9 is
    // accepted and shows as 1.
    s.current_attribute =
        static_cast<std::uint8_t>((s.current_attribute & 0x8F) | ((*background & 0x07) << 4));
  }
  if (border) {
    if (*border < 0 || *border > 15) fatal_error(FatalCode::bad_argument, site);
    s.border_colour = static_cast<std::uint8_t>(*border);
    state().platform->display.set_border(s.border_colour);
  }
}

// Both values are checked before either is stored. Row 25 is allowed here, although line feeds and
// wrapping never lead down to it.
void move_cursor(std::optional<int> row, std::optional<int> column, CallSite site) {
  if (row && (*row < 1 || *row > screen_rows)) fatal_error(FatalCode::bad_argument, site);
  if (column && (*column < 1 || *column > screen_columns)) {
    fatal_error(FatalCode::bad_argument, site);
  }
  TextScreen& s = screen();
  if (row) s.cursor_row = *row;
  if (column) s.cursor_column = *column;
  detail::sync_cursor();
}

void print_text(TextView text) {
  print(text, true);
}
void print_text_unfitted(TextView text) {
  print(text, false);
}
void print_newline() {
  print_text_unfitted("\r");
}

void scroll_window() {
  platform::CellMemory& memory = cells();
  // Rows 2 to 24 move up by one. The ranges overlap, but copying forwards is sound because the
  // destination starts before the source.
  std::copy(memory.begin() + screen_columns,
            memory.begin() + cell_index(scroll_window_last_row + 1, 1), memory.begin());
  // The freed row takes the current attribute, so a colour set before a scroll also colours the
  // new blank row.
  std::fill(memory.begin() + cell_index(scroll_window_last_row, 1),
            memory.begin() + cell_index(scroll_window_last_row + 1, 1),
            ScreenCell{' ', screen().current_attribute});
}

// Clears all 25 rows, row 25 included, in the current attribute. Homing the cursor also cancels an
// owed scroll.
void clear_screen() {
  TextScreen& s = screen();
  cells().fill(ScreenCell{' ', s.current_attribute});
  s.cursor_row = 1;
  s.cursor_column = 1;
  detail::sync_cursor();
}

Text char_from_code(int code, CallSite site) {
  if (code < 0 || code > 255) fatal_error(FatalCode::bad_argument, site);
  return Text(1, static_cast<char>(code));
}

// A count of 0 gives an empty text, and 32767 is the largest accepted. Running out of memory
// becomes fatal error 14, reported at the caller's position, instead of an exception.
Text repeat_char(int count, int code, CallSite site) {
  if (code < 0 || code > 255 || count < 0 || count > static_cast<int>(max_text_length)) {
    fatal_error(FatalCode::bad_argument, site);
  }
  try {
    return Text(static_cast<std::size_t>(count), static_cast<char>(code));
  } catch (const std::bad_alloc&) {
    fatal_error(FatalCode::text_space_full, site);
  }
}

void present_screen() {
  state().platform->display.present();
}

void end_program() {
  leave(0);
}

// The report is stored before anything is printed, so it is available to exit code that runs after
// the screen is gone. Error 5 at location 120 prints as "Error 5  at pgm-ctr: 120 ", the double
// space coming from the number's trailing blank and the text's leading one.
void fatal_error(FatalCode code, std::uint32_t location, const char* file) {
  ConsoleState& st = state();
  if (!st.platform) std::abort();  // no screen to report on: the console was never started
  const auto number = static_cast<std::uint16_t>(code);
  st.report = {number, location, file};
  if (st.hooks.wait_player_idle) st.hooks.wait_player_idle();
  // Set before the new line, since a scroll there fills the fresh row with this attribute.
  st.screen.current_attribute = 7;
  print_newline();
  print_text_unfitted("Error");
  print_number(number);
  if (number < 256) {
    print_text_unfitted(" at pgm-ctr:");
    print_number(location);
  }
  // A fatal error is a failure: the exit status says so.
  leave(number);
}

void fatal_error(FatalCode code, CallSite site) {
  fatal_error(code, site.line(), site.file_name());
}

}  // namespace velloran::console
