#pragma once
// Leaving the program on the host: the display handed back first, then the notes for the user on
// standard error (they would be lost on the program's own screen), then the exit status.

#include <functional>
#include <string>

#include "platform/program_exit.h"

namespace velloran::platform::host {

// A line for standard error once the program has handed the display back, whole ("velloran: ..."),
// without its newline.
void note_at_exit(std::string line);
// The same, decided at the exit ("" for nothing to say).
void note_at_exit(std::function<std::string()> line);

class HostProgramExit final : public ProgramExit {
 public:
  // `hand_back` puts the display back (called again here; it must allow that). `last_note`, if
  // given, says what a status means (for instance which call ended the program with an error)
  // and returns "" when there is nothing to say.
  HostProgramExit(void (*hand_back)(), std::string (*last_note)(int status));
  [[noreturn]] void exit_program(int status) override;

 private:
  void (*hand_back_)();
  std::string (*last_note_)(int status);
};

}  // namespace velloran::platform::host
