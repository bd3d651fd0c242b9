#pragma once
// The songs as text for the command line: the table of all songs, one song's words and tune as
// plain text or as JSON, and how long a melody lasts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/score.h"
#include "music/music_string.h"

namespace velloran::cli {

// Player ticks the phrases take when played one after another from `state`, which is changed as
// playing changes it. Stops at the first malformed phrase.
std::uint64_t melody_ticks(std::span<const std::string_view> phrases, music::MusicState& state);
// Whole seconds (rounded) of so many player ticks, as m:ss.
std::string minutes_and_seconds(std::uint64_t ticks);
// The same for a time measured in seconds.
std::string minutes_and_seconds_of(double seconds);

// Code page 437 text as UTF-8 (control codes as they are).
std::string utf8_of(std::string_view text);

// The lyric lines in the groups the song's screen shows them in: a row left empty between two
// lines of words starts a new group.
std::vector<std::vector<std::string_view>> stanzas_of(const app::SongRecord& song);

// Every song: number, title, reference and length, in aligned columns under a heading line.
std::string song_table();
// The same as a JSON array of objects with number, menu_title, title, reference, length (m:ss)
// and seconds.
std::string songs_json();
// Title, reference, words (a blank line between stanzas), then the phrases of the tune.
std::string song_text(const app::SongRecord& song);
// The same with the tune moved into another key.
std::string song_text(const app::SongRecord& song, const notation::Transposition& moved);
// One JSON object with number, menu_title, title, reference, lyrics (the lines), stanzas (the
// lines in their groups), key, melody, sung and chords (song_chords_json).
std::string song_json(const app::SongRecord& song);
// The same moved into another key: key, melody and chords moved.
std::string song_json(const app::SongRecord& song, const notation::Transposition& moved);
// A JSON string literal.
std::string json_string(std::string_view text);

// The file name an export of the whole collection gives a song, e.g. "05-freedom.wav".
std::string song_file_name(const app::SongRecord& song);

}  // namespace velloran::cli
