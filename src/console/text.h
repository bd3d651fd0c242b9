#pragma once
// Texts: counted sequences of 8-bit code page 437 characters, any code (0 included) allowed.

#include <cstdint>
#include <string>
#include <string_view>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace velloran::console {

using Text = std::string;
using TextView = std::string_view;

inline constexpr std::size_t max_text_length = 32767;

// Where an operation of the program was called from; a fatal error reports it.
#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
// Compilers whose standard library lacks std::source_location (clang 14 with libstdc++ 12, used
// for the fuzz build; emscripten's libc++ for the web page) get the same two answers from the
// builtins.
struct CallSite {
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    std::uint_least32_t line = __builtin_LINE()) {
    return {file, line};
  }
  constexpr const char* file_name() const { return file_; }
  constexpr std::uint_least32_t line() const { return line_; }
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};
#endif

}  // namespace velloran::console
