// Which of the songbook's formats a --format word or a file name asks for: apart from the
// writers, so that the command line's reader needs nothing else. The help, the messages and the
// manual's list of formats all follow `song_formats`.

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/notation/song_files.h"

namespace velloran::cli::notation {

namespace {

constexpr FormatEntry format_table[] = {
    {SongFormat::wav, {"wav"}, {"wav"}, "mono WAV, sample for sample as played"},
    {SongFormat::midi,
     {"mid", "midi"},
     {"mid", "midi"},
     "a Standard MIDI file, the words as lyric events"},
    {SongFormat::karaoke, {"kar"}, {"kar"}, "the same with the words as .kar text events"},
    {SongFormat::musicxml,
     {"musicxml"},
     {"musicxml", "xml"},
     "sheet music as MusicXML, the words under the notes"},
    {SongFormat::lilypond, {"ly", "lilypond"}, {"ly"}, "sheet music as LilyPond source"},
    {SongFormat::chordpro,
     {"cho", "chordpro"},
     {"cho", "chordpro", "chopro"},
     "the words with the chords inline, as ChordPro for chord-sheet apps"},
    // Its files end in .xml, which names MusicXML above: only --format openlyrics asks for it.
    {SongFormat::openlyrics,
     {"openlyrics"},
     {"xml"},
     "OpenLyrics 0.9 for projection software; a FILE without an ending gets .xml"},
};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::span<const FormatEntry> song_formats() {
  return format_table;
}

const FormatEntry& format_entry(SongFormat format) {
  for (const FormatEntry& entry : format_table)
    if (entry.format == format) return entry;
  return format_table[0];
}

std::optional<SongFormat> format_named(std::string_view name) {
  for (const FormatEntry& entry : format_table)
    for (std::string_view known : entry.names)
      if (!known.empty() && known == name) return entry.format;
  return std::nullopt;
}

std::string_view extension_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden file's name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

std::optional<SongFormat> format_of_file(std::string_view path) {
  const std::string_view extension = extension_of(path);
  if (extension.empty()) return SongFormat::wav;
  for (const FormatEntry& entry : format_table)
    for (std::string_view known : entry.extensions)
      if (!known.empty() && same_ignoring_case(known, extension)) return entry.format;
  return std::nullopt;
}

std::string_view file_extension(SongFormat format) {
  return format_entry(format).extensions[0];
}

std::string format_names() {
  std::string text;
  for (std::size_t i = 0; i < std::size(format_table); ++i) {
    if (i > 0) text += i + 1 == std::size(format_table) ? " or " : ", ";
    text += format_table[i].names[0];
  }
  return text;
}

std::string file_endings() {
  std::vector<std::string_view> seen;
  std::string text;
  for (const FormatEntry& entry : format_table)
    for (std::string_view known : entry.extensions) {
      if (known.empty() || std::find(seen.begin(), seen.end(), known) != seen.end()) continue;
      seen.push_back(known);
      text += (text.empty() ? "." : ", .") + std::string(known);
    }
  return text;
}

}  // namespace velloran::cli::notation
