#pragma once
// The PC's display, keyboard and waits in a web page: the VGA text picture drawn from the cells
// into the page's canvas, the keys of the page, and waits that hand the browser back its thread
// (the program's blocking flow is kept through emscripten's Asyncify) until a deadline, a key,
// the next blink change or news from the music player, so that a still page costs nothing.

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_picture.h"
#include "platform/web/web_keys.h"

namespace velloran::platform::web {

// Only one exists; it takes the page's keys from its construction on.
class WebPc final : public DisplayMemory, public Keyboard, public Waiter {
 public:
  explicit WebPc(const vga::Cp437Font& font);
  ~WebPc() override;
  WebPc(const WebPc&) = delete;
  WebPc& operator=(const WebPc&) = delete;

  // --- Display ----------------------------------------------------------------------------
  CursorPlace initial_cursor() override { return {1, 1}; }  // a new page is a blank screen
  void set_border(std::uint8_t colour) override;
  void load_standard_palette() override {}  // the picture is always in the standard palette
  // The program is ending: the page stops taking keys.
  void restore() override;
  void present() override;

  // --- Keyboard ---------------------------------------------------------------------------
  bool key_waiting() override { return !keys_.empty(); }
  KeyCode take_key() override;

  // --- Waiter -----------------------------------------------------------------------------
  void wait_for_key(std::uint64_t timer_clocks) override;
  void sleep(std::uint64_t timer_clocks) override;

  // The music's waits: sleeps until `news` no longer holds `seen` (the player's reports wake it).
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen);

  // A key press of the page; returns whether the page keeps it from the browser.
  bool press(const DomKey& press);
  // One character of text typed into the page's text input (the on-screen keyboard).
  void type_text(char32_t character);

  std::uint64_t rasters() const { return rasters_; }

 private:
  std::int64_t elapsed_ns() const;
  void push_key(KeyCode key);
  // The screen's words for the page's text mirror, which a screen reader reads.
  void mirror_text();
  // Sleeps until `deadline_ns` (steady clock), or until a key waits if `until_key`, presenting
  // on the way.
  void wait_until(std::int64_t deadline_ns, bool until_key);

  vga::CellGlyphs glyphs_{};
  vga::Raster raster_;
  std::vector<std::uint8_t> rgba_;  // the raster as the canvas takes it
  std::int64_t start_ns_ = 0;
  std::deque<KeyCode> keys_;
  bool taking_keys_ = true;
  std::uint64_t rasters_ = 0;
  std::string mirrored_;  // the text the page's mirror holds
};

// The music's two roles while the player runs in the page's audio worklet (or its silent stand-in
// on a timer): that player drives its own tick and tone, so nothing here does; the waits for its
// news sleep in the page's wait.
class WorkletPlayerRoles final : public TickSource, public ToneGenerator {
 public:
  explicit WorkletPlayerRoles(WebPc& pc) : pc_(pc) {}
  void start_fast_ticks(TickHandler) override {}
  void stop_fast_ticks() override {}
  void pass_tick_on() override {}
  void acknowledge_tick() override {}
  // The page has one thread: a report never arrives inside a masked stretch.
  void mask_tick() override {}
  void unmask_tick() override {}
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    pc_.wait_for_news(news, seen);
  }
  void speaker_on() override {}
  void set_tone_divisor(std::uint16_t) override {}
  void speaker_off() override {}

 private:
  WebPc& pc_;
};

// The end of the program in a page: keys stop, the page says that the program has ended and
// offers to start it again.
class WebProgramExit final : public ProgramExit {
 public:
  explicit WebProgramExit(WebPc& pc) : pc_(pc) {}
  [[noreturn]] void exit_program(int status) override;

 private:
  WebPc& pc_;
};

// Wakes the page's current wait (from outside the program: a report of the music player).
void wake_page_wait();

}  // namespace velloran::platform::web
