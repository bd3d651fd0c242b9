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

// A file being written beside its target, to be renamed over it once complete.
struct ReplacingFile {
  std::string path;       // the target
  std::string temporary;  // hidden, in the same folder
  int descriptor = -1;
};

// Makes the temporary file, so that a path that cannot be written shows before any work is done.
// Returns "" or what went wrong.
std::string begin_replacing(const std::string& path, ReplacingFile& file);
// Writes `bytes` and renames the file over its target; on failure (returned as for
// begin_replacing) the temporary file is removed and the target left as it was.
std::string finish_replacing(ReplacingFile& file, std::span<const std::uint8_t> bytes);

}  // namespace velloran::cli
