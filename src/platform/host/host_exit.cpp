#include "platform/host/host_exit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/host/signal_restore.h"

namespace velloran::platform::host {

namespace {

std::mutex notes_lock;
std::vector<std::string>& notes() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

void note_at_exit(std::string line) {
  const std::lock_guard hold(notes_lock);
  notes().push_back(std::move(line));
}

HostProgramExit::HostProgramExit(void (*hand_back)(), std::string (*last_note)(int status))
    : hand_back_(hand_back), last_note_(last_note) {}

void HostProgramExit::exit_program(int status) {
  if (hand_back_) hand_back_();
  remove_signal_restore();
  {
    const std::lock_guard hold(notes_lock);
    if (last_note_) {
      std::string last = last_note_(status);
      if (!last.empty()) notes().push_back(std::move(last));
    }
    for (const std::string& line : notes()) std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::exit(status);
}

}  // namespace velloran::platform::host
