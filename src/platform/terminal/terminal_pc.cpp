#include "platform/terminal/terminal_pc.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "platform/host/host_clock.h"
#include "platform/host/signal_restore.h"

namespace velloran::platform::terminal {

namespace {

// What the signal handlers need, set up before the terminal is taken over.
struct SignalShared {
  int input_fd = -1;
  int output_fd = -1;
  termios found{};
  termios raw{};
  int wake_read_fd = -1;
  int wake_write_fd = -1;
  std::atomic<bool> active{false};  // from set-up until the final hand-back
  std::atomic<bool> taken{false};   // the program's modes are in force
  std::atomic<bool> redraw_wanted{false};
  std::atomic<bool> size_changed{false};
  std::atomic<bool> title_said{false};  // the terminal's title was saved and replaced
  // Bytes still to be read that the terminal received under its own input modes.
  std::atomic<std::size_t> translated_bytes{0};
};
SignalShared shared;
std::atomic<bool> instance_exists{false};

void write_fully(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else {
      return;  // the terminal is gone: nothing more can be shown
    }
  }
}

void wake_waits() {
  const char byte = 1;
  const int saved_errno = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wake_write_fd, &byte, 1);
  errno = saved_errno;
}

void on_window_change(int) {
  shared.size_changed.store(true);
  wake_waits();
}

