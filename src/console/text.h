#pragma once
// Texts: counted sequences of 8-bit code page 437 characters, any code (0 included) allowed.

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace velloran::console {

using Text = std::string;
using TextView = std::string_view;

inline constexpr std::size_t max_text_length = 32767;

// Where an operation of the program was called from; a fatal error reports it.
using CallSite = std::source_location;

}  // namespace velloran::console
