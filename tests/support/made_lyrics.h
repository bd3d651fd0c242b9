#pragma once
// Syllables made by hand for the notation writers' tests.

#include <string>
#include <utility>

#include "cli/notation/score.h"

namespace velloran::testing {

inline cli::notation::Lyric sung(
    std::string text, cli::notation::Syllabic syllabic = cli::notation::Syllabic::single) {
  cli::notation::Lyric lyric;
  lyric.text = std::move(text);
  lyric.syllabic = syllabic;
  return lyric;
}

inline cli::notation::Lyric held() {
  cli::notation::Lyric hold;
  hold.hold = true;
  return hold;
}

}  // namespace velloran::testing
