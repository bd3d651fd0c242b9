#pragma once
// The keyboard half of the console: single keys, line entry with its small editor, the field
// rule, text comparison, and the time-of-day clock with its pauses.

#include <array>
#include <cstdint>

#include "console/text.h"

namespace velloran::console {

inline constexpr std::size_t max_line_length = 255;

struct InputLine {
  std::array<std::uint8_t, max_line_length> characters{};
  std::size_t length = 0;
  std::size_t field_position = 0;
  TextView text() const { return {reinterpret_cast<const char*>(characters.data()), length}; }
};

enum class TextOrder { less, equal, greater };

// "" if no key waits; the character; or character 0 and the scan code. Never waits.
Text poll_key();
// Sleeps until a key may be waiting (a short while at most), so key waits cost no CPU.
void sleep_until_key();
void read_line(TextView prompt, bool show_question_mark, bool newline_after);
// The next field of the last line typed; `site` is the failing call if no room is left for it.
Text take_text_field(CallSite site = CallSite::current());
TextOrder compare_text(TextView a, TextView b);
const InputLine& input_line();

inline constexpr double seconds_per_day_tick = 0.05492549321979919;
double clock_seconds();
double elapsed_seconds(double start);
void pause_seconds(double seconds);

}  // namespace velloran::console
