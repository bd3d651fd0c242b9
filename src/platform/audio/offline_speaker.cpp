/*
 * Drives the speaker engine without a device: virtual time advances only inside render_block_now,
 * which appends samples to a vector or hands each block to a sink. The role operations act on the
 * engine between blocks, at the frame where rendering last stopped. A wait renders on the caller's
 * own thread, so the tick handler runs there too, inside the render. No lock is needed, and the
 * mask is just a flag that rendering checks.
 */
#include "platform/audio/offline_speaker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velloran::platform::audio {

namespace {

// The tail after the last tick: the last edge's ringing, then the high-pass settling.
constexpr float quiet_level = 1e-6f;

}  // namespace

// A block size of 0 becomes 1, since the loop in render_frames would never end with empty blocks.
OfflineSpeaker::OfflineSpeaker(RenderOptions options, std::size_t block_frames)
    : block_frames_(std::clamp<std::size_t>(block_frames, 1, max_block_frames)) {
  reset_engine(engine_, options);
}

void OfflineSpeaker::render_block_now(std::size_t frames) {
  if (masked_) throw std::logic_error("offline speaker: time passed while the tick was masked");
  // render_block cuts longer requests to max_block_frames, so a larger count is split here to fill
  // every sample.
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
  // The caller's sink is set aside so that a probe can see each block; samples still go where they
  // went before.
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

// News is checked only between blocks, so the wait returns at a block's end. With no handler
// nothing rendered here could change it.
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

}  // namespace velloran::platform::audio
