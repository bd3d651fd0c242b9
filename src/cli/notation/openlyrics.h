#pragma once
// Songs as OpenLyrics 0.9, the XML song format of projection programs: the properties (title,
// reference, key, tempo, metre, the order of the verses), then each verse and refrain once, its
// lines with the chords among the words as <chord root=... structure=... bass=.../>.

#include <optional>
#include <span>
#include <string>

#include "app/catalogue/passages.h"
#include "cli/notation/score.h"

namespace velloran::cli::notation {

// The namespace of OpenLyrics songs.
inline constexpr std::string_view openlyrics_namespace =
    "http://openlyrics.info/namespace/2009/song";

// The song `score` with its words as `lead_sheet` lays them out (a refrain sung again is written
// once, and named again in the verse order). `passage` is a comment of the song.
std::string openlyrics_song(const Score& score, std::span<const std::string> lyric_lines,
                            const std::optional<app::catalogue::SongPassage>& passage,
                            const std::string& generator);

}  // namespace velloran::cli::notation
