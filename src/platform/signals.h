#pragma once
// The signals that end the program, and the threads of the program: every thread but the main
// one blocks the signals that end, stop or continue the program, so that their handlers never
// meet the main thread's work halfway.

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <thread>
#include <utility>

namespace velloran::platform {

// Every signal whose default action ends the program without a fault and that a handler can
// catch (the "Term" actions of signal(7), SIGQUIT with them as before), the real-time signals
// aside: for_each_ending_signal adds those.
inline constexpr int ending_signals[] = {SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,
                                         SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGPWR,
                                         SIGSTKFLT, SIGIO,   SIGPIPE};
// Faults and the other "Core" actions: the program hands back and then takes the default course.
inline constexpr int fault_signals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL, SIGABRT,
                                        SIGSYS,  SIGTRAP, SIGXCPU, SIGXFSZ};
// The job shell's: a stop from the terminal (or a read or a change of its modes from the
// background), and the continue.
inline constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

template <class Each>
void for_each_ending_signal(Each each) {
  for (int signal : ending_signals) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

inline sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for_each_ending_signal([&](int signal) { sigaddset(&set, signal); });
  return set;
}

// The signals that only the main thread takes: those that end the program, SIGTSTP and SIGCONT.
inline sigset_t main_thread_signals() {
  sigset_t set = ending_signal_set();
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

// Blocks the main thread's signals in the calling thread for its lifetime. Threads inherit the
// mask of the thread that starts them: libraries that start threads of their own (SDL) are
// started inside one of these.
class ThreadSignalsBlocked {
 public:
  ThreadSignalsBlocked() {
    const sigset_t blocked = main_thread_signals();
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~ThreadSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  ThreadSignalsBlocked(const ThreadSignalsBlocked&) = delete;
  ThreadSignalsBlocked& operator=(const ThreadSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// A thread of the program, the main thread's signals blocked in it: every thread of ours starts
// here. Throws std::system_error ("a thread cannot start: ...") when the thread cannot start.
template <class Body>
std::thread start_thread(Body&& body) {
  const ThreadSignalsBlocked blocked;
  try {
    return std::thread(std::forward<Body>(body));
  } catch (const std::system_error& failure) {
    throw std::system_error(failure.code(), "a thread cannot start");
  }
}

}  // namespace velloran::platform
