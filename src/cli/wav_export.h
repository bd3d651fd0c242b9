#pragma once
// Melodies into WAV files, offline: the same renderer as the sound card, sample for sample,
// written so that a failure never leaves a partial file behind.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::cli {

// The samples of `phrases` played one after another through the music player from the start
// settings, until the sound has died away. The phrases must be well formed.
std::vector<float> render_melody(std::span<const std::string_view> phrases, std::uint32_t rate);

// Writes `bytes` to a new file beside `path` and renames it over `path`. Returns "" or, on
// failure (nothing left behind), what went wrong.
std::string write_file_replacing(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace velloran::cli
