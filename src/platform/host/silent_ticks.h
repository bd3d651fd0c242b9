#pragma once
// The music's timer tick without a sound device: a thread that runs the player's tick at its
// exact rate (absolute deadlines on the steady clock), and a tone generator that sounds nothing.
// The program times exactly as with sound, silently.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/display.h"
#include "platform/sound.h"

namespace velloran::platform::host {

class SilentTicks final : public TickSource, public ToneGenerator {
 public:
  // `display`, if given, is presented before and during every wait for news, so that the screen
  // stays up to date (blink, a resize) while music plays.
  explicit SilentTicks(Display* display = nullptr);
  ~SilentTicks() override;
  SilentTicks(const SilentTicks&) = delete;
  SilentTicks& operator=(const SilentTicks&) = delete;

  // --- TickSource -------------------------------------------------------------------------
  void start_fast_ticks(TickHandler handler) override;
  void stop_fast_ticks() override;
  void pass_tick_on() override {}  // the host's time of day is the wall clock
  void acknowledge_tick() override {}
  void mask_tick() override;
  void unmask_tick() override;
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override;

  // --- ToneGenerator ----------------------------------------------------------------------
  void speaker_on() override {}
  void set_tone_divisor(std::uint16_t) override {}
  void speaker_off() override {}

  // Ticks run so far, for tests.
  std::uint64_t ticks_run() const { return ticks_run_.load(); }

 private:
  void run();

  Display* display_;
  std::mutex mask_;  // held while masked and while a tick runs
  std::atomic<TickHandler> handler_{nullptr};

  std::mutex control_;  // guards the fields below, with `started_` to wake the thread
  std::condition_variable started_;
  std::uint64_t generation_ = 0;  // counts start_fast_ticks calls
  std::int64_t first_tick_ns_ = 0;
  bool quit_ = false;

  std::mutex news_lock_;
  std::condition_variable news_changed_;

  std::atomic<std::uint64_t> ticks_run_{0};
  std::thread thread_;
};

}  // namespace velloran::platform::host
