/*
 * Collects lines during the run and prints them to standard error at the exit, after the display
 * is handed back and the signal handlers are removed. A fixed line is stored as a function too, so
 * both kinds share one list.
 */
#include "platform/host/host_exit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/host/signal_restore.h"

namespace velloran::platform::host {

namespace {

std::mutex notes_lock;
std::vector<std::function<std::string()>>& notes() {
  static std::vector<std::function<std::string()>> lines;
  return lines;
}

}  // namespace

void note_at_exit(std::string line) {
  note_at_exit([line = std::move(line)] { return line; });
}

void note_at_exit(std::function<std::string()> line) {
  const std::lock_guard hold(notes_lock);
  notes().push_back(std::move(line));
}

HostProgramExit::HostProgramExit(void (*hand_back)(), std::string (*last_note)(int status))
    : hand_back_(hand_back), last_note_(last_note) {}

void HostProgramExit::exit_program(int status) {
  hand_back_at_end(hand_back_);
  remove_signal_restore();
  {
    // Held while the notes run, so a note must not call note_at_exit itself. The block frees the
    // lock before std::exit runs the exit handlers.
    const std::lock_guard hold(notes_lock);
    std::vector<std::string> lines;
    for (const auto& note : notes()) lines.push_back(note());
    if (last_note_) lines.push_back(last_note_(status));
    for (const std::string& line : lines)
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::exit(status);
}

}  // namespace velloran::platform::host
