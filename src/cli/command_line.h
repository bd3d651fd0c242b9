#pragma once
// The program's command line. With no command the interactive program runs (main does that,
// with the options found here); the commands list, show, play and export the songs and end.

#include "cli/command_words.h"
#include "cli/live_play.h"

namespace velloran::cli {

struct Outcome {
  bool interactive = false;  // run the screens; otherwise end with exit_status
  int exit_status = 0;
  bool mute = false;    // the screens without sound, timed the same
  bool window = false;  // the screens in a window of their own
};

// Reads the command line and carries out a command if it names one. `open_sound` gives the sound
// output for `play`.
Outcome run(int argc, char** argv, const OpenSound& open_sound);

}  // namespace velloran::cli
