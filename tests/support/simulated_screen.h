#pragma once
// What the console's cell memory must hold after some keys: the same program on the simulated
// PC, run until it waits for a key that was not typed. The real program in a terminal or a
// window is compared with it.

#include <string_view>

#include "app/screen_flow.h"
#include "console/text_screen.h"
#include "engine_hooks.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/sim/simulated_pc.h"

namespace velloran::testing {

struct SimulatedScreen {
  platform::CellMemory cells;
  platform::CursorPlace cursor;
  bool cursor_shown;
};

inline SimulatedScreen simulated_screen_after(std::string_view keys) {
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  music::init_music_output(pc, pc);
  music::reset_music();
  console::set_music_hooks(engine_hooks());
  pc.type(keys);
  try {
    app::run_screen_flow();
  } catch (const platform::sim::KeysExhausted&) {
  } catch (const platform::sim::ProgramEnded&) {
  }
  return {pc.screen(), pc.display_cursor(), pc.cursor_shown()};
}

}  // namespace velloran::testing
