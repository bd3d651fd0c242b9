#include "cli/wav_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

// The loops that convert samples are built twice where the compiler can: for processors with
// AVX2 (eight samples at a time), chosen when the program starts, and for any x86-64. Not under
// ThreadSanitizer, whose runtime is not ready yet when the choice is made.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELLORAN_THREAD_SANITIZER
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELLORAN_THREAD_SANITIZER
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELLORAN_THREAD_SANITIZER)
#define VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_LOOP
#endif

namespace velloran::cli {

namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM: 00000001-0000-0010-8000-00aa00389b71, as stored.
constexpr std::uint8_t subtype_pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr std::uint32_t speaker_front_center = 0x4;
constexpr std::uint32_t riff_limit = 0xFFFFFFFF;
constexpr std::uint32_t seed = 0x5EED0D17u;
constexpr std::size_t dither_run = 256;
constexpr std::size_t dither_lanes = 8;

struct Bytes {
  std::vector<std::uint8_t>& out;
  void u16(std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void u64(std::uint64_t value) {
    u32(static_cast<std::uint32_t>(value));
    u32(static_cast<std::uint32_t>(value >> 32));
  }
  void tag(const char (&name)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
  }
};

std::uint32_t fmt_size(SampleFormat format) {
  switch (format) {
    case SampleFormat::pcm16:
      return 16;
    case SampleFormat::float32:
      return 18;  // with cbSize 0
    case SampleFormat::pcm24:
      return 40;  // WAVEFORMATEXTENSIBLE
  }
  return 16;
}

bool has_fact(SampleFormat format) {
  return format != SampleFormat::pcm16;
}

std::uint64_t data_bytes(SampleFormat format, std::uint64_t frames) {
  return frames * bytes_per_sample(format);
}

// The chunks after "WAVE" other than ds64, and the data chunk's own header.
std::uint64_t chunks_before_data(SampleFormat format) {
  return 8 + fmt_size(format) + (has_fact(format) ? 12 : 0) + 8;
}

// Round half to even, as lrint does in the default mode: for |value| < 2^31, and for a float
// |value| < 2^22.
inline std::int32_t nearest(double value) {
  const double shifted = value + 6755399441055744.0;  // 1.5 * 2^52
  return static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(shifted));
}
inline std::int32_t nearest(float value) {
  const float shifted = value + 12582912.0f;  // 1.5 * 2^23
  return std::bit_cast<std::int32_t>(shifted) - 0x4B400000;
}

// Samples to 16-bit values, with the dither where the sound is not digital silence. The choices
// are made on the bits, so that no comparison of floats stands in the way of doing several
// samples at once.
VECTOR_LOOP void quantise16(const float* __restrict in, const float* __restrict dither,
                            std::int16_t* __restrict out) {
  for (std::size_t i = 0; i < dither_run; ++i) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(in[i]);
    const std::uint32_t size = bits & 0x7FFFFFFFu;
    bits = size > 0x3F800000u ? (bits & 0x80000000u) | 0x3F800000u : bits;  // within +-1
    const std::uint32_t silent = size == 0 ? 0u : 0xFFFFFFFFu;
    const std::uint32_t noise = std::bit_cast<std::uint32_t>(dither[i]) & silent;
    const float v = std::bit_cast<float>(bits) * 32767.0f + std::bit_cast<float>(noise);
    const std::int32_t q = nearest(v);
    out[i] = static_cast<std::int16_t>(q < -32768 ? -32768 : q > 32767 ? 32767 : q);
  }
}

// Eight xorshift32 generators side by side, sample n taking the next value of generator n mod 8:
// the two halves of a value are two uniform values, whose sum is triangular on (-1, 1). Side by
// side, with shifts and exclusive ors only, they make eight values at once.
VECTOR_LOOP void fill_dither(std::uint32_t* __restrict lanes, float* __restrict out) {
  for (std::size_t i = 0; i < dither_run; i += dither_lanes) {
    for (std::size_t k = 0; k < dither_lanes; ++k) {
      std::uint32_t x = lanes[k];
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      lanes[k] = x;
      const auto sum = static_cast<std::int32_t>(x & 0xFFFFu) + static_cast<std::int32_t>(x >> 16);
      out[i + k] = static_cast<float>(sum - 65535) * (1.0f / 65536.0f);
    }
  }
}

}  // namespace

std::uint32_t bytes_per_sample(SampleFormat format) {
  switch (format) {
    case SampleFormat::pcm16:
      return 2;
    case SampleFormat::pcm24:
      return 3;
    case SampleFormat::float32:
      return 4;
  }
  return 2;
}

bool needs_rf64(SampleFormat format, std::uint64_t frames) {
  const std::uint64_t data = data_bytes(format, frames);
  const std::uint64_t riff = 4 + chunks_before_data(format) + data + (data & 1);
  return data > riff_limit || riff > riff_limit;
}

