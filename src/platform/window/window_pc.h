#pragma once
// The PC's display, keyboard and waits in a desktop window (SDL2): the VGA text picture, scaled
// to the window with its 4:3 shape kept, and the keys struck in it. Waits sleep in SDL's event
// wait, so the window answers (redraws, blinks, takes keys) while the program waits.
//
// Closing the window is the program's normal end: the window silences the speaker, puts the
// timer back to its normal rate and leaves through the ProgramExit with status 0, from whichever
// wait or key poll the close request reaches it in.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_picture.h"

namespace velloran::platform::window {

struct WindowOptions {
  std::string font_path = vga::vga_font_path;
  bool full_screen = false;
  // The window's first size in pixels; 0 x 0 chooses a 4:3 size that suits the desktop.
  int width = 0;
  int height = 0;
  // The steady clock that the blink counts from (tests put their own here).
  std::int64_t (*clock_ns)() = nullptr;
};

// Where the 720 x 400 picture goes in a window of this size: the largest 4:3 rectangle, centred
// (bars in the border colour around it). The picture is first enlarged by whole pixels to
// prescale_x x prescale_y times its size, then smoothly to the rectangle, so that only the last
// step of less than one pixel is blended; a rectangle that is a whole multiple stays sharp.
struct WindowLayout {
  SDL_Rect picture{0, 0, 0, 0};
  int prescale_x = 1;
  int prescale_y = 1;
};
WindowLayout layout_for(int window_width, int window_height);

// What the window ends the program through when it is closed.
struct EndRoles {
  TickSource* ticks = nullptr;
  ToneGenerator* tones = nullptr;
  ProgramExit* exit = nullptr;
};

struct FrameFigures {
  std::uint64_t frames = 0;     // pictures shown
  std::uint64_t rasters = 0;    // of those, drawn anew from the cells
  std::int64_t last_ns = 0;     // time the last one took, drawing to present
  std::int64_t longest_ns = 0;  // the longest so far
};

// Only one exists at a time.
class WindowPc final : public DisplayMemory, public Keyboard, public Waiter {
 public:
  // The window, or a one-line problem if it cannot open (no display, no usable font).
  static Result<std::unique_ptr<WindowPc>> open(const WindowOptions& options);
  ~WindowPc() override;
  WindowPc(const WindowPc&) = delete;
  WindowPc& operator=(const WindowPc&) = delete;

  void set_end_roles(EndRoles roles) { end_ = roles; }

  // --- Display ----------------------------------------------------------------------------
  CursorPlace initial_cursor() override { return {1, 1}; }  // a new window is a blank screen
  void set_border(std::uint8_t colour) override;
  void load_standard_palette() override {}  // the picture is always in the standard palette
  // Closes the window (the program is about to end); nothing is shown after it.
  void restore() override;
  void present() override;

  // --- Keyboard ---------------------------------------------------------------------------
  bool key_waiting() override;
  KeyCode take_key() override;

  // --- Waiter -----------------------------------------------------------------------------
  void wait_for_key(std::uint64_t timer_clocks) override;
  void sleep(std::uint64_t timer_clocks) override;

  // The music's waits (see WindowTickSource): sleeps until `news` no longer holds `seen`.
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen);

  // Safe at any time, also after the window has closed (for HostProgramExit).
  static void hand_back_window();

  // --- observation, for tests and measurements -----------------------------------------------
  // The 720 x 400 picture as the renderer holds it, 0x00RRGGBB a pixel.
  std::vector<std::uint32_t> screenshot();
  // The whole window as it is shown.
  std::vector<std::uint32_t> window_pixels(int& width, int& height);
  SDL_Window* sdl_window() const { return window_; }
  bool full_screen() const;
  const FrameFigures& frame_figures() const { return figures_; }

 private:
  WindowPc() = default;
  Result<void> create(const WindowOptions& options);
  // Takes in every event waiting, after waiting up to `timeout_ms` for the first (0: no wait).
  void pump_events(int timeout_ms);
  void handle(const SDL_Event& event);
  [[noreturn]] void end_on_close();
  std::int64_t now_ns() const { return clock_ns_(); }
  vga::PictureState picture_state(std::int64_t now_ns) const;
  // How long until the picture changes by itself (a blink), or -1 if it does not.
  std::int64_t ns_until_blink_change() const;
  // Sleeps until `deadline_ns`, or until a key waits if `until_key`, presenting on the way.
  void wait_until(std::int64_t deadline_ns, bool until_key);
  void render(bool present_it);
  // The texture enlarged by whole pixels for `layout`, made anew when the factors change;
  // nullptr when the picture is not enlarged first.
  SDL_Texture* prescaled_for(const WindowLayout& layout);
  // The window's pixels are new memory, which the kernel hands over page by page as the first
  // frame first writes to them (some 4 ms for a 1440 x 1080 window): a helper thread takes them
  // while the window is shown and the first picture made. It is done before anything else
  // touches the window, whose events may replace the surface.
  void start_taking_surface_pages();
  void finish_taking_surface_pages();
  void rasterise_if_changed(const vga::PictureState& state);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;      // the picture, 720 x 400
  SDL_Texture* prescaled_texture_ = nullptr;  // enlarged by whole pixels
  int prescaled_x_ = 0;
  int prescaled_y_ = 0;
  bool targets_supported_ = false;
  std::thread surface_pages_;  // see start_taking_surface_pages

  vga::CellGlyphs glyphs_{};

  vga::Raster raster_;
  bool shown_ = false;  // the window shows the current picture (no expose or resize since)
  std::int64_t start_ns_ = 0;
  std::int64_t (*clock_ns_)() = nullptr;

  std::deque<KeyCode> keys_;
  bool text_suppressed_ = false;  // the key press already gave the key: drop its text
  EndRoles end_;
  FrameFigures figures_;
};

// The music's tick source for a program in a window: everything goes to `inner` (the real
// tick source), except that the waits of the music sleep in the window's event wait, so that the
// window stays alive while a melody plays. The tick context wakes that wait through an SDL event
// whenever it has news for it.
class WindowTickSource final : public TickSource {
 public:
  WindowTickSource(TickSource& inner, WindowPc& window) : inner_(inner), window_(window) {}
  void start_fast_ticks(TickHandler handler) override;
  void stop_fast_ticks() override { inner_.stop_fast_ticks(); }
  void pass_tick_on() override { inner_.pass_tick_on(); }
  void acknowledge_tick() override { inner_.acknowledge_tick(); }
  void mask_tick() override { inner_.mask_tick(); }
  void unmask_tick() override { inner_.unmask_tick(); }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    window_.wait_for_news(news, seen);
  }

 private:
  TickSource& inner_;
  WindowPc& window_;
};

}  // namespace velloran::platform::window
