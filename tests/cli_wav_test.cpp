// The WAV format of the exports, in memory: the header of each sample format (RF64 past the 4 GiB
// limit, without writing 4 GiB), the samples with and without dither, and the quoting of words
// in messages.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cli/quoting.h"
#include "cli/wav_format.h"

namespace velloran::testing {
namespace {

using cli::SampleEncoder;
using cli::SampleFormat;

// WAV fields have their low byte first. There is no bounds check in these readers, so a test makes
// sure of the size before it reads.
std::uint16_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// The top byte is widened to unsigned first, because shifted by 24 as an int it could run into the
// sign bit. The bytes 00 38 9b 71 give 0x719b3800.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
// The low half comes first. The high half is widened before the shift, as shifting a 32-bit value
// by 32 is undefined.
std::uint64_t u64_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return u32_at(b, at) | std::uint64_t{u32_at(b, at + 4)} << 32;
}
std::string tag_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The chunks of a header in order: tag, size, and where the chunk's content starts.
struct Chunk {
  std::string tag;
  std::uint32_t size;
  std::size_t at;
};
// Walks from chunk to chunk by their sizes. It works on a bare header as well as on a whole file,
// since it never reads the content of "data".
std::vector<Chunk> chunks_of(const std::vector<std::uint8_t>& header) {
  std::vector<Chunk> chunks;
  // Skips the opening tag, the 32-bit size and "WAVE", four bytes each.
  std::size_t at = 12;
  while (at + 8 <= header.size()) {
    chunks.push_back({tag_at(header, at), u32_at(header, at + 4), at + 8});
    // What follows is sound, not chunks, and in an RF64 header the size of "data" is 0xFFFFFFFF,
    // which is no distance to step by.
    if (chunks.back().tag == "data") break;
    // No pad byte is stepped over: the chunks that come before "data" here have even sizes, such
    // as 18, 40, 4 and 28.
    at += 8 + chunks.back().size;
  }
  return chunks;
}

TEST(WavFile, HoldsAMonoHeaderAndTheSamples) {
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f, 0.25f};
  const auto bytes =
      cli::wav_file_bytes(samples, 48000, SampleFormat::pcm16, SampleEncoder::Dither::none);
  // 44 is 12 bytes of opening, 8 + 16 for "fmt " and 8 for the head of "data". With 8 samples of 2
  // bytes the file has 60 bytes, and the size field at 4 says 52.
  ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
  EXPECT_EQ(tag_at(bytes, 0), "RIFF");
  EXPECT_EQ(u32_at(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16_at(bytes, 20), 1);  // PCM
  EXPECT_EQ(u16_at(bytes, 22), 1);  // mono
  EXPECT_EQ(u32_at(bytes, 24), 48000u);
  EXPECT_EQ(u32_at(bytes, 28), 96000u);
  EXPECT_EQ(u16_at(bytes, 34), 16);
  EXPECT_EQ(tag_at(bytes, 36), "data");
  EXPECT_EQ(u32_at(bytes, 40), 2 * samples.size());
  std::vector<std::int16_t> pcm;
  for (std::size_t at = 44; at < bytes.size(); at += 2)
    pcm.push_back(static_cast<std::int16_t>(u16_at(bytes, at)));
  // Full scale is 32767 on both sides, so -1.0 gives -32767 and anything beyond 1.0 is clamped
  // there. 0.5 gives 16383.5, which rounds to the even 16384, and 0.25 gives 8191.75, so 8192.
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 8192}));

  const auto floats = cli::wav_file_bytes(samples, 44100, SampleFormat::float32);
  EXPECT_EQ(u16_at(floats, 20), 3);  // IEEE float
  float second;
  // Counted back from the end, so the length of the float header does not matter: the 8 samples
  // are the last 32 bytes, and 4 more lead to the second. memcpy, because the bytes need not be
  // aligned for a float.
  std::memcpy(&second, floats.data() + floats.size() - 4 * samples.size() + 4, 4);
  EXPECT_EQ(second, 0.5f);
}

