#pragma once
// The PC's display, keyboard and waits on a Unix terminal, driven directly through termios and
// escape sequences. The terminal is taken over (raw input, alternate screen, hidden cursor) for
// the life of the object and handed back on every way out, signals and crashes included.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/problem.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/time_of_day.h"

namespace velloran::platform::terminal {

// Whether the program can run on these descriptors: both must be terminals.
Result<void> check_terminal(int input_fd, int output_fd);
// Whether a terminal of this TERM can show the screen. Only "dumb" is refused: without TERM (or
// with any other) the terminal is taken to understand the common ANSI/xterm sequences, as every
// terminal emulator of today does.
Result<void> check_terminal_type(const char* term);

// Whether the terminal of this TERM erases in the background colour ("bce"), from the terminfo
// database. A TERM the database does not know (or none) is taken to, as the xterm-like terminals
// of today do: like the rest of the common sequences the program drives whatever TERM says.
bool erases_in_colour(const char* term);
// The number of colours the terminfo entry of this TERM gives (-1 when TERM is unknown or unset).
int terminfo_colours(const char* term);

struct TerminalSize {
  int columns = screen_columns;
  int rows = screen_rows;
};

// Only one exists at a time: the signal handlers reach it through static data.
class TerminalPc final : public DisplayMemory, public Keyboard, public Waiter {
 public:
  TerminalPc(int input_fd, int output_fd, TerminalTraits traits);
  ~TerminalPc() override;
  TerminalPc(const TerminalPc&) = delete;
  TerminalPc& operator=(const TerminalPc&) = delete;

  // --- Display ----------------------------------------------------------------------------
  CursorPlace initial_cursor() override { return {1, 1}; }  // the alternate screen starts empty
  void load_standard_palette() override {}  // colours are sent as the standard palette's own
  void restore() override;
  void present() override;

  // Shows `text` in the terminal's title line (the window's title of a terminal emulator) until
  // the terminal is handed back, when the title it had comes back: for what the screens
  // themselves do not say (no sound).
  void say_in_title(std::string_view text);

  // --- Keyboard ---------------------------------------------------------------------------
  bool key_waiting() override;
  KeyCode take_key() override;

  // --- Waiter -----------------------------------------------------------------------------
  void wait_for_key(std::uint64_t timer_clocks) override;
  void sleep(std::uint64_t timer_clocks) override;

  // Nanoseconds until the picture changes by itself (the next blink phase while something
  // blinks), -1 for never: the terminal blinks its cursor itself.
  std::int64_t ns_until_change() const;

  // Async-signal-safe: the terminal as it was found / as the program has it (again).
  static void hand_back_terminal();
  static void take_over_terminal();

  // For measurements: bytes sent to the terminal so far, and frames written.
  std::uint64_t bytes_sent() const { return bytes_sent_; }
  std::uint64_t frames_sent() const { return frames_sent_; }
  // Times a wait has slept and woken (for a key, a signal's news, a blink phase or its end).
  std::uint64_t wake_ups() const { return wake_ups_; }
  TerminalSize size() const { return size_; }

 private:
  static void set_program_modes();
  void wait(std::uint64_t timer_clocks, bool until_key);
  // Takes in what the terminal has sent, sleeping at most until `deadline_ns` (steady clock) for
  // it or for a signal's news; returns at once for a deadline already past.
  void take_input(std::int64_t deadline_ns);
  void send(const std::string& bytes);
  void read_size();

  int input_fd_;
  int output_fd_;
  TerminalTraits traits_;
  bool restored_ = false;

  TerminalPicture picture_;
  TerminalSize size_;
  bool picture_hidden();            // too small: the notice shows instead, and keys are dropped
  TerminalSize notice_size_{0, 0};  // the size the notice was drawn for; 0 x 0 when not shown
  std::string frame_;

  KeyDecoder decoder_;
  KeyQueue keys_;
  std::string held_input_;  // read while the queue filled up: decoded as keys are taken
  bool input_open_ = true;

  std::uint64_t bytes_sent_ = 0;
  std::uint64_t frames_sent_ = 0;
  std::uint64_t wake_ups_ = 0;
};

}  // namespace velloran::platform::terminal
