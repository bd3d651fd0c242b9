#pragma once
// Handing the host back on every way out that is not the normal end: a termination signal sent
// from outside, a crash, a stop from the job shell (and taking it over again on continue). The
// host is handed back once for the end, whichever way and however many signals arrive.

#include <signal.h>

#include "platform/signals.h"

namespace velloran::platform::host {

// Both run inside signal handlers: async-signal-safe calls only.
struct RestoreActions {
  void (*hand_back)() = nullptr;  // put the host's own state back (terminal modes, screen)
  void (*take_over)() = nullptr;  // after a stop: set the program's state again, ask for a redraw
};

// From now on: every ending signal (platform/signals.h: SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
// SIGPIPE, the real-time signals...) hands back and ends the program with status 128 + signal
// number; the faults (SIGSEGV, SIGBUS, SIGABRT, SIGXCPU...) hand back and then take their default
// course (core dump); SIGTSTP, SIGTTIN and SIGTTOU hand back before the stop, and SIGCONT takes
// over again.
// Once the end has begun (a signal's or the program's own), a stop or a continue changes nothing.
void install_signal_restore(RestoreActions actions);

// The default handlers again; the actions are forgotten.
void remove_signal_restore();

// The program's own end: hands the host back with `hand_back` unless an ending signal already
// does (then this thread waits for that signal to end the program). Signals stay blocked in the
// calling thread afterwards, so that none can interrupt what is left of the end.
void hand_back_at_end(void (*hand_back)());

// The threads of the program and the signals they block: platform/signals.h.
using platform::main_thread_signals;
using platform::start_thread;
using platform::ThreadSignalsBlocked;

}  // namespace velloran::platform::host