TEST(WavFile, EachFormatHasTheChunksItsStandardAsksFor) {
  const struct {
    SampleFormat format;
    std::uint16_t tag;
    std::uint16_t bits;
    std::vector<std::string> chunks;
  } cases[] = {
      {SampleFormat::pcm16, 1, 16, {"fmt ", "data"}},
      {SampleFormat::pcm24, 0xFFFE, 24, {"fmt ", "fact", "data"}},
      {SampleFormat::float32, 3, 32, {"fmt ", "fact", "data"}},
  };
  // In 24 bits these are 3003 bytes. The chunk's size field says 3003, but the file holds 3004,
  // and the RIFF size counts the pad byte.
  const std::vector<float> samples(1001, 0.125f);  // odd: 24-bit data needs a pad byte
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::vector<std::uint8_t> file = cli::wav_file_bytes(samples, 44100, c.format);
    const std::vector<Chunk> chunks = chunks_of(file);
    std::vector<std::string> tags;
    for (const Chunk& chunk : chunks) tags.push_back(chunk.tag);
    ASSERT_EQ(tags, c.chunks);
    const Chunk& fmt = chunks.front();
    EXPECT_EQ(u16_at(file, fmt.at), c.tag);
    EXPECT_EQ(u16_at(file, fmt.at + 2), 1);
    EXPECT_EQ(u32_at(file, fmt.at + 4), 44100u);
    // Bytes per second: 24 bits give 44100 * 24 / 8 = 132300.
    EXPECT_EQ(u32_at(file, fmt.at + 8), 44100u * c.bits / 8);
    EXPECT_EQ(u16_at(file, fmt.at + 12), c.bits / 8);
    EXPECT_EQ(u16_at(file, fmt.at + 14), c.bits);
    if (c.format == SampleFormat::float32) {
      EXPECT_EQ(fmt.size, 18u);
      EXPECT_EQ(u16_at(file, fmt.at + 16), 0);  // no extension
    }
    if (c.format == SampleFormat::pcm24) {
      EXPECT_EQ(fmt.size, 40u);
      EXPECT_EQ(u16_at(file, fmt.at + 16), 22);
      EXPECT_EQ(u16_at(file, fmt.at + 18), 24);  // valid bits
      EXPECT_EQ(u32_at(file, fmt.at + 20), 4u);  // front centre
      EXPECT_EQ(u32_at(file, fmt.at + 24), 1u);  // the PCM subformat
      EXPECT_EQ(u32_at(file, fmt.at + 36), 0x719b3800u);
    }
    if (tags[1] == "fact") {
      EXPECT_EQ(u32_at(file, chunks[1].at), samples.size());
    }
    const Chunk& data = chunks.back();
    EXPECT_EQ(data.size, samples.size() * c.bits / 8);
    EXPECT_EQ(file.size(), data.at + data.size + (data.size & 1));
    EXPECT_EQ(u32_at(file, 4), file.size() - 8);
    // The header made on its own ends exactly where the samples of the whole file begin.
    EXPECT_EQ(cli::wav_header(c.format, 44100, samples.size()).size(), data.at);
  }
}

TEST(WavFile, PastFourGibibytesTheHeaderIsRf64WithItsSizesInDs64) {
  // The largest plain 16-bit file has 2147483629 frames: 4294967258 bytes of data and 36 more make
  // 4294967294. One frame more makes 4294967296, which 32 bits cannot hold. The float case takes
  // off 50 bytes instead of 36, for its longer "fmt " and its "fact".
  const struct {
    SampleFormat format;
    std::uint64_t frames;
    bool rf64;
  } cases[] = {
      // 16-bit: the RIFF size (36 + data) reaches 2^32 - 1 first.
      {SampleFormat::pcm16, (0xFFFFFFFFull - 36) / 2, false},
      {SampleFormat::pcm16, (0xFFFFFFFFull - 36) / 2 + 1, true},
      {SampleFormat::pcm24, 1431655700, false},
      {SampleFormat::pcm24, 1431655766, true},
      {SampleFormat::float32, (0xFFFFFFFFull - 4 - 26 - 12 - 8) / 4, false},
      {SampleFormat::float32, 0xFFFFFFFFull / 4 + 1, true},
      // Days of sound: far past 4 GiB, still exact.
      {SampleFormat::pcm16, 192000ull * 86400 * 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::vector<std::uint8_t> header = cli::wav_header(c.format, 48000, c.frames);
    const std::uint64_t data = c.frames * cli::bytes_per_sample(c.format);
    // The sizes are worked out in 64 bits from the header's length, the data and the pad byte, so
    // nothing of the sound has to be made.
    const std::uint64_t file_size = header.size() + data + (data & 1);
    EXPECT_EQ(cli::needs_rf64(c.format, c.frames), c.rf64);
    const std::vector<Chunk> chunks = chunks_of(header);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.back().tag, "data");
    EXPECT_EQ(chunks.back().at, header.size());
    if (!c.rf64) {
      EXPECT_EQ(tag_at(header, 0), "RIFF");
      EXPECT_EQ(u32_at(header, 4), file_size - 8);
      EXPECT_EQ(chunks.back().size, data);
      continue;
    }
    EXPECT_EQ(tag_at(header, 0), "RF64");
    EXPECT_EQ(u32_at(header, 4), 0xFFFFFFFFu);
    EXPECT_EQ(tag_at(header, 8), "WAVE");
    // ds64 comes first, with the true sizes; the 32-bit fields say "see ds64".
    ASSERT_EQ(chunks.front().tag, "ds64");
    // Three 64-bit values, for the file size, the data size and the frames, and a 32-bit count of
    // table entries, which is 0.
    EXPECT_EQ(chunks.front().size, 28u);
    EXPECT_EQ(u64_at(header, chunks.front().at), file_size - 8);
    EXPECT_EQ(u64_at(header, chunks.front().at + 8), data);
    EXPECT_EQ(u64_at(header, chunks.front().at + 16), c.frames);
    EXPECT_EQ(u32_at(header, chunks.front().at + 24), 0u);
    EXPECT_EQ(chunks.back().size, 0xFFFFFFFFu);
    // 16-bit headers have no "fact", so it is looked for instead of required. Its 32-bit count is
    // given up like the sizes, and the true one is the third value of ds64.
    for (const Chunk& chunk : chunks)
      if (chunk.tag == "fact") {
        EXPECT_EQ(u32_at(header, chunk.at), 0xFFFFFFFFu);
      }
  }
}

