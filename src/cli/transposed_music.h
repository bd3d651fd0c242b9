#pragma once
// Music strings moved up or down by semitones, for playing and recording a song in another key:
// every note takes the speaker's divisor of its moved pitch, and nothing else changes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"

namespace velloran::cli {

// The phrases (well formed, played one after another from the start settings) with every note
// `semitones` (-11 to 11) higher, each with the octave it needs. Fails for a string with "X" or
// "=" references, and for a note that would leave the octaves 0 to 6.
Result<std::vector<std::string>> transposed_phrases(std::span<const std::string_view> phrases,
                                                    int semitones);

}  // namespace velloran::cli
