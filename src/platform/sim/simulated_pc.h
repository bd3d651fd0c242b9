#pragma once
// A whole PC in virtual time, for tests: every platform role at once. Time is counted in timer
// clocks (1193180 Hz) and moves only when the program waits, so minutes of the program run in
// milliseconds and every tick can be counted.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::platform::sim {

// Thrown by exit_program: the program has ended with this status.
struct ProgramEnded {
  int status;
};
// Thrown when the program waits for a key and no scripted key is left.
struct KeysExhausted {};
// Thrown when the program waits for something that can never happen (music news with no ticks).
struct Stalled {};

struct ToneEvent {
  enum class Kind { speaker_on, divisor, speaker_off };
  std::uint64_t time;  // timer clocks since the start of the simulation
  Kind kind;
  std::uint16_t divisor;  // for Kind::divisor
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

struct SimOptions {
  std::uint32_t start_day_tick = 0;  // the time-of-day count at the start
  CursorPlace cursor{1, 1};          // where the display's cursor stands when taken over
  bool cursor_visible = true;        // whether it shows then (restore() brings that back)
  bool keep_tone_log = true;         // off for long runs that would fill memory with tones
};

class SimulatedPc final : public DisplayMemory,
                          public Keyboard,
                          public TimeOfDay,
                          public Waiter,
                          public TickSource,
                          public ToneGenerator,
                          public ProgramExit {
 public:
  explicit SimulatedPc(SimOptions options = {});

  // --- scripting -------------------------------------------------------------------------
  std::uint64_t now() const { return now_; }
  // Queues a key that is struck at virtual time `at` (not before any key scripted earlier).
  void strike(KeyCode key, std::uint64_t at);
  void strike(KeyCode key) { strike(key, now_); }
  // Each byte as the key that types it; "\r" is Enter, "\b" Backspace, "\x1b" Esc.
  void type(std::string_view text, std::uint64_t at);
  void type(std::string_view text) { type(text, now_); }
  std::size_t keys_left() const { return keys_.size(); }
  // Lets virtual time pass outside any wait of the program (runs ticks on the way).
  void advance_to(std::uint64_t time);

  // Quiet ticks, for long runs: the fast tick's handler may say how many of its next ticks would
  // only count down and end the tick (`ahead`), and do what n of them do at once (`skip`),
  // calling pass_tick_on for those that pass the tick on. The simulation then runs such a
  // stretch in one step; the others count as acknowledged. Without it every tick runs the
  // handler.
  struct QuietTicks {
    std::uint32_t (*ahead)() = nullptr;
    void (*skip)(std::uint32_t ticks) = nullptr;
  };
  void batch_quiet_ticks(QuietTicks quiet) { quiet_ = quiet; }
  // Runs `observer` each time the program takes a key, before it acts on it: a test looks at
  // the screen and the cursor in the middle of a line entry this way.
  void watch_key_taken(std::function<void(KeyCode)> observer) { key_taken_ = std::move(observer); }

  // --- observation -----------------------------------------------------------------------
  const CellMemory& screen() const { return cells_; }
  ScreenCell cell(int row, int column) const { return cells_[cell_index(row, column)]; }
  // The characters of one row as bytes.
  std::string row_text(int row) const;
  CursorPlace display_cursor() const { return cursor_; }
  bool cursor_shown() const { return cursor_visible_; }
  std::uint8_t border() const { return border_; }
  int palette_loads() const { return palette_loads_; }
  bool restored() const { return restored_; }
  int presents() const { return presents_; }
  const std::vector<ToneEvent>& tone_log() const { return tone_log_; }
  bool speaker_is_on() const { return speaker_on_; }
  bool fast_ticks_running() const { return fast_handler_ != nullptr; }
  std::uint64_t fast_ticks_run() const { return fast_ticks_run_; }
  std::uint64_t ticks_passed_on() const { return ticks_passed_on_; }
  std::uint64_t ticks_acknowledged() const { return ticks_acknowledged_; }
  bool masked() const { return masked_; }

  // --- Display ----------------------------------------------------------------------------
  CursorPlace initial_cursor() override { return initial_cursor_; }
  void load_standard_palette() override { ++palette_loads_; }
  void restore() override {
    restored_ = true;
    cursor_visible_ = cursor_visible_at_start_;
  }
  void present() override {
    ++presents_;
    if (on_present) on_present();
  }
  // Called at every present(): lets a test look at each picture the user would see.
  std::function<void()> on_present;

  // --- Keyboard ---------------------------------------------------------------------------
  bool key_waiting() override;
  KeyCode take_key() override;

  // --- TimeOfDay and Waiter ---------------------------------------------------------------
  std::uint32_t ticks_since_midnight() override { return day_tick_; }
  void wait_for_key(std::uint64_t timer_clocks) override;
  void sleep(std::uint64_t timer_clocks) override;

  // --- TickSource -------------------------------------------------------------------------
  void start_fast_ticks(TickHandler handler) override;
  void stop_fast_ticks() override;
  void pass_tick_on() override;
  void acknowledge_tick() override { ++ticks_acknowledged_; }
  void mask_tick() override { masked_ = true; }
  void unmask_tick() override { masked_ = false; }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override;

  // --- ToneGenerator ----------------------------------------------------------------------
  void speaker_on() override;
  void set_tone_divisor(std::uint16_t divisor) override;
  void speaker_off() override;

  // --- ProgramExit ------------------------------------------------------------------------
  [[noreturn]] void exit_program(int status) override;

 private:
  struct ScriptedKey {
    std::uint64_t time;
    KeyCode key;
  };
  void advance_day_count();

  std::uint64_t now_ = 0;
  CursorPlace initial_cursor_;
  bool cursor_visible_at_start_;
  int palette_loads_ = 0;
  bool restored_ = false;
  int presents_ = 0;

  std::deque<ScriptedKey> keys_;
  std::function<void(KeyCode)> key_taken_;

  std::uint32_t day_tick_;
  std::uint64_t next_normal_tick_ = clocks_per_day_tick;
  TickHandler fast_handler_ = nullptr;
  QuietTicks quiet_;
  std::uint64_t next_fast_tick_ = 0;
  std::uint64_t fast_ticks_run_ = 0;
  std::uint64_t ticks_passed_on_ = 0;
  std::uint64_t ticks_acknowledged_ = 0;
  bool masked_ = false;
  bool in_tick_ = false;

  bool speaker_on_ = false;
  bool keep_tone_log_;
  std::vector<ToneEvent> tone_log_;
};

// Virtual time helpers.
constexpr std::uint64_t clocks_from_seconds(double seconds) {
  return static_cast<std::uint64_t>(seconds * timer_clock_hz + 0.5);
}
constexpr std::uint64_t player_ticks(std::uint64_t n) {
  return n * clocks_per_player_tick;
}

}  // namespace velloran::platform::sim
