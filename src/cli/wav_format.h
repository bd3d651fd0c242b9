#pragma once
// The WAV format for mono sound: the header (RIFF, or RF64 once the data would pass the 4 GiB
// limit of RIFF's sizes) and the samples in 16-bit or 24-bit PCM, TPDF-dithered, or as 32-bit
// floats. The sizes are known before the first sample, so a file streams into a pipe as well.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velloran::cli {

enum class SampleFormat { pcm16, pcm24, float32 };

std::uint32_t bytes_per_sample(SampleFormat format);

// Whether the data of `frames` frames needs the RF64 form.
bool needs_rf64(SampleFormat format, std::uint64_t frames);

// Everything before the samples of a file of `frames` frames at `rate`. 16-bit PCM has the plain
// 44-byte header; 24-bit PCM is WAVE_FORMAT_EXTENSIBLE and floats are format 3, both with the
// fact chunk that formats other than plain PCM carry.
std::vector<std::uint8_t> wav_header(SampleFormat format, std::uint32_t rate, std::uint64_t frames);
// What follows the samples: the pad byte of a data chunk of odd length, or nothing.
std::vector<std::uint8_t> wav_trailer(SampleFormat format, std::uint64_t frames);

// Samples of full scale 1 into the bytes of the format. The integer formats add TPDF dither of
// +-1 LSB from a generator that starts from the same seed for every encoder, so that the same
// sound always gives the same file; digital silence (exact zeros) stays zero.
class SampleEncoder {
 public:
  enum class Dither { tpdf, none };
  explicit SampleEncoder(SampleFormat format, Dither dither = Dither::tpdf);
  // Appends the bytes of `samples` to `out`.
  void encode(std::span<const float> samples, std::vector<std::uint8_t>& out);

 private:
  // The dither of the next 256 samples, in steps (a shorter last run of a file uses the first
  // values and leaves the rest unused).
  void make_dither(float* out);

  SampleFormat format_;
  bool dither_;
  std::array<std::uint32_t, 8> lanes_{};
};

// A whole file in memory.
std::vector<std::uint8_t> wav_file_bytes(
    std::span<const float> samples, std::uint32_t rate, SampleFormat format,
    SampleEncoder::Dither dither = SampleEncoder::Dither::tpdf);

}  // namespace velloran::cli
