#include "music/note_queue.h"

#include <algorithm>

namespace velloran::music {

namespace {

platform::TickSource* bound_ticks = nullptr;
platform::ToneGenerator* bound_tones = nullptr;
NoteQueue queue;
Player the_player;
std::uint32_t appends_made = 0;
void (*append_forward)(const NoteEntry&) = nullptr;

std::uint8_t next_slot(std::uint8_t index) {
  return index + 1 == note_queue_capacity ? 0 : static_cast<std::uint8_t>(index + 1);
}

// The application's side of every wait: check, and sleep until the tick reports news. The news
// count is read before the check, so news arriving between the check and the sleep is not lost.
template <typename Done>
void wait_until(Done done) {
  while (true) {
    const std::uint32_t seen = the_player.news.load(std::memory_order_acquire);
    if (done()) return;
    bound_ticks->wait_for_news(the_player.news, seen);
  }
}

void announce_news() {
  the_player.news.fetch_add(1, std::memory_order_release);
  the_player.news.notify_all();
}

// The steps of the player. Starting and stopping expect the tick masked (or the tick context);
// the next phase runs in the tick context.
void start_player() {
  bound_ticks->start_fast_ticks(player_tick);
  bound_tones->speaker_on();
  the_player.player_state.store(PlayerState::playing, std::memory_order_relaxed);
  the_player.clock_countdown = ticks_per_clock_tick;
  // A countdown of 1 makes the very first tick take the entry.
  the_player.phase_ticks_left.store(1, std::memory_order_relaxed);
  the_player.phase_ticks_high.store(0, std::memory_order_relaxed);
  the_player.pending_silent_ticks = 0;
}

void stop_player() {
  bound_tones->speaker_off();
  bound_ticks->stop_fast_ticks();
  the_player.player_state.store(PlayerState::idle, std::memory_order_relaxed);
}

void next_phase() {
  const std::uint16_t high = the_player.phase_ticks_high.load(std::memory_order_relaxed);
  if (high != 0) {
    // The low word stays 0 and wraps on the next tick: 65536 ticks more per high unit.
    the_player.phase_ticks_high.store(high - 1, std::memory_order_relaxed);
    return;
  }
  if (the_player.pending_silent_ticks != 0) {
    the_player.phase_ticks_left.store(the_player.pending_silent_ticks, std::memory_order_relaxed);
    the_player.pending_silent_ticks = 0;
    bound_tones->set_tone_divisor(rest_divisor);
    return;
  }
  if (queue.count.load(std::memory_order_relaxed) == 0) {
    // This very tick goes on to the time-of-day count, so the clock loses nothing.
    the_player.clock_countdown = 1;
    stop_player();
    return;
  }
  const NoteEntry& entry = queue.entries[queue.read_index];
  queue.count.fetch_sub(1, std::memory_order_relaxed);
  the_player.phase_ticks_left.store(static_cast<std::uint16_t>(entry.sounding_ticks),
                                    std::memory_order_relaxed);
  the_player.phase_ticks_high.store(static_cast<std::uint16_t>(entry.sounding_ticks >> 16),
                                    std::memory_order_relaxed);
  the_player.pending_silent_ticks = entry.silent_ticks;
  const std::uint16_t divisor =
      entry.tone_divisor < rest_divisor ? rest_divisor : entry.tone_divisor;
  queue.read_index = next_slot(queue.read_index);
  bound_tones->set_tone_divisor(divisor);
}

}  // namespace

void init_music_output(platform::TickSource& ticks, platform::ToneGenerator& tones) {
  bound_ticks = &ticks;
  bound_tones = &tones;
  ticks.mask_tick();
  tones.speaker_off();
  ticks.stop_fast_ticks();
  queue.count.store(0, std::memory_order_relaxed);
  queue.write_index = 0;
  queue.read_index = 0;
  appends_made = 0;
  the_player.player_state.store(PlayerState::idle, std::memory_order_relaxed);
  the_player.phase_ticks_left.store(0, std::memory_order_relaxed);
  the_player.phase_ticks_high.store(0, std::memory_order_relaxed);
  the_player.pending_silent_ticks = 0;
  the_player.clock_countdown = ticks_per_clock_tick;
  ticks.unmask_tick();
}

void enqueue_note(const NoteEntry& entry) {
  // Only the tick lowers the count, so once below capacity it stays there until the append.
  wait_until([] { return queue.count.load(std::memory_order_relaxed) < note_queue_capacity; });
  bound_ticks->mask_tick();
  queue.count.fetch_add(1, std::memory_order_relaxed);
  // The append takes the low word of the sounding part only; its high word is stored as 0.
  const NoteEntry stored{entry.tone_divisor, entry.sounding_ticks & 0xFFFFu, entry.silent_ticks};
  queue.entries[queue.write_index] = stored;
  queue.write_index = next_slot(queue.write_index);
  ++appends_made;
  if (append_forward != nullptr) append_forward(stored);
  if (the_player.player_state.load(std::memory_order_relaxed) != PlayerState::playing) {
    start_player();
  }
  bound_ticks->unmask_tick();
}

void player_tick() {
  const auto left =
      static_cast<std::uint16_t>(the_player.phase_ticks_left.load(std::memory_order_relaxed) - 1);
  the_player.phase_ticks_left.store(left, std::memory_order_relaxed);
  bool news = left == foreground_margin;
  if (left == 0) {
    next_phase();
    news = true;
  }
  if (--the_player.clock_countdown == 0) {
    the_player.clock_countdown = ticks_per_clock_tick;
    bound_ticks->pass_tick_on();
  } else {
    bound_ticks->acknowledge_tick();
  }
  if (news) announce_news();
}

std::uint32_t quiet_ticks_ahead() {
  // A tick does more than count down and hand the tick on when its phase reaches the margin or
  // 0; the countdown wraps as a 16-bit word.
  const std::uint32_t left = the_player.phase_ticks_left.load(std::memory_order_relaxed);
  const std::uint32_t to_zero = left == 0 ? 65536 : left;
  const std::uint32_t to_margin =
      left > foreground_margin ? left - foreground_margin : left + 65536 - foreground_margin;
  return std::min(to_zero, to_margin) - 1;
}

void skip_quiet_ticks(std::uint32_t ticks) {
  const std::uint16_t left = the_player.phase_ticks_left.load(std::memory_order_relaxed);
  the_player.phase_ticks_left.store(static_cast<std::uint16_t>(left - ticks),
                                    std::memory_order_relaxed);
  const std::uint32_t countdown = the_player.clock_countdown;
  if (ticks < countdown) {
    the_player.clock_countdown = static_cast<std::uint8_t>(countdown - ticks);
    return;
  }
  // Passed on at tick `countdown` and every 32nd after it.
  const std::uint32_t after_first = ticks - countdown;
  for (std::uint32_t i = 0; i <= after_first / ticks_per_clock_tick; ++i) {
    bound_ticks->pass_tick_on();
  }
  the_player.clock_countdown =
      static_cast<std::uint8_t>(ticks_per_clock_tick - after_first % ticks_per_clock_tick);
}

void halt_player() {
  if (bound_ticks == nullptr) return;
  bound_ticks->mask_tick();
  if (the_player.player_state.load(std::memory_order_relaxed) == PlayerState::playing) {
    stop_player();
  }
  bound_ticks->unmask_tick();
}

void wait_foreground() {
  wait_until([] {
    return queue.count.load(std::memory_order_relaxed) == 0 &&
           the_player.phase_ticks_high.load(std::memory_order_relaxed) == 0 &&
           the_player.phase_ticks_left.load(std::memory_order_relaxed) <= foreground_margin;
  });
}

void wait_player_idle() {
  if (bound_ticks == nullptr) return;
  wait_until(
      [] { return the_player.player_state.load(std::memory_order_relaxed) == PlayerState::idle; });
}

void shutdown_music_output() {
  if (bound_ticks == nullptr) return;
  wait_player_idle();
  bound_ticks->mask_tick();
  bound_tones->speaker_off();
  bound_ticks->stop_fast_ticks();
  bound_ticks->unmask_tick();
}

void forward_appends(void (*forward)(const NoteEntry&)) {
  append_forward = forward;
}

PlayerReport player_report() {
  return {appends_made, queue.count.load(std::memory_order_relaxed),
          the_player.phase_ticks_left.load(std::memory_order_relaxed),
          the_player.phase_ticks_high.load(std::memory_order_relaxed),
          the_player.player_state.load(std::memory_order_relaxed)};
}

void take_player_report(const PlayerReport& report) {
  const std::uint32_t unseen = appends_made - report.appends_taken;
  if (unseen == 0) {
    queue.count.store(report.count, std::memory_order_relaxed);
    the_player.phase_ticks_left.store(report.phase_ticks_left, std::memory_order_relaxed);
    the_player.phase_ticks_high.store(report.phase_ticks_high, std::memory_order_relaxed);
    the_player.player_state.store(report.player_state, std::memory_order_relaxed);
  } else {
    // The far side has not had them yet: they still wait, and the player will play them.
    queue.count.store(static_cast<std::uint16_t>(report.count + unseen), std::memory_order_relaxed);
    the_player.player_state.store(PlayerState::playing, std::memory_order_relaxed);
  }
  announce_news();
}

const NoteQueue& note_queue() {
  return queue;
}
const Player& player() {
  return the_player;
}

void ring_bell() {
  enqueue_note(bell_note);
}

}  // namespace velloran::music
