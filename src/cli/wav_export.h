#pragma once
// Melodies into WAV files, offline: the same renderer as the sound card, sample for sample,
// streamed block by block into the output, so that memory does not grow with the length.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "cli/output_file.h"
#include "cli/wav_format.h"
#include "platform/problem.h"

namespace velloran::cli {

struct WavSettings {
  std::uint32_t rate = 48000;
  SampleFormat format = SampleFormat::pcm16;
};

// Frames in the file of a melody of `ticks` player ticks: up to the player's last tick, then a
// quarter of a second in which the last edge rings out and the high-pass settles.
std::uint64_t melody_frames(std::uint64_t ticks, std::uint32_t rate);

// Renders `phrases` (well formed, played one after another from the start settings, `ticks` long
// in all) into `out` as a WAV file; the caller commits it. `progress`, if given, hears the fraction
// done from time to time.
Result<void> export_melody(std::span<const std::string_view> phrases, std::uint64_t ticks,
                           const WavSettings& settings, OutputFile& out,
                           const std::function<void(double)>& progress = {});

}  // namespace velloran::cli
