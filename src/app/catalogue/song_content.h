#pragma once
// The words and the tune of each song, one file each under songs/, so that a song can be edited
// in one place without reading code.

#include <array>
#include <span>
#include <string_view>

namespace velloran::app::catalogue {

enum class Metre { four_four, three_four, six_eight };

struct SongContent {
  std::span<const std::string_view> lyrics;
  std::span<const std::string_view> melody;  // phrases, each a music string
  std::string_view key;                      // "G major", "E minor", ...
  Metre metre;
};

// The list of the songs, in menu order: a song is added here and in its own file.
extern const SongContent song_01, song_02, song_03, song_04, song_05, song_06, song_07, song_08,
    song_09, song_10, song_11, song_12, song_13, song_14, song_15, song_16, song_17, song_18,
    song_19, song_20, song_21, song_22, song_23, song_24, song_25, song_26, song_27;
// Entry k - 1 is song k. Addresses only, so the table is constant although the songs are
// defined in their own files.
inline constexpr std::array<const SongContent*, 27> song_contents = {
    &song_01, &song_02, &song_03, &song_04, &song_05, &song_06, &song_07, &song_08, &song_09,
    &song_10, &song_11, &song_12, &song_13, &song_14, &song_15, &song_16, &song_17, &song_18,
    &song_19, &song_20, &song_21, &song_22, &song_23, &song_24, &song_25, &song_26, &song_27,
};

}  // namespace velloran::app::catalogue
