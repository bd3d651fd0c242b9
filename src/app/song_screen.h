#pragma once
// One song on its screen: cleared, drawn, played, then the replay-or-exit prompt.

#include "app/screen_flow.h"

namespace velloran::app {

// Shows and plays song `number` (1 to 27) and returns the answer to its prompt.
ReplayChoice show_song(int number);

}  // namespace velloran::app
