#pragma once
// Runs the built program with arguments, as a shell would, and collects what it printed and its
// exit status. Standard input is /dev/null; standard output and error are pipes (not terminals).
// Or runs it on a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pipe_output.h"
#include "pty_terminal.h"

namespace velloran::testing {

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number if a signal ended it
};

// `in_child` runs in the child just before the program starts (limits, working folder);
// `program` is the built program or a copy of it.
inline RunResult run_velloran(const std::vector<std::string>& arguments,
                              const std::function<void()>& in_child = {},
                              const std::string& program = VELLORAN_BINARY) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) std::abort();
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null_in = ::open("/dev/null", O_RDONLY);
    ::dup2(null_in, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    if (in_child) in_child();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  RunResult result;
  read_until_closed(out_pipe[0], err_pipe[0], result.out, result.err);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// The program on a terminal of its own, with these words after its name.
inline void start_on_terminal(PtyTerminal& pty, std::vector<std::string> words) {
  pty.start([words]() mutable {
    ::setenv("TERM", "xterm-256color", 1);
    // The thread sanitizer waits a second at every exit; a stop is timed here.
    const char* tsan = std::getenv("TSAN_OPTIONS");
    ::setenv("TSAN_OPTIONS", (std::string(tsan ? tsan : "") + " atexit_sleep_ms=0").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(VELLORAN_BINARY)};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  });
}

}  // namespace velloran::testing