termios raw_mode_of(termios mode) {
  // Every key reaches the program as bytes: no signals from Ctrl-C, Ctrl-Z or Ctrl-\, no flow
  // control from Ctrl-S and Ctrl-Q, no line editing, no echo, no newline translation.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Undoes the terminal's CR-to-LF translation for the bytes typed before the program's modes were
// set: each was an Enter. (A line feed typed under the program's own modes is Ctrl-J.)
void undo_input_translation(char* bytes, std::size_t size) {
  const std::size_t translated = shared.translated_bytes.load();
  if (translated == 0) return;
  const std::size_t count = std::min(translated, size);
  std::replace(bytes, bytes + count, '\n', '\r');
  shared.translated_bytes.store(translated - count);
}

timespec timespec_of(std::int64_t ns) {
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

Result<void> check_terminal(int input_fd, int output_fd) {
  const bool input_ok = ::isatty(input_fd) == 1;
  const bool output_ok = ::isatty(output_fd) == 1;
  if (input_ok && output_ok) return {};
  if (!input_ok && !output_ok) return Problem{"standard input and output must be a terminal"};
  return Problem{input_ok ? "standard output must be a terminal"
                          : "standard input must be a terminal"};
}

Result<void> check_terminal_type(const char* term) {
  if (term != nullptr && std::string_view(term) == "dumb") {
    return Problem{"this terminal (TERM=dumb) cannot place the cursor"};
  }
  return {};
}

TerminalPc::TerminalPc(int input_fd, int output_fd, TerminalTraits traits)
    : input_fd_(input_fd), output_fd_(output_fd), traits_(traits) {
  if (instance_exists.exchange(true)) throw std::logic_error("one terminal at a time");
  frame_.reserve(1 << 16);
  termios found{};
  int wake[2];
  if (::tcgetattr(input_fd, &found) != 0 || ::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    instance_exists.store(false);
    throw std::runtime_error("the terminal cannot be set up");
  }
  shared.input_fd = input_fd;
  shared.output_fd = output_fd;
  shared.found = found;
  shared.raw = raw_mode_of(found);
  shared.wake_read_fd = wake[0];
  shared.wake_write_fd = wake[1];
  shared.redraw_wanted.store(false);
  shared.size_changed.store(false);

  struct sigaction action {};
  action.sa_handler = on_window_change;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
  host::install_signal_restore({hand_back_terminal, take_over_terminal});

  read_size();
  shared.active.store(true);
  set_program_modes();
  shared.redraw_wanted.store(false);  // nothing is drawn yet: the first frame draws everything
}

TerminalPc::~TerminalPc() {
  restore();
  signal(SIGWINCH, SIG_DFL);
  ::close(shared.wake_read_fd);
  ::close(shared.wake_write_fd);
  shared.wake_read_fd = shared.wake_write_fd = -1;
  instance_exists.store(false);
}

void TerminalPc::hand_back_terminal() {
  if (!shared.taken.exchange(false)) return;
  write_fully(shared.output_fd, leave_sequence.data(), leave_sequence.size());
  if (shared.title_said.exchange(false))
    write_fully(shared.output_fd, title_restore.data(), title_restore.size());
  ::tcsetattr(shared.input_fd, TCSANOW, &shared.found);
}

// Not from the background (a job continued there by the shell): the terminal is the shell's then,
// and setting its modes would only stop the program again; the continue that brings it to the
// foreground takes over.
void TerminalPc::take_over_terminal() {
  const pid_t foreground = ::tcgetpgrp(shared.input_fd);
  if (foreground > 0 && foreground != ::getpgrp()) return;
  set_program_modes();
}

// Also when already taken (a continue after a stop that could not be caught): the input modes
// and the picture may have been changed meanwhile, so both are set again.
void TerminalPc::set_program_modes() {
  if (!shared.active.load()) return;
  const bool already_taken = shared.taken.exchange(true);
  ::tcsetattr(shared.input_fd, TCSANOW, &shared.raw);
  // Whatever waits to be read was typed before (a paste with the command, keys typed while the
  // program was stopped) and went through the terminal's input translation: its Enter became a
  // line feed there.
  int waiting = 0;
  const tcflag_t translation = shared.found.c_iflag & (ICRNL | IGNCR);
  if (translation == ICRNL && ::ioctl(shared.input_fd, FIONREAD, &waiting) == 0 && waiting > 0)
    shared.translated_bytes.store(static_cast<std::size_t>(waiting));
  if (!already_taken) write_fully(shared.output_fd, enter_sequence.data(), enter_sequence.size());
  // The terminal may have been changed meanwhile (a stop, a shell): everything is drawn anew.
  shared.redraw_wanted.store(true);
  shared.size_changed.store(true);
  wake_waits();
}

void TerminalPc::restore() {
  if (restored_) return;
  restored_ = true;
  // A signal meanwhile would find the terminal half handed back; it comes once this is done.
  const host::ThreadSignalsBlocked blocked;
  shared.active.store(false);
  hand_back_terminal();
}

void TerminalPc::say_in_title(std::string_view text) {
  if (restored_ || !shared.taken.load()) return;
  std::string bytes(title_save);
  bytes += "\x1b]2;";
  // Printable text only: nothing in it may end the title or steer the terminal.
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (c1) {
      ++at;
      continue;
    }
    if (byte >= 0x20 && byte != 0x7F) bytes += text[at];
  }
  bytes += "\x1b\\";
  shared.title_said.store(true);
  send(bytes);
}

void TerminalPc::read_size() {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    size_ = {size.ws_col, size.ws_row};
  } else {
    size_ = {};
  }
}

void TerminalPc::send(const std::string& bytes) {
  if (bytes.empty()) return;
  write_fully(output_fd_, bytes.data(), bytes.size());
  bytes_sent_ += bytes.size();
  ++frames_sent_;
}

void TerminalPc::present() {
  if (restored_ || !shared.taken.load()) return;
  if (shared.redraw_wanted.exchange(false)) {
    picture_ = TerminalPicture{};
    notice_size_ = {0, 0};
  }
  if (shared.size_changed.exchange(false)) {
    read_size();
    picture_.grid_known = false;  // a resized terminal may have moved or kept anything
  }
  frame_.clear();
  if (size_.columns < screen_columns || size_.rows < screen_rows) {
    if (notice_size_.columns != size_.columns || notice_size_.rows != size_.rows) {
      render_size_notice(picture_, size_.columns, size_.rows, traits_.depth, frame_);
      notice_size_ = size_;
    }
  } else {
    notice_size_ = {0, 0};
    centre_in(picture_, size_.columns, size_.rows);
    const bool blink_visible = blink_visible_at(host::steady_nanoseconds());
    render_frame(picture_, {cells_, blink_visible, cursor_, cursor_visible_}, traits_, frame_);
  }
  send(frame_);
}

