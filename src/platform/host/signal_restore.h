#pragma once
// Handing the host back on every way out that is not the normal end: a termination signal sent
// from outside, a crash, a stop from the job shell (and taking it over again on continue). The
// host is handed back once for the end, whichever way and however many signals arrive.

#include <signal.h>

#include <functional>
#include <thread>

namespace velloran::platform::host {

// Both run inside signal handlers: async-signal-safe calls only.
struct RestoreActions {
  void (*hand_back)() = nullptr;  // put the host's own state back (terminal modes, screen)
  void (*take_over)() = nullptr;  // after a stop: set the program's state again, ask for a redraw
};

// From now on: SIGTERM, SIGHUP, SIGINT and SIGQUIT hand back and end the program with status
// 128 + signal number; SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT hand back and then take their
// default course (core dump); SIGTSTP hands back before the stop and SIGCONT takes over again.
// Once the end has begun (a signal's or the program's own), a stop or a continue changes nothing.
void install_signal_restore(RestoreActions actions);

// The default handlers again; the actions are forgotten.
void remove_signal_restore();

// The program's own end: hands the host back with `hand_back` unless an ending signal already
// does (then this thread waits for that signal to end the program). Signals stay blocked in the
// calling thread afterwards, so that none can interrupt what is left of the end.
void hand_back_at_end(void (*hand_back)());

// The signals that only the main thread takes: those that end the program, stop it and continue
// it. Every other thread blocks them, so that their handlers never meet the main thread's work.
sigset_t main_thread_signals();

// Blocks the main thread's signals in the calling thread for its lifetime. Threads inherit the
// mask of the thread that starts them: libraries that start threads of their own (SDL) are
// started inside one of these.
class ThreadSignalsBlocked {
 public:
  ThreadSignalsBlocked();
  ~ThreadSignalsBlocked();
  ThreadSignalsBlocked(const ThreadSignalsBlocked&) = delete;
  ThreadSignalsBlocked& operator=(const ThreadSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// A thread of the program, the main thread's signals blocked in it. Throws std::system_error ("a
// thread cannot start: ...") when the thread cannot start.
std::thread start_thread(std::function<void()> body);

}  // namespace velloran::platform::host
