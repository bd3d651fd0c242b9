#include "platform/host/silent_ticks.h"

#include <time.h>

#include <chrono>

#include "platform/host/host_clock.h"

namespace velloran::platform::host {

namespace {

// Time of tick k after the first, exact to the nanosecond without drift.
std::int64_t offset_of_tick(std::uint64_t k) {
  return static_cast<std::int64_t>(static_cast<unsigned __int128>(k) * clocks_per_player_tick *
                                   1'000'000'000u / timer_clock_hz);
}

void sleep_until(std::int64_t steady_ns) {
  const timespec at{static_cast<time_t>(steady_ns / 1'000'000'000),
                    static_cast<long>(steady_ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

// Further behind than this (after a stop of the process), the ticks start afresh from now
// instead of running the missed ones in a burst.
constexpr std::int64_t resync_ns = 100'000'000;
constexpr int ticks_per_wake = 4;
constexpr auto present_interval = std::chrono::milliseconds(20);

}  // namespace

SilentTicks::SilentTicks(Display* display) : display_(display), thread_([this] { run(); }) {}

SilentTicks::~SilentTicks() {
  {
    const std::lock_guard hold(control_);
    quit_ = true;
  }
  started_.notify_all();
  thread_.join();
}

void SilentTicks::start_fast_ticks(TickHandler handler) {
  {
    const std::lock_guard hold(control_);
    ++generation_;
    first_tick_ns_ = steady_nanoseconds() + offset_of_tick(1);
    handler_.store(handler);
  }
  started_.notify_all();
}

void SilentTicks::stop_fast_ticks() {
  handler_.store(nullptr);
}

void SilentTicks::mask_tick() {
  mask_.lock();
}

void SilentTicks::unmask_tick() {
  mask_.unlock();
}

void SilentTicks::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  if (display_) display_->present();
  std::unique_lock hold(news_lock_);
  while (news.load() == seen) {
    news_changed_.wait_for(hold, present_interval);
    if (news.load() != seen) break;
    hold.unlock();
    if (display_) display_->present();
    hold.lock();
  }
}

void SilentTicks::run() {
  std::unique_lock control(control_);
  while (true) {
    started_.wait(control, [&] { return quit_ || handler_.load() != nullptr; });
    if (quit_) return;
    const std::uint64_t generation = generation_;
    std::int64_t first = first_tick_ns_;
    control.unlock();
    for (std::uint64_t k = 0;; k += ticks_per_wake) {
      // Ticks run in small groups, at the time of the group's last tick: nothing can be heard,
      // so only the waits see the difference (at most a few ms), and the thread wakes a quarter
      // as often.
      std::int64_t due = first + offset_of_tick(k + ticks_per_wake - 1);
      const std::int64_t now = steady_nanoseconds();
      if (now - due > resync_ns) {
        first = now - offset_of_tick(k + ticks_per_wake - 1);
        due = now;
      }
      sleep_until(due);
      {
        const std::lock_guard masked(mask_);
        for (int i = 0; i < ticks_per_wake; ++i) {
          const TickHandler handler = handler_.load();
          if (!handler) break;
          handler();
          ticks_run_.fetch_add(1);
        }
      }
      {
        // A wait that checked the news under this lock is asleep by now and wakes here.
        const std::lock_guard hold(news_lock_);
      }
      news_changed_.notify_all();
      control.lock();
      const bool carry_on = !quit_ && handler_.load() != nullptr && generation == generation_;
      if (carry_on) {
        control.unlock();
        continue;
      }
      break;
    }
  }
}

}  // namespace velloran::platform::host
