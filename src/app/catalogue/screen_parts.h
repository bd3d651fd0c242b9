#pragma once
// The parts that songs' files draw their screens with: the rows of a framed song's box and the
// pieces of a custom song's strokes.

#include <array>
#include <cstddef>
#include <span>

#include "app/catalogue/song_catalogue.h"  // each song file defines one of its list
#include "console/characters.h"

namespace velloran::app::catalogue {

namespace box = console::box;
using Kind = StrokePiece::Kind;

// The colour most screens are cleared to: light grey on black.
inline constexpr TextAttribute grey_on_black = colour_of(7, 0);

// ---- The rows inside a framed song's box, top to bottom ----------------------------------------

inline constexpr BoxRow B{BoxRowKind::blank};  // a blank row
inline constexpr BoxRow L{BoxRowKind::lyric};  // the next lyric line
// The title after `pad` spaces.
constexpr BoxRow T(int pad) {
  return {BoxRowKind::title, pad};
}
// The reference after `pad` spaces.
constexpr BoxRow R(int pad) {
  return {BoxRowKind::reference, pad};
}

// ---- The pieces of a custom song's strokes ------------------------------------------------------

inline constexpr StrokePiece title_text[] = {{Kind::title}};
inline constexpr StrokePiece reference_text[] = {{Kind::reference}};
inline constexpr StrokePiece vertical_border[] = {{Kind::character, 0, box::double_vertical}};
// `N` spaces.
template <int N>
inline constexpr StrokePiece spaces[] = {{Kind::spaces, N}};

inline constexpr int most_lyric_lines = 16;

// lyric_text[k - 1]: lyric line k alone.
inline constexpr auto lyric_text = [] {
  std::array<std::array<StrokePiece, 1>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k) pieces[k - 1] = {{{Kind::lyric, k}}};
  return pieces;
}();

// spaced_lyric_text[k - 1]: one space, then lyric line k.
inline constexpr auto spaced_lyric_text = [] {
  std::array<std::array<StrokePiece, 2>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k)
    pieces[k - 1] = {{{Kind::spaces, 1}, {Kind::lyric, k}}};
  return pieces;
}();

// Collects the strokes of one song in drawing order; the list must come out exactly N long.
template <std::size_t N>
struct StrokeList {
  std::array<ScreenStroke, N> strokes{};
  std::size_t size = 0;

  constexpr void add(int row, int column, TextAttribute colour,
                     std::span<const StrokePiece> content) {
    if (size == N) throw "more strokes than the list holds";
    strokes[size++] = {row, column, colour, content};
  }
  constexpr std::array<ScreenStroke, N> done() const {
    if (size != N) throw "fewer strokes than the list holds";
    return strokes;
  }
};

}  // namespace velloran::app::catalogue
