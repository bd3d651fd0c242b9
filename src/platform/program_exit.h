#pragma once
// Leaving the program with a status, after the console and the music have handed back the PC.

namespace velloran::platform {

class ProgramExit {
 public:
  virtual ~ProgramExit() = default;
  [[noreturn]] virtual void exit_program(int status) = 0;
};

}  // namespace velloran::platform
