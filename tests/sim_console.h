#pragma once
// A simulated PC with a console started on it: the fixture most tests begin from.

#include <gtest/gtest.h>

#include "console/keyboard_input.h"
#include "console/text_screen.h"
#include "platform/sim/simulated_pc.h"

namespace velloran::testing {

class SimConsole : public ::testing::Test {
 protected:
  explicit SimConsole(platform::sim::SimOptions options = {}) : pc(options) {
    console::start_console({pc, pc, pc, pc, pc});
  }
  platform::sim::SimulatedPc pc;
};

// Runs `body` until the program ends and returns its exit status.
template <typename Body>
int exit_status_of(Body&& body) {
  try {
    body();
  } catch (const platform::sim::ProgramEnded& ended) {
    return ended.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace velloran::testing
