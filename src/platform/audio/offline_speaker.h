#pragma once
// The speaker in virtual time: no device and no pacing. Time passes only as frames are rendered,
// and a wait of the application renders until its news arrives, so a whole melody renders in a
// fraction of its length, sample for sample what the sound card would have played.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/audio/speaker_render.h"
#include "platform/sound.h"

namespace velloran::platform::audio {

// The block size the offline renderer works in by default (that of the sound card at 48 kHz). The
// samples do not depend on it.
inline constexpr std::size_t offline_block_frames = 512;

class OfflineSpeaker final : public TickSource, public ToneGenerator {
 public:
  explicit OfflineSpeaker(RenderOptions options = {},
                          std::size_t block_frames = offline_block_frames);

  // Hands each rendered block to `sink` instead of keeping it (for renders too long to hold).
  void set_block_sink(std::function<void(std::span<const float>)> sink) { sink_ = std::move(sink); }

  // Lets `frames` frames of virtual time pass, keeping their samples.
  void render_frames(std::size_t frames);
  // Renders on until the ticks have stopped and the last sound has died away (at most
  // `limit_frames` in all, counted from now).
  void render_until_quiet(std::uint64_t limit_frames = std::uint64_t{1} << 40);

  const std::vector<float>& samples() const { return samples_; }
  std::vector<float> take_samples() { return std::move(samples_); }
  std::uint32_t rate() const { return engine_.options.rate; }
  std::uint64_t frames_rendered() const { return engine_.frames_done; }
  // The moment role operations act at now, in subclocks (timer clocks times the rate).
  std::uint64_t now_subclocks() const { return engine_.now; }
  std::uint64_t ticks_run() const { return engine_.ticks_run; }
  std::uint64_t ticks_passed_on() const { return engine_.ticks_passed_on; }
  std::uint64_t ticks_acknowledged() const { return engine_.ticks_acknowledged; }
  bool fast_ticks_running() const { return engine_.handler != nullptr; }

  // TickSource
  void start_fast_ticks(TickHandler handler) override;
  void stop_fast_ticks() override;
  void pass_tick_on() override { ++engine_.ticks_passed_on; }
  void acknowledge_tick() override { ++engine_.ticks_acknowledged; }
  void mask_tick() override { masked_ = true; }
  void unmask_tick() override { masked_ = false; }
  // Renders block after block until `news` changes; throws std::logic_error if it never can.
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override;

  // ToneGenerator
  void speaker_on() override;
  void set_tone_divisor(std::uint16_t divisor) override;
  void speaker_off() override;

 private:
  void render_block_now(std::size_t frames);

  SpeakerEngine engine_;
  std::size_t block_frames_;
  std::function<void(std::span<const float>)> sink_;
  std::vector<float> block_;
  std::vector<float> samples_;
  bool masked_ = false;
};

// Runs `play` on an offline speaker (it gets the speaker as its tick source and tone generator and
// typically queues a melody and waits for it), then renders until the sound has died away.
// Returns every frame rendered, from the moment `play` began.
std::vector<float> render_offline(const RenderOptions& options,
                                  const std::function<void(TickSource&, ToneGenerator&)>& play);

}  // namespace velloran::platform::audio
