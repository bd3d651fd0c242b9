#include "platform/audio/offline_speaker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace velloran::platform::audio {

namespace {

// The tail after the last tick: the last edge's ringing, then the high-pass settling.
constexpr float quiet_level = 1e-6f;

void put_u16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
  }
}

void put_tag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

OfflineSpeaker::OfflineSpeaker(RenderOptions options, std::size_t block_frames)
    : block_frames_(std::clamp<std::size_t>(block_frames, 1, max_block_frames)) {
  reset_engine(engine_, options);
}

void OfflineSpeaker::render_block_now(std::size_t frames) {
  if (masked_) throw std::logic_error("offline speaker: time passed while the tick was masked");
  while (frames > 0) {
    const std::size_t block = std::min(frames, max_block_frames);
    if (sink_) {
      block_.resize(block);
      render_block(engine_, block_.data(), block);
      sink_(block_);
    } else {
      const std::size_t start = samples_.size();
      samples_.resize(start + block);
      render_block(engine_, samples_.data() + start, block);
    }
    frames -= block;
  }
}

void OfflineSpeaker::render_frames(std::size_t frames) {
  while (frames > 0) {
    const std::size_t block = std::min(frames, block_frames_);
    render_block_now(block);
    frames -= block;
  }
}

void OfflineSpeaker::render_until_quiet(std::uint64_t limit_frames) {
  const std::uint64_t limit = engine_.frames_done + limit_frames;
  while (engine_.handler != nullptr && engine_.frames_done < limit) {
    render_block_now(block_frames_);
  }
  // Then blocks until the last edge has rung out and the high-pass has settled.
  bool quiet = false;
  auto keep_sink = std::move(sink_);
  sink_ = [&](std::span<const float> block) {
    quiet =
        std::all_of(block.begin(), block.end(), [](float s) { return std::fabs(s) < quiet_level; });
    if (keep_sink) {
      keep_sink(block);
    } else {
      samples_.insert(samples_.end(), block.begin(), block.end());
    }
  };
  while (!quiet && engine_.frames_done < limit) {
    render_block_now(offline_block_frames);  // long enough to tell silence from a slow wave
  }
  sink_ = std::move(keep_sink);
}

void OfflineSpeaker::start_fast_ticks(TickHandler handler) {
  audio::start_fast_ticks(engine_, handler);
}

void OfflineSpeaker::stop_fast_ticks() {
  audio::stop_fast_ticks(engine_);
}

void OfflineSpeaker::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  while (news.load() == seen) {
    if (engine_.handler == nullptr) {
      throw std::logic_error("offline speaker: a wait for news with no ticks running");
    }
    render_block_now(block_frames_);
  }
}

void OfflineSpeaker::speaker_on() {
  audio::speaker_on(engine_);
}

void OfflineSpeaker::set_tone_divisor(std::uint16_t divisor) {
  audio::set_tone_divisor(engine_, divisor);
}

void OfflineSpeaker::speaker_off() {
  audio::speaker_off(engine_);
}

std::vector<float> render_offline(const RenderOptions& options,
                                  const std::function<void(TickSource&, ToneGenerator&)>& play) {
  OfflineSpeaker speaker(options);
  play(speaker, speaker);
  speaker.render_until_quiet();
  return speaker.take_samples();
}

std::vector<std::int16_t> to_pcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    const float scaled = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lrint(scaled));
  });
  return pcm;
}

std::vector<std::uint8_t> wav_bytes(std::span<const float> samples, std::uint32_t rate,
                                    WavSamples format) {
  const bool pcm = format == WavSamples::pcm16;
  const std::uint16_t bytes_per_sample = pcm ? 2 : 4;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + data_bytes);
  put_tag(bytes, "RIFF");
  put_u32(bytes, 36 + data_bytes);
  put_tag(bytes, "WAVE");
  put_tag(bytes, "fmt ");
  put_u32(bytes, 16);
  put_u16(bytes, pcm ? 1 : 3);  // integer PCM or IEEE float
  put_u16(bytes, 1);            // mono
  put_u32(bytes, rate);
  put_u32(bytes, rate * bytes_per_sample);
  put_u16(bytes, bytes_per_sample);
  put_u16(bytes, static_cast<std::uint16_t>(bytes_per_sample * 8));
  put_tag(bytes, "data");
  put_u32(bytes, data_bytes);
  if (pcm) {
    for (std::int16_t s : to_pcm16(samples)) put_u16(bytes, static_cast<std::uint16_t>(s));
  } else {
    for (float s : samples) put_u32(bytes, std::bit_cast<std::uint32_t>(s));
  }
  return bytes;
}

bool write_wav(const std::string& path, std::span<const float> samples, std::uint32_t rate,
               WavSamples format) {
  const std::vector<std::uint8_t> bytes = wav_bytes(samples, rate, format);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace velloran::platform::audio
