#pragma once
// The speaker while the program runs: the sound card through SDL2, whose callback is the tick
// context and whose sample clock is the player's clock. Without a sound card (or when muted on
// purpose, or once the card is lost) a timer thread renders the same blocks into nothing at the
// same pace, so the program keeps exactly the same time in silence.
//
// Nothing runs while nothing plays: once the speaker has fallen silent for good (the player has
// stopped and the last edge and the filters have come to rest at exact zero) the sound card is
// closed, or the timer thread sleeps, until the next role operation wakes it. The renderer then
// goes on from the frame where it stopped, so the player's tick clock restarts with the player
// as ever and nothing of the timing depends on the pause. The card is opened, on a thread of the
// speaker's own, when the first note comes, so the program's first screen never waits for it.

#include <atomic>
#include <condition_variable>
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
  // Runs on the application's thread before each wait for news, and again while the wait goes on
  // (the display's present(), so the screen is up to date during melodies); it gives the
  // nanoseconds until the display next changes by itself (a blink), -1 for never. The wait runs it
  // again by then, and otherwise every half second.
  std::function<std::int64_t()> before_wait;
  // Level and filters; the rate is only asked for, the sound card may give another.
  RenderOptions render;
  // Frames per block of the sound card and of the timer thread; 0 for the card's about 170 ms
  // (8192 at 48 kHz) and the timer's about 85 ms (4096).
  std::uint32_t block_frames = 0;
};

enum class SoundPath { sound_card, timer_thread };

class LiveSpeaker final : public TickSource, public ToneGenerator {
 public:
  explicit LiveSpeaker(const SoundOptions& options);
  ~LiveSpeaker() override;
  LiveSpeaker(const LiveSpeaker&) = delete;
  LiveSpeaker& operator=(const LiveSpeaker&) = delete;

  // These four wait until the first opening of the sound card has been tried (it is tried on the
  // first note, or now if none has come).
  // The path the sound takes now: the card, or the timer thread (for good once the card failed).
  SoundPath path() const;
  // The line for standard error at the end, once the terminal is restored ("" while sound plays).
  std::string stderr_note() const;
  std::uint32_t rate() const;
  // Frames per block of the output in use: the card's once it has opened, else the timer's.
  std::uint32_t block_frames() const;
  // Whether nothing renders now: the speaker is silent and its output closed or asleep.
  bool asleep() const;
  // Counts, read with the tick masked.
  std::uint64_t ticks_run() const { return engine_.ticks_run; }
  std::uint64_t ticks_passed_on() const { return engine_.ticks_passed_on; }
  std::uint64_t frames_rendered() const { return engine_.frames_done; }
  // Times the sound card was opened (the first opening included).
  std::uint64_t card_openings() const;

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
  // What renders the engine now.
  enum class Output { none, opening, card, closing, timer };

  void run_sound_thread();
  bool open_sound_card(std::unique_lock<std::mutex>& hold);
  void close_sound_card(std::unique_lock<std::mutex>& hold);
  void run_timer_block(std::unique_lock<std::mutex>& hold);
  void render_answering(float* out, std::size_t frames, std::unique_lock<std::mutex>& hold,
                        Output output);
  void answer_render(std::unique_lock<std::mutex>& hold);
  std::uint32_t timer_block_frames(std::uint32_t rate) const;
  bool at_rest() const;
  void wait_until_tried() const;
  static void sound_card_callback(void* self, std::uint8_t* stream, int bytes);

  SpeakerEngine engine_;
  std::function<std::int64_t()> before_wait_;
  std::uint32_t block_frames_ = 0;        // the timer thread's
  std::uint32_t card_block_frames_ = 0;   // the sound card's, once opened
  std::uint32_t asked_block_frames_ = 0;  // 0 for the default

  // All below is guarded by `lock_`, which is also the tick mask: whoever renders the engine (the
  // card's callback or the timer thread) holds it for the block.
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;  // wakes the sound thread, and those waiting for it
  Output output_ = Output::none;
  SoundPath path_ = SoundPath::sound_card;
  bool card_usable_ = true;          // false when muted, and once the card failed or was lost
  bool tried_ = false;               // the first opening has been tried
  mutable bool try_wanted_ = false;  // someone waits to know how the first opening goes
  bool card_settled_ = false;        // the callback found the speaker at rest
  bool card_lost_ = false;           // the callback found the device gone
  bool stopping_ = false;
  std::uint64_t openings_ = 0;
  std::uint64_t waits_begun_ = 0;  // waits for news the application has begun
  bool render_awaits_answer_ = false;
  std::condition_variable answered_;  // the application waits again (render_answering)
  std::string note_;
  std::uint32_t device_ = 0;  // the SDL audio device, 0 for none

  // The timer thread's pace: block k of a stretch is due at start + k blocks.
  std::int64_t pace_start_ns_ = 0;
  std::uint64_t pace_frames_ = 0;
  std::vector<float> scratch_;
  std::thread sound_thread_;
};

// The longest block asked of the sound card.
inline constexpr std::uint32_t max_card_block_frames = 16384;
// Frames per block of the timer thread, about 85 ms at `rate`: 4096 at 48 kHz, never more than
// max_block_frames.
std::uint32_t default_block_frames(std::uint32_t rate);
// Frames per block of the sound card, about 170 ms at `rate`: 8192 at 48 kHz.
std::uint32_t default_card_block_frames(std::uint32_t rate);

// For main: the sound card if SDL can open one, else (or when muted) the silent timer thread.
// The speaker is both the TickSource and the ToneGenerator for the music output.
std::unique_ptr<LiveSpeaker> open_sound_output(const SoundOptions& options);

}  // namespace velloran::platform::audio
