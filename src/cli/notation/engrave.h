#pragma once
// LilyPond source into a PDF by Debian's `lilypond`, run without a shell in a private temporary
// folder that is removed afterwards, whatever happens.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/problem.h"

namespace velloran::cli::notation {

// The program that engraves, and the Debian package it comes in.
inline constexpr const char* engraver_program = "lilypond";
inline constexpr const char* engraver_package = "lilypond";

// Whether `program` is an executable file in a folder of PATH.
bool program_on_path(const std::string& program);

// The PDF that `program` (lilypond, or a stand-in given by the tests) makes of `source`. A
// failure tells the last lines LilyPond printed.
Result<std::vector<std::uint8_t>> engrave_pdf(const std::string& source,
                                              const std::string& program = engraver_program);

}  // namespace velloran::cli::notation
