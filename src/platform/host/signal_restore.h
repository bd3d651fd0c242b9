#pragma once
// Handing the host back on every way out that is not the normal end: a termination signal sent
// from outside, a crash, a stop from the job shell (and taking it over again on continue).

namespace velloran::platform::host {

// Both run inside signal handlers: async-signal-safe calls only.
struct RestoreActions {
  void (*hand_back)() = nullptr;  // put the host's own state back (terminal modes, screen)
  void (*take_over)() = nullptr;  // after a stop: set the program's state again, ask for a redraw
};

// From now on: SIGTERM, SIGHUP, SIGINT and SIGQUIT hand back and end the program with status
// 128 + signal number; SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT hand back and then take their
// default course (core dump); SIGTSTP hands back before the stop and SIGCONT takes over again.
void install_signal_restore(RestoreActions actions);

// The default handlers again; the actions are forgotten.
void remove_signal_restore();

}  // namespace velloran::platform::host
