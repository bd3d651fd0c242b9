// The terminal front end in a real pseudo-terminal, read back through a terminal emulator: the
// picture cell by cell, keys through the line discipline, resizing, and the terminal handed back
// on every way out.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/screen_flow.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/signals.h"
#include "platform/sim/simulated_pc.h"
#include "platform/terminal/terminal_pc.h"
#include "pty_terminal.h"
#include "simulated_screen.h"
#include "terminal_check.h"

namespace velloran::testing {
namespace {

using namespace std::chrono_literals;
using namespace platform;
using namespace platform::terminal;

// Every code in many colours, some of them blinking.
CellMemory test_pattern() {
  CellMemory cells{};
  for (int i = 0; i < screen_rows * screen_columns; ++i) {
    cells[i] = {static_cast<std::uint8_t>(i % 256),
                static_cast<std::uint8_t>((i * 13 + i / 256) % 256)};
  }
  for (int column = 1; column <= screen_columns; ++column) {
    cells[cell_index(screen_rows, column)] = {' ', 0x07};
  }
  return cells;
}

std::string key_text(KeyCode key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X:%02X ", key.character, key.scan);
  return text;
}

// The child: draws the pattern and writes each key it takes as "cc:ss " on row 25; 'q' ends.
[[noreturn]] void run_pattern(ColourDepth depth) {
  TerminalPc pc(0, 1, depth);
  pc.cells() = test_pattern();
  int column = 1;
  while (true) {
    pc.wait_for_key(timer_clock_hz);
    while (pc.key_waiting()) {
      const KeyCode key = pc.take_key();
      if (key.character == 'q') {
        pc.restore();
        std::_Exit(0);
      }
      for (char c : key_text(key)) {
        if (column <= screen_columns) {
          pc.cells()[cell_index(screen_rows, column++)] = {static_cast<std::uint8_t>(c), 0x07};
        }
      }
    }
  }
}

bool shows(const PtyTerminal& pty, const CellMemory& cells, CheckColours colours,
           GridPlace place = {}) {
  return picture_mismatch(pty.screen, cells, colours, true, place).empty() ||
         picture_mismatch(pty.screen, cells, colours, false, place).empty();
}

bool handed_back(const PtyTerminal& pty) {
  return !pty.screen.alternate_screen() && pty.screen.cursor_visible() && pty.modes_as_found();
}

class TerminalInPty : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(TerminalInPty, PictureKeysBlinkResizeAndHandBack) {
  const ColourDepth depth = GetParam();
  const CheckColours colours =
      depth == ColourDepth::truecolour ? CheckColours::rgb : CheckColours::ansi;
  PtyTerminal pty;
  pty.start([depth] { run_pattern(depth); });
  CellMemory expected = test_pattern();
  ASSERT_TRUE(pty.wait_for([&] { return shows(pty, expected, colours); }))
      << picture_mismatch(pty.screen, expected, colours);
  EXPECT_TRUE(pty.screen.alternate_screen());
  EXPECT_FALSE(pty.screen.cursor_visible());
  EXPECT_EQ(pty.screen.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_FALSE(pty.modes().c_lflag & (ICANON | ECHO | ISIG));

  // Blink: a blinking cell shows its character, then only its background, then again.
  int blinking = 0;
  while (!(expected[blinking].attribute & 0x80) || expected[blinking].code == ' ' ||
         expected[blinking].code == 0 || expected[blinking].code == 255) {
    ++blinking;
  }
  const int row = blinking / screen_columns + 1;
  const int column = blinking % screen_columns + 1;
  for (const char32_t glyph : {U' ', reference_glyph(expected[blinking].code), U' '}) {
    EXPECT_TRUE(pty.wait_for([&] { return pty.screen.cell(row, column).glyph == glyph; }, 2s));
  }

  // Keys as a person types them, through the terminal's line discipline in raw mode.
  pty.type_keys({"a", "\x1b[A", "\x1b", "\xc3\xa9", "\x03", "\x1a", "\x13", "\x11", "\x7f",
                 "\x1bOP", "\x1b[24~", "\x1bx", "\r"});
  const std::string keys =
      "61:1E 00:48 1B:01 82:00 03:2E 1A:2C 13:1F 11:10 08:0E 00:3B 00:86 00:2D 0D:1C ";
  ASSERT_TRUE(pty.wait_for([&] { return pty.row_text(25).substr(0, keys.size()) == keys; }, 3s))
      << pty.row_text(25);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    expected[cell_index(25, static_cast<int>(i) + 1)] = {static_cast<std::uint8_t>(keys[i]), 7};
  }

