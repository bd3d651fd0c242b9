#pragma once
// The passage of scripture beside each song, in the World English Bible's words, for those who
// lead the singing: shown under the song by `show --passage`, the songbook and the song files,
// never on the program's own screens. The text is data, written by scripts/passages.

#include <optional>
#include <span>
#include <string_view>

namespace velloran::app::catalogue {

// The translation the passages are taken from, as a page names it.
inline constexpr std::string_view passage_translation = "World English Bible";

struct SongPassage {
  int number = 0;              // the song's
  std::string_view reference;  // "Galatians 5:1"
  std::string_view text;       // UTF-8, one paragraph, printable
};

// Every song's passage, in the songs' order.
std::span<const SongPassage> song_passages();
// Song `number`'s passage; none for a song without one.
std::optional<SongPassage> song_passage(int number);

}  // namespace velloran::app::catalogue
