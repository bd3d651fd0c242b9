#pragma once
// A pseudo-terminal with an emulator on its far side: a child process runs on it (the real
// program or a function), and the test types keys, resizes, signals and reads the picture back.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vterm_screen.h"

namespace velloran::testing {

class PtyTerminal {
 public:
  explicit PtyTerminal(int rows = 25, int columns = 80, bool alternate_screen = true)
      : screen(rows, columns, alternate_screen) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    ::tcgetattr(slave_, &initial_modes);
  }
  ~PtyTerminal() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Runs `body` in a child whose controlling terminal, input and output are the pty.
  void start(const std::function<void()>& body) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      if (::login_tty(slave_) != 0) ::_exit(127);
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      body();
      ::_exit(0);
    }
  }

  // Runs the program at `path`, muted unless `with_sound` (the tests look at the terminal, and
  // no sound device is touched); COLORTERM as given (unset for nullptr).
  void start_program(const char* path, const char* colorterm, bool with_sound = false) {
    start([&] {
      ::setenv("TERM", "xterm-256color", 1);
      if (colorterm) {
        ::setenv("COLORTERM", colorterm, 1);
      } else {
        ::unsetenv("COLORTERM");
      }
      if (with_sound) {
        ::execl(path, path, static_cast<char*>(nullptr));
      } else {
        ::execl(path, path, "--mute", static_cast<char*>(nullptr));
      }
      ::_exit(127);
    });
  }

  // Reads what the child sends for `duration`.
  void pump(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd in{master_, POLLIN, 0};
      ::poll(&in, 1, static_cast<int>(std::max<long>(0, std::min<long>(left.count(), 10))));
      read_available();
    } while (std::chrono::steady_clock::now() < end);
  }

  // Reads until `done` holds for the screen; false if it does not within `timeout`.
  template <typename Condition>
  bool wait_for(Condition done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
      read_available();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      pump(std::chrono::milliseconds(5));
    }
  }

  void type(std::string_view bytes) {
    [[maybe_unused]] const ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
  }
  // Types each key on its own, a little apart, as a person would (a lone Esc stays an Esc).
  void type_keys(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
      type(key);
      pump(std::chrono::milliseconds(60));
    }
  }

  void resize(int rows, int columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
    screen.resize(rows, columns);
  }

  void send_signal(int signal_number) { ::kill(pid_, signal_number); }

  // The child's wait status once it has ended (nullopt if it has not within `timeout`).
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        pump(std::chrono::milliseconds(20));
        return status;
      }
      pump(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  // The child's wait status once it has stopped.
  std::optional<int> wait_stop(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) return status;
      pump(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

  static bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
  }
  bool modes_as_found() const { return same_modes(modes(), initial_modes); }

  // Everything the child has sent so far.
  const std::string& output() const { return output_; }
  // The text of one row (1 to rows) from the emulator, as UTF-8.
  std::string row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen.columns(); ++column) {
      const char32_t c = screen.cell(row, column).glyph;
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return text;
  }

  pid_t pid() const { return pid_; }
  int master() const { return master_; }

  VtermScreen screen;
  termios initial_modes{};

 private:
  void read_available() {
    char bytes[65536];
    while (true) {
      const ssize_t got = ::read(master_, bytes, sizeof bytes);
      if (got <= 0) return;
      output_.append(bytes, static_cast<std::size_t>(got));
      screen.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace velloran::testing
