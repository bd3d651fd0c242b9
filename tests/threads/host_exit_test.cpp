// Leaving the program on the host: display handed back first, then the notes, then the status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/host/host_exit.h"

namespace velloran::testing {
namespace {

using platform::host::HostProgramExit;

int handed_back = 0;
void hand_back() {
  // Written before any note, so the order shows in the captured output.
  ++handed_back;
  [[maybe_unused]] const ssize_t ignored = ::write(2, "[handed back]\n", 14);
}
std::string fatal_note(int status) {
  return status == 5 ? "velloran: error 5 at screens.cpp:42" : "";
}

// Runs exit_program(status) in a child and returns its standard error and exit status.
std::pair<std::string, int> exit_in_child(int status, bool with_sound_note) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_fds[1], 2);
    ::close(pipe_fds[0]);
    if (with_sound_note)
      platform::host::note_at_exit("velloran: no sound device: playing silently");
    HostProgramExit exit(hand_back, fatal_note);
    exit.exit_program(status);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char bytes[256];
  ssize_t got;
  while ((got = ::read(pipe_fds[0], bytes, sizeof bytes)) > 0) text.append(bytes, got);
  ::close(pipe_fds[0]);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  return {text, WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1};
}

TEST(HostProgramExit, HandsBackThenNotesThenStatus) {
  EXPECT_EQ(exit_in_child(0, false), (std::pair<std::string, int>{"[handed back]\n", 0}));
  EXPECT_EQ(exit_in_child(5, true),
            (std::pair<std::string, int>{"[handed back]\n"
                                         "velloran: no sound device: playing silently\n"
                                         "velloran: error 5 at screens.cpp:42\n",
                                         5}));
}

}  // namespace
}  // namespace velloran::testing
