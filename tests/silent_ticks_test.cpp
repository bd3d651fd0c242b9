// The silent tick source: ticks run on their own thread, stop, are masked, and wake waits.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/host/silent_ticks.h"

namespace velloran::testing {
namespace {

using platform::host::SilentTicks;

SilentTicks* source = nullptr;
std::atomic<std::uint32_t> news{0};
std::atomic<int> ticks{0};
int stop_after = 0;

void count_tick() {
  if (ticks.fetch_add(1) + 1 >= stop_after) source->stop_fast_ticks();
  news.fetch_add(1);
  news.notify_all();
}

TEST(SilentTicks, TicksRunUntilStoppedAndWakeTheWaits) {
  SilentTicks silent;
  source = &silent;
  ticks = 0;
  stop_after = 50;
  silent.mask_tick();
  silent.start_fast_ticks(count_tick);
  silent.unmask_tick();
  while (ticks.load() < stop_after) silent.wait_for_news(news, news.load());
  EXPECT_EQ(ticks.load(), 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks.load(), 50);  // stopped from inside the tick: no tick after
  EXPECT_EQ(silent.ticks_run(), 50u);

  // Started again, the ticks run again; masked, none runs.
  stop_after = 1'000'000;
  silent.mask_tick();
  silent.start_fast_ticks(count_tick);
  silent.unmask_tick();
  const std::uint32_t seen = news.load();
  silent.wait_for_news(news, seen);
  EXPECT_GT(ticks.load(), 50);
  silent.mask_tick();
  const int masked_at = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ticks.load(), masked_at);
  silent.stop_fast_ticks();
  silent.unmask_tick();
  source = nullptr;
}

}  // namespace
}  // namespace velloran::testing
