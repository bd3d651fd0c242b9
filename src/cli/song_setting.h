#pragma once
// How a song's words are set to its tune, for the command line: the syllables under the notes
// they are sung to, and the same as JSON for scripts.

#include <cstddef>
#include <string>

#include "app/catalogue/song_catalogue.h"

namespace velloran::cli {

// Stanza by stanza and phrase by phrase, a row of notes (as the music string writes them, with
// barlines) over a row of the syllables sung to them, wrapped at `width` columns. Empty for a
// song whose words are not yet set.
std::string song_setting_text(const app::SongRecord& song, std::size_t width);
// The value of the JSON member "sung": for each stanza, for each phrase, the syllables one per
// note ("Free-" when the word goes on, "_" for a hold); [] for a song whose words are not set.
std::string song_setting_json(const app::SongRecord& song);
// The columns of the terminal that standard output goes to, or 80.
std::size_t output_width();

}  // namespace velloran::cli