  // Too small: the notice; large enough again: the exact picture.
  pty.resize(20, 60);
  ASSERT_TRUE(pty.wait_for([&] {
    return pty.row_text(10).find("Velloran needs 80 × 25; this terminal is 60 × 20") !=
           std::string::npos;
  })) << pty.row_text(10);
  // Larger: centred, as a monitor centres the picture, the surround in the terminal's own
  // background (the default, which no colour of ours is).
  pty.resize(30, 100);
  const GridPlace centred{2, 10};
  ASSERT_TRUE(pty.wait_for([&] { return shows(pty, expected, colours, centred); }))
      << picture_mismatch(pty.screen, expected, colours, true, centred);
  for (const auto& [r, c] : {std::pair{1, 1}, {2, 50}, {28, 1}, {30, 100}, {10, 10}, {10, 91}}) {
    EXPECT_EQ(pty.screen.cell(r, c).glyph, U' ') << r << "," << c;
    EXPECT_TRUE(pty.screen.cell(r, c).default_background) << r << "," << c;
  }

  pty.type("q");
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(handed_back(pty));
}

// The child waits 1.5 s on a still screen, then 1.5 s with one blinking cell, and reports the
// wake-ups and frames of each wait through a pipe.
TEST(TerminalInPtyWaits, WakeForBlinkOnlyWhileSomethingBlinks) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  PtyTerminal pty;
  pty.start([&] {
    ::close(report[0]);
    TerminalPc pc(0, 1, ColourDepth::ansi16);
    pc.cells().fill({'x', 0x07});
    pc.wait_for_key(timer_clock_hz * 3 / 2);
    const std::uint64_t still[2] = {pc.wake_ups(), pc.frames_sent()};
    pc.cells()[cell_index(1, 1)] = {'x', 0x87};
    pc.wait_for_key(timer_clock_hz * 3 / 2);
    const std::uint64_t blinking[2] = {pc.wake_ups() - still[0], pc.frames_sent() - still[1]};
    pc.restore();
    const std::uint64_t counts[4] = {still[0], still[1], blinking[0], blinking[1]};
    [[maybe_unused]] const ssize_t ignored = ::write(report[1], counts, sizeof counts);
    std::_Exit(0);
  });
  ::close(report[1]);
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  std::uint64_t counts[4] = {};
  ASSERT_EQ(::read(report[0], counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
  ::close(report[0]);
  EXPECT_LE(counts[0], 2u) << "a still screen woke the wait";  // the deadline (and a signal)
  EXPECT_EQ(counts[1], 1u);
  // 1.5 s of blink is 6 or 7 phases: a wake-up and a frame for each.
  EXPECT_GE(counts[2], 5u);
  EXPECT_GE(counts[3], 5u);
  EXPECT_LE(counts[3], 8u);
}

// Typed ahead far beyond the key queue while the program sleeps, with an Esc and a Ctrl key (two
// keys from one byte) where the queue fills: the rest waits in the terminal, and every key comes
// through, in order.
TEST(TerminalInPtyWaits, KeysBeyondAFullQueueWaitInTheTerminalAndNoneIsLost) {
  std::string typed;
  for (int i = 0; i < 1023; ++i) typed += static_cast<char>('a' + i % 26);
  typed += "\x1b\x01";
  for (int i = 0; i < 500; ++i) typed += static_cast<char>('0' + i % 10);
  typed += 'q';
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  PtyTerminal pty;
  pty.start([&] {
    ::close(report[0]);
    TerminalPc pc(0, 1, ColourDepth::ansi16);
    pc.sleep(timer_clock_hz * 3 / 2);  // the queue fills meanwhile
    std::string keys;
    while (keys.empty() || keys.back() != 'q') {
      pc.wait_for_key(timer_clock_hz);
      while (pc.key_waiting()) keys += static_cast<char>(pc.take_key().character);
    }
    pc.restore();
    [[maybe_unused]] const ssize_t ignored = ::write(report[1], keys.data(), keys.size());
    std::_Exit(0);
  });
  ::close(report[1]);
  ASSERT_TRUE(pty.wait_for([&] { return pty.screen.alternate_screen(); }));
  pty.type(typed);
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  std::string keys;
  char bytes[4096];
  for (ssize_t got; (got = ::read(report[0], bytes, sizeof bytes)) > 0;) {
    keys.append(bytes, static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  EXPECT_EQ(keys.size(), typed.size());
  EXPECT_EQ(keys, typed);
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalInPty,
                         ::testing::Values(ColourDepth::ansi16, ColourDepth::truecolour));

// The real program, up to its first screen.
void start_and_wait_for_picture(PtyTerminal& pty) {
  pty.start_program(VELLORAN_BINARY, "truecolor");
  ASSERT_TRUE(pty.wait_for([&] {
    if (!pty.screen.alternate_screen()) return false;
    for (int row = 1; row <= 25; ++row) {
      if (pty.row_text(row).find_first_not_of(' ') != std::string::npos) return true;
    }
    return false;
  }));
  pty.pump(200ms);
}

// Every signal whose default would end the program: the ones a user sends, and the ones nobody
// thinks of (a stray SIGUSR1, an alarm, a real-time signal).
std::vector<int> every_ending_signal() {
  std::vector<int> signals;
  platform::for_each_ending_signal([&](int s) { signals.push_back(s); });
  return signals;
}

TEST(VelloranInPty, TerminationSignalsHandTheTerminalBackAndEndWith128PlusN) {
  for (const int signal_number : every_ending_signal()) {
    PtyTerminal pty;
    start_and_wait_for_picture(pty);
    pty.send_signal(signal_number);
    const auto status = pty.wait_exit();
    ASSERT_TRUE(status.has_value()) << signal_number;
    EXPECT_TRUE(WIFEXITED(*status)) << signal_number;
    EXPECT_EQ(WEXITSTATUS(*status), 128 + signal_number);
    EXPECT_TRUE(handed_back(pty)) << signal_number;
  }
}

TEST(VelloranInPty, CrashSignalsHandTheTerminalBackAndStillCrash) {
  for (const int signal_number : platform::fault_signals) {
    PtyTerminal pty;
    start_and_wait_for_picture(pty);
    pty.send_signal(signal_number);
    const auto status = pty.wait_exit();
    ASSERT_TRUE(status.has_value()) << signal_number;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number) << signal_number;
    EXPECT_TRUE(handed_back(pty)) << signal_number;
  }
}

// A job shell on the pty runs the program in its own process group in the foreground, so that
// a stop really stops it; it continues the program a while after the stop. SIGTTIN and SIGTTOU
// (sent, as a terminal sends them to a job in the background) stop it as SIGTSTP does.
class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, HandsTheTerminalBackAndContinueTakesItOverAgain) {
  PtyTerminal pty;
  pty.start([] {
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTTOU, SIG_IGN);
      ::tcsetpgrp(0, ::getpgrp());
      ::signal(SIGTTOU, SIG_DFL);
      ::setenv("COLORTERM", "truecolor", 1);
      ::execl(VELLORAN_BINARY, VELLORAN_BINARY, "--mute", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(job, job);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(0, job);
    int status = 0;
    ::waitpid(job, &status, WUNTRACED);
    if (!WIFSTOPPED(status)) ::_exit(101);
    ::tcsetpgrp(0, ::getpgrp());
    ::usleep(3'000'000);
    ::tcsetpgrp(0, job);
    ::kill(-job, SIGCONT);
    ::waitpid(job, &status, 0);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
  });
  ASSERT_TRUE(pty.wait_for([&] { return pty.screen.alternate_screen(); }));
  pty.pump(300ms);
  const std::string before = pty.row_text(2) + pty.row_text(10) + pty.row_text(20);
  pid_t job = 0;
  ASSERT_TRUE(pty.wait_for([&] {
    job = ::tcgetpgrp(pty.master());
    return job > 0 && job != pty.pid();
  }));
  ::kill(-job, GetParam());
  EXPECT_TRUE(pty.wait_for([&] { return handed_back(pty); }, 2s));
  // Continued: the program's modes and its whole picture are back.
  EXPECT_TRUE(pty.wait_for(
      [&] {
        return pty.screen.alternate_screen() && !pty.modes_as_found() &&
               pty.row_text(2) + pty.row_text(10) + pty.row_text(20) == before;
      },
      5s));
  ::kill(-job, SIGTERM);
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
  EXPECT_TRUE(handed_back(pty)) << pty.screen.alternate_screen() << pty.screen.cursor_visible()
                                << pty.modes_as_found();
}

INSTANTIATE_TEST_SUITE_P(VelloranInPty, StopSignal, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(VelloranInPty, NotATerminalIsOneLineOnStandardErrorAndAFailure) {
  const std::string out = ::testing::TempDir() + "velloran_out.txt";
  const std::string err = ::testing::TempDir() + "velloran_err.txt";
  const std::string command = std::string(VELLORAN_BINARY) + " </dev/null >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  std::ifstream out_file(out), err_file(err);
  std::stringstream out_text, err_text;
  out_text << out_file.rdbuf();
  err_text << err_file.rdbuf();
  EXPECT_EQ(out_text.str(), "");
  EXPECT_EQ(err_text.str(), "velloran: standard input and output must be a terminal\n");
}

}  // namespace
}  // namespace velloran::testing

namespace velloran::testing {
namespace {

// A terminal without an alternate screen (GNU screen by default) keeps what the program drew: at
// the end it is left blank in its own colours with the cursor at the start of the last row, where
// the shell's prompt follows.
TEST(VelloranInPty, ATerminalWithoutAnAlternateScreenIsLeftClean) {
  for (const char* term : {"screen", "xterm-256color"}) {
    SCOPED_TRACE(term);
    PtyTerminal pty(25, 80, false);
    pty.start([term] {
      ::setenv("TERM", term, 1);
      ::unsetenv("COLORTERM");
      ::execl(VELLORAN_BINARY, VELLORAN_BINARY, "--mute", static_cast<char*>(nullptr));
      ::_exit(127);
    });
    ASSERT_TRUE(pty.wait_for([&] {
      for (int row = 1; row <= 25; ++row)
        if (pty.row_text(row).find_first_not_of(' ') != std::string::npos) return true;
      return false;
    }));
    pty.pump(std::chrono::milliseconds(200));
    pty.send_signal(SIGTERM);
    ASSERT_TRUE(pty.wait_exit().has_value());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(pty.row_text(row), std::string(80, ' ')) << row;
    EXPECT_EQ(pty.screen.cursor_row(), 25);
    EXPECT_EQ(pty.screen.cursor_column(), 1);
  }
}

// Keys typed with the command, before the program has set its modes, went through the
// terminal's input translation (Enter as a line feed): they are still the keys that were typed.
TEST(VelloranInPty, KeysTypedBeforeItStartsAreTheKeysThatWereTyped) {
  PtyTerminal pty;
  const std::string typed = "  28\r";
  pty.type(typed);
  pty.start_program(VELLORAN_BINARY, "truecolor");
  const SimulatedScreen expected = simulated_screen_after(typed);
  EXPECT_TRUE(pty.wait_for([&] { return shows(pty, expected.cells, CheckColours::rgb); }))
      << picture_mismatch(pty.screen, expected.cells, CheckColours::rgb);
}

TEST(VelloranInPty, WalksTheScreensAndEndsCleanly) {
  PtyTerminal pty;
  pty.start_program(VELLORAN_BINARY, "truecolor");
  // Title, instructions, menu, "29", instructions, menu, "28", the scripture index, "x", menu,
  // "X", farewell, any key.
  const std::vector<std::string> steps = {"", " ", " ", "29\r", " ", "28\r", "x\r", "X\r"};
  std::string typed;
  for (const std::string& step : steps) {
    for (const char key : step) pty.type_keys({std::string_view(&key, 1)});
    typed += step;
    const SimulatedScreen expected = simulated_screen_after(typed);
    EXPECT_TRUE(pty.wait_for([&] { return shows(pty, expected.cells, CheckColours::rgb); }))
        << "after \"" << typed << "\":\n"
        << picture_mismatch(pty.screen, expected.cells, CheckColours::rgb);
    EXPECT_EQ(pty.screen.cursor_visible(), expected.cursor_shown) << typed;
    if (expected.cursor_shown) {
      EXPECT_EQ(pty.screen.cursor_row(), expected.cursor.row) << typed;
      EXPECT_EQ(pty.screen.cursor_column(), expected.cursor.column) << typed;
    }
  }
  pty.type_keys({" "});
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(handed_back(pty));
}

}  // namespace
}  // namespace velloran::testing
