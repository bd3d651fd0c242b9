#include "platform/host/signal_restore.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace velloran::platform::host {

namespace {

std::atomic<void (*)()> hand_back_action{nullptr};
std::atomic<void (*)()> take_over_action{nullptr};
using platform::fault_signals;
using platform::for_each_ending_signal;
using platform::stop_signals;

// Who has the host: nobody (running), a stop or continue handing it back or taking it over
// (switching), or the end (ending, for good). The holder's thread is kept so that a handler
// interrupting its own thread's claim does not wait for itself.
enum Stage : int { running, switching, ending };
std::atomic<int> stage{running};
std::atomic<pid_t> holder{0};

void pause_briefly() {
  const timespec one_ms{0, 1'000'000};
  nanosleep(&one_ms, nullptr);
}

[[noreturn]] void wait_for_the_end() {
  while (true) pause();
}

enum class Claim { granted, ending_elsewhere, ending_here };

// Waits while another thread switches; never waits for the end, which ends the program.
Claim claim(Stage wanted) {
  const pid_t self = gettid();
  while (true) {
    int seen = running;
    if (stage.compare_exchange_strong(seen, wanted)) {
      holder.store(self);
      return Claim::granted;
    }
    if (holder.load() == self) return seen == ending ? Claim::ending_here : Claim::granted;
    if (seen == ending) return Claim::ending_elsewhere;
    pause_briefly();
  }
}

void release() {
  holder.store(0);
  stage.store(running);
}

void run(const std::atomic<void (*)()>& action) {
  if (void (*act)() = action.load()) act();
}

// The end: the first claim hands back; a later one in another thread waits for the first to end
// the program; one in the claiming thread itself (a fault during the hand-back) goes on untouched.
void hand_back_for_the_end(void (*hand_back)()) {
  switch (claim(ending)) {
    case Claim::granted:
      if (hand_back) hand_back();
      return;
    case Claim::ending_elsewhere:
      wait_for_the_end();
    case Claim::ending_here:
      return;
  }
}

bool ending_signal_pending() {
  sigset_t pending;
  sigpending(&pending);
  bool found = false;
  for_each_ending_signal([&](int s) { found = found || sigismember(&pending, s) == 1; });
  for (int s : fault_signals) found = found || sigismember(&pending, s) == 1;
  return found;
}

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No handler of these runs inside another in the same thread.
  action.sa_mask = platform::main_thread_signals();
  for (int s : fault_signals) sigaddset(&action.sa_mask, s);
  // The terminal is handed back also from the background (a shell ends or stops a job there),
  // where setting its modes would otherwise stop the program once more, for good.
  for (int s : stop_signals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

void on_ending_signal(int signal_number) {
  hand_back_for_the_end(hand_back_action.load());
  _exit(128 + signal_number);
}

void on_crash_signal(int signal_number) {
  hand_back_for_the_end(hand_back_action.load());
  // The default action once the handler returns: a fault repeats, a sent signal is raised again.
  set_handler(signal_number, SIG_DFL);
  raise(signal_number);
}

// Takes the host over again, unless the end has begun or an ending or crash signal waits to be
// handled (a shell ends a stopped job with SIGTERM and then SIGCONT).
void take_over_unless_ending() {
  if (ending_signal_pending() || claim(switching) != Claim::granted) return;
  run(take_over_action);
  release();
}

// Also after a stop that could not be caught (SIGSTOP): whatever the shell did to the terminal
// meanwhile is undone and the picture drawn anew.
void on_continue(int) {
  const int saved_errno = errno;
  take_over_unless_ending();
  errno = saved_errno;
}

// SIGTSTP from the terminal, or SIGTTIN and SIGTTOU when the program meets the terminal from the
// background: the program stops with the signal that came, the terminal handed back first.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  if (claim(switching) != Claim::granted) {
    errno = saved_errno;
    return;  // the end has begun: no stop any more
  }
  run(hand_back_action);
  release();
  set_handler(signal_number, SIG_DFL);
  // Raised while blocked, it joins any stop that came meanwhile: the program stops once, however
  // many came (a second stop after the continue would keep it stopped for good).
  raise(signal_number);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, signal_number);
  // Stops here, unless no job shell can continue it (an orphaned group).
  pthread_sigmask(SIG_UNBLOCK, &stop_only, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop_only, nullptr);
  set_handler(signal_number, on_stop);
  take_over_unless_ending();
  errno = saved_errno;
}

}  // namespace

void install_signal_restore(RestoreActions actions) {
  hand_back_action.store(actions.hand_back);
  take_over_action.store(actions.take_over);
  holder.store(0);
  stage.store(running);
  for_each_ending_signal([](int s) { set_handler(s, on_ending_signal); });
  for (int s : fault_signals) set_handler(s, on_crash_signal);
  for (int s : stop_signals) set_handler(s, on_stop);
  set_handler(SIGCONT, on_continue);
}

void remove_signal_restore() {
  for_each_ending_signal([](int s) { set_handler(s, SIG_DFL); });
  for (int s : fault_signals) set_handler(s, SIG_DFL);
  for (int s : stop_signals) set_handler(s, SIG_DFL);
  set_handler(SIGCONT, SIG_DFL);
  hand_back_action.store(nullptr);
  take_over_action.store(nullptr);
}

void hand_back_at_end(void (*hand_back)()) {
  sigset_t all = main_thread_signals();
  for (int s : fault_signals) sigaddset(&all, s);
  for (int s : stop_signals) sigaddset(&all, s);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  hand_back_for_the_end(hand_back);
}

}  // namespace velloran::platform::host
