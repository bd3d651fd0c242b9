// The player on a Unix terminal: checks its surroundings, takes the terminal over for the
// console and runs the screens.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/keyboard_input.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_exit.h"
#include "platform/host/silent_ticks.h"
#include "platform/terminal/terminal_pc.h"

#if __has_include("app/screen_flow.h")
#include "app/screen_flow.h"
#define VELLORAN_HAS_SCREEN_FLOW 1
#endif

namespace {

using namespace velloran;

// What a status means, for standard error once the screen is handed back.
std::string exit_note(int status) {
  const console::FatalReport& report = console::last_fatal_report();
  if (status == 0 || report.code == 0) return {};
  return "error " + std::to_string(report.code) + " at " + report.file + ":" +
         std::to_string(report.location);
}

#ifndef VELLORAN_HAS_SCREEN_FLOW
// Until the screens are written: one screen that shows the terminal at work, ended by X.
[[noreturn]] void run_stand_in_flow() {
  using namespace console;
  while (true) {
    set_colour(15, 1);
    clear_screen();
    move_cursor(2, 3);
    print_text("Velloran");
    for (int code = 0; code < 256; ++code) {
      const bool acts = code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
      if (acts) continue;  // printed, these move the cursor or clear instead of showing a glyph
      set_colour(code % 16, code / 16 % 8);
      move_cursor(4 + code / 32, 3 + code % 32);
      print_text(char_from_code(code));
    }
    set_colour(30, 4);
    move_cursor(14, 3);
    print_text("blinking");
    set_colour(7, 0);
    move_cursor(25, 1);
    read_line("", true, true);
    const Text choice = take_text_field();
    if (compare_text(choice, "X") == TextOrder::equal) break;
  }
  set_colour(7, 0);
  clear_screen();
  end_program();
}
#endif

[[noreturn]] void run_screens() {
#ifdef VELLORAN_HAS_SCREEN_FLOW
  app::run_screen_flow();
#else
  run_stand_in_flow();
#endif
}

}  // namespace

int main() {
  const std::string problem = platform::terminal::terminal_problem(0, 1);
  if (!problem.empty()) {
    std::fprintf(stderr, "velloran: %s\n", problem.c_str());
    return 1;
  }
  try {
    platform::terminal::TerminalPc terminal(
        0, 1, platform::terminal::colour_depth_of(std::getenv("COLORTERM")));
    platform::host::HostTimeOfDay time_of_day;
    platform::host::HostProgramExit program_exit(platform::terminal::TerminalPc::hand_back_terminal,
                                                 exit_note);
    console::start_console({terminal, terminal, time_of_day, terminal, program_exit});
    // Until the sound card is wired: the player's tick at its exact rate, without a sound.
    platform::host::SilentTicks ticks(&terminal);
    music::init_music_output(ticks, ticks);
    music::reset_music();
    console::set_music_hooks(music::console_hooks());
    run_screens();
  } catch (const std::bad_alloc&) {
    // Only during set-up: the console's own texts report a lack of room as a fatal error.
    std::fputs("Program too big to fit in memory", stdout);
    return 0;
  }
}
