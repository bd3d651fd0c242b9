#pragma once
// One song on its screen: cleared, drawn, played, then the replay-or-exit prompt.

#include <span>
#include <string_view>

#include "app/screen_flow.h"

namespace velloran::app {

// Shows and plays song `number` (1 to 27) and returns the answer to its prompt.
ReplayChoice show_song(int number);

// Plays the phrases one after another; returns when the last one's play_music returns.
void play_melody(std::span<const std::string_view> melody);

}  // namespace velloran::app
