// Which of the songbook's formats a --format word or a file name asks for: apart from the
// writers, so that the command line's reader needs nothing else.

#include <cctype>

#include "cli/notation/song_files.h"

namespace velloran::cli::notation {

namespace {

// Only `text` is lowered, so `ending` must be given in lower case: "SONG.MID" matches ".mid", but
// nothing would match ".MID".
bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  // The cast is needed because std::tolower is undefined for negative values, which bytes above
  // 127 may be where char is signed.
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  return true;
}

}  // namespace

// Words must match exactly, in lower case; unlike an unknown file ending, an unknown word gives no
// format rather than WAV.
std::optional<SongFormat> format_named(std::string_view name) {
  if (name == "wav") return SongFormat::wav;
  if (name == "mid" || name == "midi") return SongFormat::midi;
  if (name == "kar") return SongFormat::karaoke;
  if (name == "musicxml") return SongFormat::musicxml;
  if (name == "ly" || name == "lilypond") return SongFormat::lilypond;
  return std::nullopt;
}

SongFormat format_of_file(std::string_view path) {
  // Both endings are listed because "song.midi" does not end in ".mid".
  for (std::string_view ending : {".mid", ".midi"})
    if (ends_with_ignoring_case(path, ending)) return SongFormat::midi;
  if (ends_with_ignoring_case(path, ".kar")) return SongFormat::karaoke;
  for (std::string_view ending : {".musicxml", ".xml"})
    if (ends_with_ignoring_case(path, ending)) return SongFormat::musicxml;
  if (ends_with_ignoring_case(path, ".ly")) return SongFormat::lilypond;
  return SongFormat::wav;
}

// Each extension returned is also a word that format_named accepts, and with a dot before it leads
// format_of_file back to the same format.
std::string_view file_extension(SongFormat format) {
  switch (format) {
    case SongFormat::midi:
      return "mid";
    case SongFormat::karaoke:
      return "kar";
    case SongFormat::musicxml:
      return "musicxml";
    case SongFormat::lilypond:
      return "ly";
    case SongFormat::wav:
      break;
  }
  return "wav";
}

std::string_view format_names() {
  return "wav, mid, kar, musicxml or ly";
}

}  // namespace velloran::cli::notation
