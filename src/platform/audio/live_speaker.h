#pragma once
// The speaker while the program runs: the sound card through SDL2, whose callback is the tick
// context and whose sample clock is the player's clock. Without a sound card (or when muted on
// purpose) a timer thread renders the same blocks into nothing at the same pace, so the program
// keeps exactly the same time in silence.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/speaker_render.h"
#include "platform/sound.h"

namespace velloran::platform::audio {

struct SoundOptions {
  // Play nothing, on purpose ("--mute"); the timing stays the same.
  bool mute = false;
  // Runs on the application's thread before each wait for news, and again about every 50 ms while
  // the wait goes on (the display's present(), so the screen is up to date during melodies).
  std::function<void()> before_wait;
  // Level and filters; the rate is only asked for, the sound card may give another.
  RenderOptions render;
  // Frames per block; 0 for about 10.7 ms (512 at 48 kHz).
  std::uint32_t block_frames = 0;
};

enum class SoundPath { sound_card, timer_thread };

class LiveSpeaker final : public TickSource, public ToneGenerator {
 public:
  explicit LiveSpeaker(const SoundOptions& options);
  ~LiveSpeaker() override;
  LiveSpeaker(const LiveSpeaker&) = delete;
  LiveSpeaker& operator=(const LiveSpeaker&) = delete;

  SoundPath path() const { return path_; }
  // The line for standard error at the end, once the terminal is restored ("" when sound plays).
  const std::string& stderr_note() const { return note_; }
  std::uint32_t rate() const { return engine_.options.rate; }
  std::uint32_t block_frames() const { return block_frames_; }
  // Counts, read with the tick masked.
  std::uint64_t ticks_run() const { return engine_.ticks_run; }
  std::uint64_t ticks_passed_on() const { return engine_.ticks_passed_on; }
  std::uint64_t frames_rendered() const { return engine_.frames_done; }

  // TickSource
  void start_fast_ticks(TickHandler handler) override;
  void stop_fast_ticks() override;
  void pass_tick_on() override { ++engine_.ticks_passed_on; }
  void acknowledge_tick() override { ++engine_.ticks_acknowledged; }
  void mask_tick() override;
  void unmask_tick() override;
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override;

  // ToneGenerator
  void speaker_on() override;
  void set_tone_divisor(std::uint16_t divisor) override;
  void speaker_off() override;

 private:
  bool open_sound_card(const SoundOptions& options, std::string& why);
  void start_timer_thread();
  void run_timer_thread();
  static void sound_card_callback(void* self, std::uint8_t* stream, int bytes);

  SpeakerEngine engine_;
  SoundPath path_ = SoundPath::timer_thread;
  std::uint32_t block_frames_ = 0;
  std::function<void()> before_wait_;
  std::string note_;

  std::uint32_t device_ = 0;  // the SDL audio device, 0 for none
  std::mutex timer_lock_;     // the tick mask of the timer thread
  std::atomic<bool> stopping_{false};
  std::vector<float> scratch_;
  std::thread timer_thread_;
};

// Frames per block of about 10.7 ms at `rate`: 512 at 48 kHz, never more than max_block_frames.
std::uint32_t default_block_frames(std::uint32_t rate);

// For main: the sound card if SDL can open one, else (or when muted) the silent timer thread.
// The speaker is both the TickSource and the ToneGenerator for the music output.
std::unique_ptr<LiveSpeaker> open_sound_output(const SoundOptions& options);

}  // namespace velloran::platform::audio