std::vector<std::uint8_t> wav_header(SampleFormat format, std::uint32_t rate,
                                     std::uint64_t frames) {
  const std::uint64_t data = data_bytes(format, frames);
  const bool rf64 = needs_rf64(format, frames);
  const std::uint64_t riff =
      4 + (rf64 ? 8 + 28 : 0) + chunks_before_data(format) + data + (data & 1);
  const std::uint32_t sample_bytes = bytes_per_sample(format);
  std::vector<std::uint8_t> header;
  header.reserve(96);
  Bytes b{header};
  b.tag(rf64 ? "RF64" : "RIFF");
  b.u32(rf64 ? riff_limit : static_cast<std::uint32_t>(riff));
  b.tag("WAVE");
  if (rf64) {
    b.tag("ds64");
    b.u32(28);
    b.u64(riff);
    b.u64(data);
    b.u64(frames);
    b.u32(0);  // no table of other large chunks
  }
  b.tag("fmt ");
  b.u32(fmt_size(format));
  b.u16(format == SampleFormat::pcm16     ? format_pcm
        : format == SampleFormat::float32 ? format_float
                                          : format_extensible);
  b.u16(1);  // mono
  b.u32(rate);
  b.u32(rate * sample_bytes);
  b.u16(static_cast<std::uint16_t>(sample_bytes));
  b.u16(static_cast<std::uint16_t>(sample_bytes * 8));
  if (format == SampleFormat::float32) b.u16(0);
  if (format == SampleFormat::pcm24) {
    b.u16(22);
    b.u16(24);  // valid bits
    b.u32(speaker_front_center);
    for (std::uint8_t byte : subtype_pcm) header.push_back(byte);
  }
  if (has_fact(format)) {
    b.tag("fact");
    b.u32(4);
    b.u32(rf64 || frames > riff_limit ? riff_limit : static_cast<std::uint32_t>(frames));
  }
  b.tag("data");
  b.u32(rf64 ? riff_limit : static_cast<std::uint32_t>(data));
  return header;
}

std::vector<std::uint8_t> wav_trailer(SampleFormat format, std::uint64_t frames) {
  return std::vector<std::uint8_t>(data_bytes(format, frames) & 1, 0);
}

SampleEncoder::SampleEncoder(SampleFormat format, Dither dither)
    : format_(format), dither_(dither == Dither::tpdf) {
  // Distinct non-zero starts, each stirred a little so that the lanes do not move in step.
  std::uint32_t x = seed;
  for (std::uint32_t& lane : lanes_) {
    for (int i = 0; i < 8; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
    }
    lane = x;
  }
}

void SampleEncoder::make_dither(float* out) {
  fill_dither(lanes_.data(), out);
}

void SampleEncoder::encode(std::span<const float> samples, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  out.resize(start + samples.size() * bytes_per_sample(format_));
  std::uint8_t* at = out.data() + start;
  if (format_ == SampleFormat::float32) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, samples.data(), samples.size() * 4);
      return;
    }
    for (float s : samples) {
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(s);
      for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<std::uint8_t>(bits >> shift);
    }
    return;
  }
  // In runs of a length the compiler knows (the last one padded with silence): the dither, then
  // the arithmetic, each several samples at a time.
  float dither[dither_run];
  float padded[dither_run];
  for (std::size_t from = 0; from < samples.size(); from += dither_run) {
    const std::size_t count = std::min(dither_run, samples.size() - from);
    const float* in = samples.data() + from;
    if (count < dither_run) {
      std::fill(std::copy(in, in + count, padded), padded + dither_run, 0.0f);
      in = padded;
    }
    if (dither_) {
      make_dither(dither);
    } else {
      std::fill(dither, dither + dither_run, 0.0f);
    }
    if (format_ == SampleFormat::pcm16) {
      std::int16_t values[dither_run];
      quantise16(in, dither, values);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, values, count * 2);
        at += count * 2;
      } else {
        for (std::size_t i = 0; i < count; ++i) {
          *at++ = static_cast<std::uint8_t>(values[i]);
          *at++ = static_cast<std::uint8_t>(static_cast<std::uint16_t>(values[i]) >> 8);
        }
      }
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        const float s = in[i];
        double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 8388607.0;
        v += s != 0.0f ? dither[i] : 0.0f;
        v = std::clamp(v, -8388608.0, 8388607.0);
        const auto value = static_cast<std::uint32_t>(nearest(v));
        *at++ = static_cast<std::uint8_t>(value);
        *at++ = static_cast<std::uint8_t>(value >> 8);
        *at++ = static_cast<std::uint8_t>(value >> 16);
      }
    }
  }
}

std::vector<std::uint8_t> wav_file_bytes(std::span<const float> samples, std::uint32_t rate,
                                         SampleFormat format, SampleEncoder::Dither dither) {
  std::vector<std::uint8_t> bytes = wav_header(format, rate, samples.size());
  SampleEncoder encoder(format, dither);
  encoder.encode(samples, bytes);
  const std::vector<std::uint8_t> trailer = wav_trailer(format, samples.size());
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  return bytes;
}

}  // namespace velloran::cli
