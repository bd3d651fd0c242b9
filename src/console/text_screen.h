#pragma once
// The screen half of the console: the 25 x 80 grid, the cursor, the colour, printing with its
// fit, wrap and scroll rules, and the program's two ways out.

#include <cstdint>
#include <optional>

#include "console/text.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/time_of_day.h"

namespace velloran::console {

inline constexpr int scroll_window_last_row = 24;
inline constexpr int tab_width = 8;

// One instance, owned by the console for the whole run. The cells live in the display's memory.
struct TextScreen {
  int cursor_row = 1;     // 1 to 25
  int cursor_column = 1;  // 0 to 80; 0 is pending_scroll (always on row 24)
  std::uint8_t current_attribute = 7;
  std::uint8_t border_colour = 0;
  bool cursor_visible = false;
};

enum class FatalCode : std::uint16_t { bad_argument = 5, text_space_full = 14 };

// The platform roles the console works through.
struct ConsolePlatform {
  platform::Display& display;
  platform::Keyboard& keyboard;
  platform::TimeOfDay& time_of_day;
  platform::Waiter& waiter;
  platform::ProgramExit& exit;
};

// The last fatal error, for a host that wants to say more about it after the screen is handed
// back (file and line of the failing call).
struct FatalReport {
  std::uint16_t code = 0;
  std::uint32_t location = 0;
  const char* file = "";
};

// Takes the display over as it finds it: cursor where it stands, colour 7, border 0, cursor
// hidden, standard palette. Starts a fresh console (tests call it once per simulated PC), with
// no music hooks: set them after this call (console/music_hooks.h).
void start_console(const ConsolePlatform& platform);
const TextScreen& text_screen();
const FatalReport& last_fatal_report();

void set_colour(std::optional<int> foreground, std::optional<int> background,
                std::optional<int> border = std::nullopt, CallSite site = CallSite::current());
void move_cursor(std::optional<int> row, std::optional<int> column,
                 CallSite site = CallSite::current());
void print_text(TextView text);
void print_newline();
void clear_screen();
Text char_from_code(int code, CallSite site = CallSite::current());
Text repeat_char(int count, int code, CallSite site = CallSite::current());

// Lets the music play out, hands the display and the platform back and exits with status 0.
[[noreturn]] void end_program();
// Waits for the player, prints "Error <code>  at pgm-ctr: <location> " on a new line in 7 on 0
// and ends the program with the error code as exit status.
[[noreturn]] void fatal_error(FatalCode code, std::uint32_t location, const char* file = "");
[[noreturn]] void fatal_error(FatalCode code, CallSite site);

// Steps inside the console, visible for the keyboard half and the tests.
void print_text_unfitted(TextView text);  // print_text without the fit rule
void scroll_window();
void present_screen();  // brings the display up to date (done before every wait)

}  // namespace velloran::console
