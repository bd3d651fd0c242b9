#pragma once
// The 27 songs: constant data built into the program.

#include <cstdint>
#include <span>
#include <string_view>

namespace velloran::app {

// A cell colour: foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in bit 7.
using TextAttribute = std::uint8_t;
constexpr TextAttribute colour_of(int foreground, int background) {
  return static_cast<TextAttribute>(foreground | (background << 4));
}
constexpr int foreground_of(TextAttribute a) {
  return a & 0x0F;
}
constexpr int background_of(TextAttribute a) {
  return (a >> 4) & 0x07;
}

enum class SongLayout { framed, custom };
enum class BoxRowKind { blank, title, reference, lyric };

struct BoxRow {
  BoxRowKind kind;
  int pad = 0;  // spaces before the title or the reference
};

// One piece of a stroke's content, printed in order from the stroke's place.
struct StrokePiece {
  enum class Kind {
    spaces,     // `count` spaces
    character,  // character `code` once
    repeated,   // character `code`, `count` times
    title,      // the song's title
    reference,  // the song's reference
    lyric,      // lyric line `count` (1-based)
    fill_to,    // spaces until the stroke is `count` cells long
  };
  Kind kind;
  int count = 0;
  int code = 0;
};

struct ScreenStroke {
  int row;
  int column;
  TextAttribute colour;
  std::span<const StrokePiece> content;
};

struct SongRecord {
  int number;
  std::string_view menu_title;
  std::string_view title;
  std::string_view reference;  // empty: no reference shown
  TextAttribute clear_colour;
  SongLayout layout;
  // framed songs only
  int box_top = 0;
  int box_left = 0;
  int inner_width = 0;
  TextAttribute box_colour = 0;
  int lyric_indent = 0;
  std::span<const BoxRow> rows{};
  // custom songs only
  std::span<const ScreenStroke> strokes{};
  // every song
  std::span<const std::string_view> lyrics{};
  std::span<const std::string_view> melody{};  // phrases, each a music string
  int prompt_row = 25;
};

inline constexpr int song_count = 27;

// All 27 songs, entry k - 1 holding song k.
std::span<const SongRecord> song_catalogue();
// The song with this number, 1 to 27.
const SongRecord& song_record(int number);

}  // namespace velloran::app
