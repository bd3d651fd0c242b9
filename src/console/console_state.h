#pragma once
// The console's one instance of everything, shared by its screen and keyboard halves.

#include <optional>

#include "console/keyboard_input.h"
#include "console/music_hooks.h"
#include "console/text_screen.h"

namespace velloran::console::detail {

struct ConsoleState {
  std::optional<ConsolePlatform> platform;
  TextScreen screen;
  MusicHooks hooks;
  FatalReport report;
  InputLine line;
};

ConsoleState& state();
// Tells the display where the cursor stands (in pending_scroll: where the next character goes).
void sync_cursor();

}  // namespace velloran::console::detail
