#pragma once
// What the console asks of the music subsystem. The console never includes music code: main (or
// a test) fills these in from the music functions at start-up, after start_console. Unset hooks
// do nothing.

namespace velloran::console {

struct MusicHooks {
  void (*beep)() = nullptr;                   // queue the bell tone
  void (*wait_player_idle)() = nullptr;       // queued notes play out
  void (*shutdown_music_output)() = nullptr;  // the music subsystem's end step
};

void set_music_hooks(MusicHooks hooks);

}  // namespace velloran::console
