/*
 * Plays keys, timer ticks and waits against one virtual clock, which only advance_to moves. The
 * waits choose a target time and advance_to runs the ticks due on the way, on the caller's own
 * thread. A wait that cannot end, misuse of the clock and the program's exit all leave as
 * exceptions.
 */
#include "platform/sim/simulated_pc.h"

#include <algorithm>
#include <stdexcept>

namespace velloran::platform::sim {

namespace {

// A waiting program that hears nothing for this long is taken to be stuck.
constexpr std::uint64_t stall_limit = std::uint64_t{timer_clock_hz} * 3600 * 24;

KeyCode key_for_byte(unsigned char byte) {
  switch (byte) {
    case '\r':
      return {13, scan::enter};
    case '\b':
      return {8, scan::backspace};
    case 0x1b:
      return {27, scan::escape};
    case '\t':
      return {9, scan::tab};
    case ' ':
      return {32, scan::space};
    default:
      return {byte, 0};
  }
}

}  // namespace

// The modulo keeps the day count in range, which advance_day_count relies on: it wraps only on
// reaching the limit exactly.
SimulatedPc::SimulatedPc(SimOptions options)
    : initial_cursor_(options.cursor),
      cursor_visible_at_start_(options.cursor_visible),
      day_tick_(options.start_day_tick % day_ticks_per_day),
      keep_tone_log_(options.keep_tone_log) {
  cursor_ = options.cursor;
  cursor_visible_ = options.cursor_visible;
}

void SimulatedPc::strike(KeyCode key, std::uint64_t at) {
  // Times in the queue never decrease, since key_waiting looks at the front key alone. A key
  // struck for 500 behind one at 800 becomes due at 800.
  if (!keys_.empty()) at = std::max(at, keys_.back().time);
  keys_.push_back({at, key});
}

void SimulatedPc::type(std::string_view text, std::uint64_t at) {
  for (char c : text) strike(key_for_byte(static_cast<unsigned char>(c)), at);
}

std::string SimulatedPc::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text.push_back(static_cast<char>(cell(row, column).code));
  }
  return text;
}

void SimulatedPc::advance_day_count() {
  day_tick_ = day_tick_ + 1 == day_ticks_per_day ? 0 : day_tick_ + 1;
}

// Ticks due exactly at `time` run too. The choice between fast and normal tick is made anew each
// round because a handler may start or stop the fast ticks. A `time` already past leaves the clock
// where it is.
void SimulatedPc::advance_to(std::uint64_t time) {
  if (masked_) throw std::logic_error("virtual time moved while the tick was masked");
  if (in_tick_) throw std::logic_error("virtual time moved inside the tick");
  while (true) {
    const std::uint64_t next = fast_handler_ ? next_fast_tick_ : next_normal_tick_;
    if (next > time) break;
    now_ = next;
    if (fast_handler_ && quiet_.ahead) {
      // Ticks due up to `time`, this one included: with next 2048 and time 10000, 7952 / 2048 + 1
      // = 4. If 3 of them are quiet, the clock ends at 6144 and the next tick is due at 8192.
      const std::uint64_t due = (time - next) / clocks_per_player_tick + 1;
      const std::uint64_t quiet = std::min<std::uint64_t>(quiet_.ahead(), due);
      if (quiet != 0) {
        const std::uint64_t passed_before = ticks_passed_on_;
        in_tick_ = true;
        quiet_.skip(static_cast<std::uint32_t>(quiet));
        in_tick_ = false;
        now_ = next + (quiet - 1) * clocks_per_player_tick;
        next_fast_tick_ += quiet * clocks_per_player_tick;
        fast_ticks_run_ += quiet;
        // The skip counts the ticks it passes on through pass_tick_on; the rest of the stretch
        // were acknowledged.
        ticks_acknowledged_ += quiet - (ticks_passed_on_ - passed_before);
        continue;
      }
    }
    if (fast_handler_) {
      // Moved on before the handler runs, so that a restart from within the handler keeps the time
      // it sets.
      next_fast_tick_ += clocks_per_player_tick;
      ++fast_ticks_run_;
      in_tick_ = true;
      fast_handler_();
      in_tick_ = false;
    } else {
      next_normal_tick_ += clocks_per_day_tick;
      advance_day_count();
    }
  }
  now_ = std::max(now_, time);
}

bool SimulatedPc::key_waiting() {
  return !keys_.empty() && keys_.front().time <= now_;
}

KeyCode SimulatedPc::take_key() {
  if (!key_waiting()) throw std::logic_error("take_key with no key waiting");
  const KeyCode key = keys_.front().key;
  keys_.pop_front();
  // The key has already left the queue, so the observer sees keys_left() without it.
  if (key_taken_) key_taken_(key);
  return key;
}

void SimulatedPc::wait_for_key(std::uint64_t timer_clocks) {
  present();
  if (key_waiting()) return;
  if (keys_.empty()) throw KeysExhausted{};
  const std::uint64_t next_key = keys_.front().time;
  // The front key lies in the future here, so the subtraction cannot wrap, and comparing distances
  // keeps a huge timeout from overflowing the sum.
  advance_to(timer_clocks >= next_key - now_ ? next_key : now_ + timer_clocks);
}

void SimulatedPc::sleep(std::uint64_t timer_clocks) {
  present();
  advance_to(now_ + timer_clocks);
}

void SimulatedPc::start_fast_ticks(TickHandler handler) {
  fast_handler_ = handler;
  next_fast_tick_ = now_ + clocks_per_player_tick;
}

void SimulatedPc::stop_fast_ticks() {
  // A second stop must not push back the next normal tick.
  if (!fast_handler_) return;
  fast_handler_ = nullptr;
  next_normal_tick_ = now_ + clocks_per_day_tick;
}

void SimulatedPc::pass_tick_on() {
  ++ticks_passed_on_;
  advance_day_count();
}

void SimulatedPc::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  const std::uint64_t give_up = now_ + stall_limit;
  while (news.load() == seen) {
    if (!fast_handler_ || now_ >= give_up) throw Stalled{};
    // The quiet ticks ahead cannot bring news; the one after them may.
    const std::uint64_t quiet = quiet_.ahead ? quiet_.ahead() : 0;
    // The target is the tick after the quiet ones: with 3 quiet and the next tick at 2048, it is
    // 8192 and four ticks run before the news is checked again.
    advance_to(next_fast_tick_ + quiet * clocks_per_player_tick);
  }
}

void SimulatedPc::speaker_on() {
  speaker_on_ = true;
  if (keep_tone_log_) tone_log_.push_back({now_, ToneEvent::Kind::speaker_on, inaudible_divisor});
}

void SimulatedPc::set_tone_divisor(std::uint16_t divisor) {
  if (keep_tone_log_) tone_log_.push_back({now_, ToneEvent::Kind::divisor, divisor});
}

void SimulatedPc::speaker_off() {
  speaker_on_ = false;
  if (keep_tone_log_) tone_log_.push_back({now_, ToneEvent::Kind::speaker_off, 0});
}

void SimulatedPc::exit_program(int status) {
  throw ProgramEnded{status};
}

}  // namespace velloran::platform::sim
