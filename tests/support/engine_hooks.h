#pragma once
// The console's music hooks filled in from the music engine, and the music's fault hook from the
// console's fatal error, as main fills them in.

#include "console/music_hooks.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"

namespace velloran::testing {

// A malformed music string ends the program with fatal error 5 at the call that played it.
[[noreturn]] inline void music_fault_as_fatal_error(music::PlaySite site) {
  console::fatal_error(console::FatalCode::bad_argument, site.line, site.file);
}

// The hooks for console::set_music_hooks; sets the music's fault hook on the way.
inline console::MusicHooks engine_hooks() {
  music::set_fault_hook(music_fault_as_fatal_error);
  return {
      .beep = music::ring_bell,
      .wait_player_idle = music::wait_player_idle,
      .shutdown_music_output = music::shutdown_music_output,
  };
}

}  // namespace velloran::testing
