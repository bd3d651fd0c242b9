#pragma once
// The songbook's file formats for the command line: which format a file name or a --format word
// asks for, a song's file in each, and the printed book of chosen songs.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/score.h"
#include "platform/problem.h"

namespace velloran::cli::notation {

enum class SongFormat { wav, midi, karaoke, musicxml, lilypond, chordpro, openlyrics };

// One format a song is written in: the one table that the command line, its help, its messages
// and the manual's list follow.
struct FormatEntry {
  SongFormat format;
  std::array<std::string_view, 2> names;       // for --format; the first is its name
  std::array<std::string_view, 3> extensions;  // of file names; the first for --all
  std::string_view what;                       // for the help
};
std::span<const FormatEntry> song_formats();
const FormatEntry& format_entry(SongFormat format);

// "wav", "mid" (or "midi"), "kar", "musicxml", "ly" (or "lilypond"), "cho" (or "chordpro"),
// "openlyrics".
std::optional<SongFormat> format_named(std::string_view name);
// By the file name's ending, in any case: WAV for a name without one (a pipe, "-", "song");
// nothing for an ending that names no format written here (".mp3"). An ending two formats share
// (".xml") names the first of them in the table; only --format asks for the other.
std::optional<SongFormat> format_of_file(std::string_view path);
// What follows the last dot of the file's own name: "" for none.
std::string_view extension_of(std::string_view path);
// The ending an export of the whole collection gives the files: "wav", "mid", "kar", "musicxml",
// "ly", "cho", "xml".
std::string_view file_extension(SongFormat format);
// The formats' names for messages: "wav, mid, kar, musicxml or ly".
std::string format_names();
// The endings read as formats: ".wav, .mid, .midi, ...".
std::string file_endings();

// What a leader asks of the files besides the format.
struct NotationChoices {
  KeyChoice key;               // the key to move the song into
  int capo = 0;                // chord shapes for a capo at this fret (songbook, ChordPro)
  bool accompaniment = false;  // MIDI: the chords, quietly, on a second channel
  bool diagrams = false;       // the songbook: guitar fret diagrams under the chord names
  bool speaker_pitch = false;  // MIDI: each key bent to the speaker's tone, not equal tuning
};

// The bytes of song `song` as a MIDI, MusicXML, LilyPond, ChordPro or OpenLyrics file (not WAV,
// which is rendered).
Result<std::vector<std::uint8_t>> notation_file(const app::SongRecord& song, SongFormat format,
                                                const NotationChoices& choices = {});

// The title of the printed book.
inline constexpr std::string_view songbook_title = "Velloran Songbook";

// The LilyPond source of the book of `numbers` (1 to 27, in the order given).
Result<std::string> songbook_source(std::span<const int> numbers,
                                    const NotationChoices& choices = {});
// The book as a PDF, engraved by LilyPond in one run.
Result<std::vector<std::uint8_t>> songbook_pdf(std::span<const int> numbers,
                                               const NotationChoices& choices = {});

}  // namespace velloran::cli::notation