void TerminalPc::take_input(std::int64_t deadline_ns) {
  // Bytes read but not yet decoded (their keys did not fit) go first.
  if (!held_input_.empty()) {
    held_input_.erase(0, decode_bytes(decoder_, held_input_, host::steady_nanoseconds(), keys_));
  }
  pollfd watched[2] = {{shared.wake_read_fd, POLLIN, 0}, {input_fd_, POLLIN, 0}};
  // A full queue leaves further bytes with the terminal until keys are taken: none is lost.
  const nfds_t count = input_open_ && held_input_.empty() && keys_.room() > 0 ? 2 : 1;
  const std::int64_t wait_ns = std::max<std::int64_t>(0, deadline_ns - host::steady_nanoseconds());
  const timespec timeout = timespec_of(wait_ns);
  const bool unbounded = wait_ns >= host::unbounded_wait_ns;
  const int ready = ::ppoll(watched, count, unbounded ? nullptr : &timeout, nullptr);
  if (ready > 0 && (watched[0].revents & POLLIN)) {
    char drain[64];
    while (::read(shared.wake_read_fd, drain, sizeof drain) > 0) {
    }
  }
  if (ready > 0 && count == 2 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) {
    char bytes[4096];
    const std::size_t room = std::min(keys_.room(), sizeof bytes);
    const ssize_t got = ::read(input_fd_, bytes, room);
    if (got > 0) {
      undo_input_translation(bytes, static_cast<std::size_t>(got));
      const std::string_view read(bytes, static_cast<std::size_t>(got));
      held_input_ = read.substr(decode_bytes(decoder_, read, host::steady_nanoseconds(), keys_));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has hung up: end as a hang-up signal would.
      input_open_ = false;
      ::raise(SIGHUP);
    }
  }
  decode_pause(decoder_, host::steady_nanoseconds(), keys_);
  // While the terminal is too small the screens cannot be seen, so a key typed then would act on
  // a screen nobody saw: it is dropped, as the notice says.
  if (picture_hidden()) {
    while (!keys_.empty()) keys_.pop();
    held_input_.clear();
  }
}

bool TerminalPc::picture_hidden() {
  if (shared.size_changed.load()) present();
  return size_.columns < screen_columns || size_.rows < screen_rows;
}

bool TerminalPc::key_waiting() {
  if (keys_.empty()) take_input(0);
  return !keys_.empty();
}

KeyCode TerminalPc::take_key() {
  if (keys_.empty()) return {};
  return keys_.pop();
}

void TerminalPc::wait(std::uint64_t timer_clocks, bool until_key) {
  present();
  const std::int64_t deadline =
      host::steady_nanoseconds() + host::nanoseconds_of_clocks(timer_clocks);
  while (true) {
    if (until_key && !keys_.empty()) return;
    const std::int64_t now = host::steady_nanoseconds();
    if (now >= deadline) return;
    std::int64_t wake_at = deadline;
    // Blink needs a wake-up at each change of phase, but only while something blinks.
    if (has_blinking_cells(cells_)) wake_at = std::min(wake_at, next_blink_change(now));
    // An Esc waiting to be settled, unless the queue has no room for its key yet.
    if (const auto pending = decoder_deadline(decoder_); pending && keys_.room() > 0) {
      wake_at = std::min(wake_at, *pending);
    }
    take_input(wake_at);
    ++wake_ups_;
    present();
  }
}

std::int64_t TerminalPc::ns_until_change() const {
  if (!has_blinking_cells(cells_)) return -1;
  const std::int64_t now = host::steady_nanoseconds();
  return next_blink_change(now) - now;
}

void TerminalPc::wait_for_key(std::uint64_t timer_clocks) {
  wait(timer_clocks, true);
}

void TerminalPc::sleep(std::uint64_t timer_clocks) {
  wait(timer_clocks, false);
}

}  // namespace velloran::platform::terminal