TEST(WavFile, IntegerSamplesAreDitheredWithinOneStepReproduciblyAndSilenceStaysZero) {
  std::vector<float> samples;
  // A quarter of full scale, so dither never meets the clamp. The 1000 zeros after it are the
  // silence.
  for (int i = 0; i < 48000; ++i) samples.push_back(0.25f * std::sin(i * 0.01f));
  samples.insert(samples.end(), 1000, 0.0f);
  for (SampleFormat format : {SampleFormat::pcm16, SampleFormat::pcm24}) {
    const bool wide = format == SampleFormat::pcm24;
    const double full = wide ? 8388607.0 : 32767.0;
    const std::size_t width = wide ? 3 : 2;
    std::vector<std::uint8_t> plain, dithered, again;
    SampleEncoder(format, SampleEncoder::Dither::none).encode(samples, plain);
    SampleEncoder(format).encode(samples, dithered);
    SampleEncoder(format).encode(samples, again);
    EXPECT_EQ(dithered, again);  // the same seed for every file
    // Reads sample i and extends its sign by moving it to the top of 32 bits and back. In 24 bits
    // ff ff ff becomes 0xffffff00 and then -1. The left shift is done unsigned.
    auto value = [&](const std::vector<std::uint8_t>& b, std::size_t i) {
      std::int32_t v = b[i * width] | b[i * width + 1] << 8;
      if (wide) v |= b[i * width + 2] << 16;
      const int shift = 32 - 8 * static_cast<int>(width);
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << shift) >> shift;
    };
    std::size_t changed = 0;
    double sum = 0, sum_square = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // As the samples always were rounded: the product in the precision of the format.
      const double exact = wide ? samples[i] * full : double{samples[i] * 32767.0f};
      EXPECT_EQ(value(plain, i), std::lrint(exact)) << i;
      const double error = value(dithered, i) - exact;
      // Dither moves a sample by less than one step and rounding by at most half a step more.
      ASSERT_LT(std::fabs(error), 1.5) << i;
      if (value(dithered, i) != value(plain, i)) ++changed;
      sum += error;
      sum_square += error * error;
      // Exact zeros get no dither, so digital silence stays silent. This also covers the tone's
      // first sample, sin(0).
      if (samples[i] == 0.0f) {
        EXPECT_EQ(value(dithered, i), 0);
      }
    }
    // TPDF of +-1 step: unbiased, and its power (1/6) adds to that of rounding (1/12).
    EXPECT_GT(changed, samples.size() / 5);
    // Divided by 48000 and not by samples.size(), because the silent tail has no error and would
    // only thin out the averages.
    EXPECT_NEAR(sum / 48000, 0.0, 0.02);
    EXPECT_NEAR(sum_square / 48000, 0.25, 0.03);
  }
  // Floats are the samples themselves.
  std::vector<std::uint8_t> floats;
  SampleEncoder(SampleFormat::float32).encode(samples, floats);
  ASSERT_EQ(floats.size(), 4 * samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(std::bit_cast<float>(u32_at(floats, 4 * i)), samples[i]);
}

TEST(Quoting, ControlBytesBecomeEscapesAndTheRestStays) {
  // The length 8 keeps the zero byte inside the string. The two forms of C1, as UTF-8 and as a
  // lone byte, are shown alike as \x9b, while U+00A0, the first character after C1, stays.
  // Sequences that are not valid UTF-8 are escaped byte by byte.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain.wav", "'plain.wav'"},
      {"", "''"},
      {"with space", "'with space'"},
      {"\x1b[2J\x1b]0;pwned\a", "'\\033[2J\\033]0;pwned\\a'"},
      {"tab\there\nnew\rline", "'tab\\there\\nnew\\rline'"},
      {std::string("nul\0byte", 8), "'nul\\000byte'"},
      {"del\x7f", "'del\\177'"},
      {"\xc2\x9b"
       "31m",
       "'\\x9b31m'"},                        // C1 CSI in UTF-8
      {"\xc2\x80\xc2\x9f", "'\\x80\\x9f'"},  // the ends of C1
      {"\x9b"
       "31m",
       "'\\x9b31m'"},  // a lone byte that is not UTF-8
      {"\xc2\xa0 caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5",
       "'\xc2\xa0 caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5'"},
      {"\xc0\xaf", "'\\xc0\\xaf'"},           // overlong
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},  // a surrogate
      {"cut \xe2\x99", "'cut \\xe2\\x99'"},   // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(cli::quoted(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace velloran::testing
