// Any sequence of keystrokes into line entry on the simulated PC, from any place on the screen,
// after any prompt, then the field rule over every line typed. Checks: the cursor never leaves
// the grid; the line kept is what the keys made of it (Enter ends, Backspace and Left take one
// back, Esc takes all back, at most 255 characters); the cursor's visibility comes back; the
// fields move forward to the end of the line and each is a piece of it as the rule cuts it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/keyboard_input.h"
#include "console/text_screen.h"
#include "fuzz_require.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;
using platform::KeyCode;

void require_cursor_on_grid(const platform::sim::SimulatedPc& pc) {
  const console::TextScreen& s = console::text_screen();
  require(s.cursor_row >= 1 && s.cursor_row <= platform::screen_rows);
  require(s.cursor_column >= 0 && s.cursor_column <= platform::screen_columns);
  if (s.cursor_column == 0) require(s.cursor_row == console::scroll_window_last_row);
  const platform::CursorPlace shown = pc.display_cursor();
  require(shown.row >= 1 && shown.row <= platform::screen_rows);
  require(shown.column >= 1 && shown.column <= platform::screen_columns);
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Every field of the line in turn, each checked against the rule.
void check_fields(const std::string& line) {
  std::size_t last_position = console::input_line().field_position;
  require(last_position == 0);
  for (std::size_t fields = 0; last_position < line.size(); ++fields) {
    require(fields <= line.size());
    const console::Text field = console::take_text_field();
    const std::size_t position = console::input_line().field_position;
    require(position > last_position && position <= line.size());
    const std::string_view taken =
        std::string_view(line).substr(last_position, position - last_position);
    require(taken.find(field) != std::string_view::npos);
    std::size_t start = 0;
    while (start < taken.size() && is_blank(taken[start])) ++start;
    if (start < taken.size() && taken[start] == '"') {
      require(field.find('"') == std::string::npos);
    } else {
      require(field.find(',') == std::string::npos);
      require(field.empty() || !is_blank(field.front()));
    }
    last_position = position;
  }
  // At the end every further field is empty and stays there.
  require(console::take_text_field().empty());
  require(console::input_line().field_position == line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  platform::sim::SimulatedPc pc({.keep_tone_log = false});
  console::start_console({pc, pc, pc, pc, pc});
  console::set_colour(input.ConsumeIntegralInRange(0, 31), input.ConsumeIntegralInRange(0, 15));
  console::move_cursor(input.ConsumeIntegralInRange(1, 25), input.ConsumeIntegralInRange(1, 80));
  const std::string prompt = input.ConsumeRandomLengthString(100);
  const bool question_mark = input.ConsumeBool();
  const bool newline_after = input.ConsumeBool();
  // Lines over 255 characters must be reachable: a byte may stand for a run of one key.
  while (input.remaining_bytes() > 0) {
    const auto character = input.ConsumeIntegral<std::uint8_t>();
    const auto scan = input.ConsumeIntegral<std::uint8_t>();
    const int repeat = input.ConsumeBool() ? input.ConsumeIntegralInRange(1, 300) : 1;
    for (int i = 0; i < repeat; ++i) pc.strike({character, scan});
  }
  pc.strike({13, platform::scan::enter});

  std::string expected;
  pc.watch_key_taken([&](KeyCode key) {
    require_cursor_on_grid(pc);
    if (key.character == 13) return;
    if (key.character == 8 || (key.character == 0 && key.scan == platform::scan::left)) {
      if (!expected.empty()) expected.pop_back();
    } else if (key.character == 27) {
      expected.clear();
    } else if (expected.size() < console::max_line_length) {
      expected.push_back(static_cast<char>(key.character));
    }
  });
  bool first = true;
  while (pc.keys_left() > 0) {
    expected.clear();
    const bool shown_before = pc.cursor_shown();
    console::read_line(first ? std::string_view(prompt) : std::string_view(), question_mark,
                       newline_after);
    first = false;
    require_cursor_on_grid(pc);
    require(pc.cursor_shown() == shown_before);
    const std::string line(console::input_line().text());
    require(line == expected);
    check_fields(line);
  }
  return 0;
}
