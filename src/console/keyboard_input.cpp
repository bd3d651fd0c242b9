/*
 * Reads keys and typed lines for the console, splits a line into fields, compares texts and
 * measures time. A line is edited in a local buffer, echoed through the screen's printing, and
 * stored in the shared console state once Enter is pressed. Fields are then cut from that stored
 * line, one per call, from a position kept with it. The platform roles come from the same state,
 * so the console must have been started first.
 */
#include "console/keyboard_input.h"

#include <algorithm>
#include <new>

#include "console/characters.h"
#include "console/console_state.h"
#include "platform/keyboard.h"

namespace velloran::console {

namespace {

using detail::ConsoleState;
using detail::state;

// A key wait sleeps until the platform has a key (or news): every platform wakes on input.
constexpr std::uint64_t key_wait_clocks = platform::no_deadline;
// Pauses look at the clock four times a tick.
constexpr std::uint64_t pause_step_clocks = platform::clocks_per_day_tick / 4;

platform::KeyCode next_key() {
  // A wait may end without a key, so the queue is asked again after each one.
  const ConsolePlatform& p = *state().platform;
  while (!p.keyboard.key_waiting()) p.waiter.wait_for_key(key_wait_clocks);
  return p.keyboard.take_key();
}

// One character of a printed text: the echo of a key, or a control code.
void print_character(std::uint8_t code) {
  const char character = static_cast<char>(code);
  print_text_unfitted(TextView(&character, 1));
}

// Back over the echo, blank it, and back again to where the next key will echo.
void erase_last(InputLine& line) {
  // The caller checks that the line is not empty; at length 0 this unsigned count would wrap.
  --line.length;
  print_character(control::cursor_left);
  print_character(' ');
  print_character(control::cursor_left);
}

void edit_line(InputLine& line) {
  while (true) {
    const platform::KeyCode key = next_key();
    if (key.character == control::carriage_return) return;
    if (key.character == control::backspace ||
        (key.character == 0 && key.scan == platform::scan::left)) {
      if (line.length > 0) erase_last(line);
    } else if (key.character == control::escape) {
      while (line.length > 0) erase_last(line);
    } else if (line.length < max_line_length) {
      // With 255 characters stored, further keys are taken but neither stored nor echoed; erasing
      // and Enter still work.
      line.characters[line.length++] = key.character;
      print_character(key.character);
    }
  }
}

}  // namespace

Text poll_key() {
  const ConsolePlatform& p = *state().platform;
  if (!p.keyboard.key_waiting()) return {};
  const platform::KeyCode key = p.keyboard.take_key();
  if (key.character != 0) return Text(1, static_cast<char>(key.character));
  // Two characters tell a key without a character from an ordinary one, whose text has length 1.
  return Text{'\0', static_cast<char>(key.scan)};
}

void sleep_until_key() {
  state().platform->waiter.wait_for_key(key_wait_clocks);
}

void read_line(TextView prompt, bool show_question_mark, bool newline_after) {
  ConsoleState& st = state();
  print_text_unfitted(prompt);
  if (show_question_mark) {
    print_text_unfitted("?");
    print_text_unfitted(" ");
  }
  const bool was_visible = st.screen.cursor_visible;
  if (!was_visible) {
    st.screen.cursor_visible = true;
    // The display learns the position before the cursor is shown, so it appears after the prompt.
    detail::sync_cursor();
    st.platform->display.show_cursor(true);
  }
  InputLine typed;
  edit_line(typed);
  // Replaces the field position too, so the next field is taken from the start of the new line.
  st.line = typed;
  if (!was_visible) {
    st.screen.cursor_visible = false;
    st.platform->display.show_cursor(false);
  }
  if (newline_after) print_newline();
}

// Blanks before a field are skipped, and quotes protect commas: "a,b" ,c gives a,b and then c.
// Unquoted fields keep their trailing blanks. Past the end, each call gives an empty text.
Text take_text_field(CallSite site) {
  InputLine& line = state().line;
  const TextView all = line.text();
  std::size_t at = line.field_position;
  while (at < all.size() && is_blank(static_cast<std::uint8_t>(all[at]))) ++at;
  std::size_t begin = at;
  std::size_t end = at;
  if (at < all.size() && all[at] == '"') {
    begin = at + 1;
    const std::size_t close = all.find('"', begin);
    end = close == TextView::npos ? all.size() : close;
    at = close == TextView::npos ? all.size() : close + 1;
    while (at < all.size() && is_blank(static_cast<std::uint8_t>(all[at]))) ++at;
  } else {
    const std::size_t comma = all.find(',', begin);
    end = comma == TextView::npos ? all.size() : comma;
    at = end;
  }
  if (at < all.size() && all[at] == ',') ++at;
  line.field_position = at;
  try {
    return Text(all.substr(begin, end - begin));
  } catch (const std::bad_alloc&) {
    fatal_error(FatalCode::text_space_full, site);
  }
}

TextOrder compare_text(TextView a, TextView b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    // Compared unsigned, so that codes above 127 sort after the ASCII ones.
    const auto x = static_cast<std::uint8_t>(a[i]);
    const auto y = static_cast<std::uint8_t>(b[i]);
    if (x != y) return x < y ? TextOrder::less : TextOrder::greater;
  }
  if (a.size() == b.size()) return TextOrder::equal;
  return a.size() < b.size() ? TextOrder::less : TextOrder::greater;
}

const InputLine& input_line() {
  return state().line;
}

double clock_seconds() {
  return state().platform->time_of_day.ticks_since_midnight() * seconds_per_day_tick;
}

double elapsed_seconds(double start) {
  double elapsed = clock_seconds() - start;
  // The clock restarts at midnight: from 86390 to 5 gives -86385, corrected to 15 seconds.
  if (elapsed < 0) elapsed += 86400;
  return elapsed;
}

// Rereads the clock after each short sleep, so an early wake does not shorten the pause; zero or
// less returns at once.
void pause_seconds(double seconds) {
  const double start = clock_seconds();
  while (elapsed_seconds(start) < seconds) state().platform->waiter.sleep(pause_step_clocks);
}

}  // namespace velloran::console
