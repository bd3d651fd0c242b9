#include "platform/host/signal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace velloran::platform::host {

namespace {

std::atomic<void (*)()> hand_back_action{nullptr};
std::atomic<void (*)()> take_over_action{nullptr};
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void run(const std::atomic<void (*)()>& action) {
  if (void (*act)() = action.load()) act();
}

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No handler of these runs inside another: each hands back once, completely.
  sigemptyset(&action.sa_mask);
  for (int s : ending_signals) sigaddset(&action.sa_mask, s);
  for (int s : crash_signals) sigaddset(&action.sa_mask, s);
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

void on_ending_signal(int signal_number) {
  run(hand_back_action);
  _exit(128 + signal_number);
}

void on_crash_signal(int signal_number) {
  run(hand_back_action);
  // The default action once the handler returns: a fault repeats, a sent signal is raised again.
  set_handler(signal_number, SIG_DFL);
  raise(signal_number);
}

// Also after a stop that could not be caught (SIGSTOP): whatever the shell did to the terminal
// meanwhile is undone and the picture drawn anew.
void on_continue(int) {
  const int saved_errno = errno;
  run(take_over_action);
  errno = saved_errno;
}

void on_stop(int) {
  const int saved_errno = errno;
  run(hand_back_action);
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
  raise(SIGTSTP);  // stops here, unless no job shell can continue it (an orphaned group)
  set_handler(SIGTSTP, on_stop);
  run(take_over_action);
  errno = saved_errno;
}

}  // namespace

void install_signal_restore(RestoreActions actions) {
  hand_back_action.store(actions.hand_back);
  take_over_action.store(actions.take_over);
  for (int s : ending_signals) set_handler(s, on_ending_signal);
  for (int s : crash_signals) set_handler(s, on_crash_signal);
  set_handler(SIGTSTP, on_stop);
  set_handler(SIGCONT, on_continue);
}

void remove_signal_restore() {
  for (int s : ending_signals) set_handler(s, SIG_DFL);
  for (int s : crash_signals) set_handler(s, SIG_DFL);
  set_handler(SIGTSTP, SIG_DFL);
  set_handler(SIGCONT, SIG_DFL);
  hand_back_action.store(nullptr);
  take_over_action.store(nullptr);
}

}  // namespace velloran::platform::host
