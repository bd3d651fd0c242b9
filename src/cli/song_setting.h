#pragma once
// How a song's words are set to its tune, for the command line: the syllables under the notes
// they are sung to, and the same as JSON for scripts.

#include <cstddef>
#include <string>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/score.h"

namespace velloran::cli {

// Stanza by stanza and phrase by phrase, a row of notes (as the music string writes them, with
// barlines) over a row of the syllables sung to them, wrapped at `width` columns; in a song with
// chords, a row of them over the notes, each over the note it begins on. Empty for a song whose
// words are not yet set.
std::string song_setting_text(const app::SongRecord& song, std::size_t width);
// The same moved into another key: the notes and chords moved together.
std::string song_setting_text(const app::SongRecord& song, std::size_t width,
                              const notation::Transposition& moved);
// The value of the JSON member "chords": for each stanza, for each phrase, its chords as objects
// {"chord": "G7", "onset": 16}, the onset in 64ths of a whole note from the phrase's start; []
// for a song not yet harmonised.
std::string song_chords_json(const app::SongRecord& song, const notation::Transposition& moved);
// The value of the JSON member "sung": for each stanza, for each phrase, the syllables one per
// note ("Free-" when the word goes on, "_" for a hold); [] for a song whose words are not set.
std::string song_setting_json(const app::SongRecord& song);
// The columns of the terminal that standard output goes to, or 80.
std::size_t output_width();

}  // namespace velloran::cli
