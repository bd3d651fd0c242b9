#pragma once
// The songbook's file formats for the command line: which format a file name or a --format word
// asks for, a song's file in each, and the printed book of chosen songs.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "platform/problem.h"

namespace velloran::cli::notation {

enum class SongFormat { wav, midi, karaoke, musicxml, lilypond };

// "wav", "mid" (or "midi"), "kar", "musicxml", "ly" (or "lilypond").
std::optional<SongFormat> format_named(std::string_view name);
// By the file name's ending: .mid/.midi, .kar, .musicxml/.xml, .ly; WAV for anything else.
SongFormat format_of_file(std::string_view path);
// The ending an export of the whole collection gives the files: "wav", "mid", "kar", "musicxml",
// "ly".
std::string_view file_extension(SongFormat format);
// The formats' names for messages: "wav, mid, kar, musicxml or ly".
std::string_view format_names();

// The bytes of song `song` as a MIDI, MusicXML or LilyPond file (not WAV, which is rendered).
Result<std::vector<std::uint8_t>> notation_file(const app::SongRecord& song, SongFormat format);

// The title of the printed book.
inline constexpr std::string_view songbook_title = "Velloran Songbook";

// The LilyPond source of the book of `numbers` (1 to 27, in the order given).
Result<std::string> songbook_source(std::span<const int> numbers);
// The book as a PDF, engraved by LilyPond in one run.
Result<std::vector<std::uint8_t>> songbook_pdf(std::span<const int> numbers);

}  // namespace velloran::cli::notation
