#pragma once
// The console's music hooks filled in from the music engine, as main fills them in.

#include "console/music_hooks.h"
#include "music/note_queue.h"

namespace velloran::testing {

inline console::MusicHooks engine_hooks() {
  return {
      .beep = music::ring_bell,
      .wait_player_idle = music::wait_player_idle,
      .shutdown_music_output = music::shutdown_music_output,
  };
}

}  // namespace velloran::testing
