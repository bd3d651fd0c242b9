#include "platform/web/web_pc.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <optional>

#include "platform/host/bios_keys.h"
#include "platform/host/cp437.h"
#include "platform/host/host_clock.h"

// What the page's script provides (web_library.js).
extern "C" {
// Sleeps for `ms` milliseconds (forever when negative) or until velloran_web_wake; the program's
// stack is put aside meanwhile and the browser runs.
void velloran_web_sleep(double ms);
void velloran_web_wake();
// Shows the 720 x 400 picture, 4 bytes a pixel (red, green, blue, 255), of which only the
// rectangle at (x, y), w x h pixels, has changed.
void velloran_web_show(const std::uint8_t* rgba, int x, int y, int w, int h);
void velloran_web_border(std::uint32_t rgb);
void velloran_web_full_screen();
void velloran_web_ended(int status);
// The text of the screen, its rows one to a line, for the page's mirror that screen readers read.
void velloran_web_screen_text(const char* utf8);
}

namespace velloran::platform::web {

namespace {

// The key callback is a plain function and finds its object here; set by the constructor and
// cleared by the destructor.
WebPc* the_pc = nullptr;

// The browser's clock counts milliseconds with fractions: 2.5 becomes 2500000 ns.
std::int64_t steady_ns() {
  return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

// EM_TRUE keeps the browser from acting on the key. The views in `press` point into the event, so
// they must not be kept after this call.
EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  if (the_pc == nullptr) return EM_FALSE;
  const DomKey press{event->key,          event->code,        event->shiftKey != 0,
                     event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0};
  return the_pc->press(press) ? EM_TRUE : EM_FALSE;
}

}  // namespace

WebPc::WebPc(const vga::Cp437Font& font)
    : glyphs_(vga::cell_glyphs(font)),
      rgba_(static_cast<std::size_t>(vga::picture_width) * vga::picture_height * 4, 255),
      start_ns_(steady_ns()) {
  the_pc = this;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_key_down);
}

WebPc::~WebPc() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  the_pc = nullptr;
}

void WebPc::set_border(std::uint8_t colour) {
  velloran_web_border(vga::vga_palette[colour & 0x0F]);
}

// From here on push_key drops keys and press leaves them to the browser.
void WebPc::restore() {
  taking_keys_ = false;
  keys_.clear();
}

std::int64_t WebPc::elapsed_ns() const {
  return steady_ns() - start_ns_;
}

void WebPc::present() {
  const vga::PictureState state =
      vga::picture_state_at(cursor_, cursor_visible_, vga::frame_at(elapsed_ns()));
  const std::optional<vga::CellRect> changed = vga::update_raster(raster_, glyphs_, cells_, state);
  if (!changed) return;
  ++rasters_;
  const int x = (changed->first_column - 1) * vga::cell_width;
  const int y = (changed->first_row - 1) * vga::cell_height;
  const int w = (changed->last_column - changed->first_column + 1) * vga::cell_width;
  const int h = (changed->last_row - changed->first_row + 1) * vga::cell_height;
  for (int line = y; line < y + h; ++line) {
    for (int column = x; column < x + w; ++column) {
      const std::size_t at = static_cast<std::size_t>(line) * vga::picture_width + column;
      const std::uint32_t pixel = raster_.pixels[at];
      rgba_[at * 4] = static_cast<std::uint8_t>(pixel >> 16);
      rgba_[at * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
      rgba_[at * 4 + 2] = static_cast<std::uint8_t>(pixel);
    }
  }
  velloran_web_show(rgba_.data(), x, y, w, h);
  mirror_text();
}

void WebPc::mirror_text() {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 1; column <= screen_columns; ++column) {
      const std::uint8_t code = cells_[cell_index(row, column)].code;
      // Frames, shades and blocks are pictures, not words: a screen reader would name each one.
      const bool words = code > 32 && code != 255 && (code < 0xB0 || code > 0xDF);
      char bytes[4];
      line.append(bytes, words ? host::encode_utf8(host::glyph_of_cp437(code), bytes) : 0);
      if (words) kept = line.size();
      if (!words) line += ' ';
    }
    line.resize(kept);
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    text += line.substr(start);
    text += '\n';
  }
  if (text == mirrored_) return;
  mirrored_ = text;
  velloran_web_screen_text(mirrored_.c_str());
}

// The queue must not be empty.
KeyCode WebPc::take_key() {
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

void WebPc::push_key(KeyCode key) {
  if (!taking_keys_) return;
  // Every key waits its turn, however many come at once (a long paste into the on-screen
  // keyboard's field): as on the terminal, where they wait with the terminal, none is lost.
  keys_.push_back(key);
  velloran_web_wake();
}

// True means the page keeps the key from the browser, even if a full queue dropped it.
bool WebPc::press(const DomKey& dom) {
  if (!taking_keys_) return false;
  const DomResult result = key_of_dom(dom);
  switch (result.meaning) {
    case DomMeaning::key:
      push_key(result.key);
      return true;
    case DomMeaning::full_screen:
      velloran_web_full_screen();
      return true;
    case DomMeaning::browser:
      break;
  }
  return false;
}

void WebPc::type_text(char32_t character) {
  if (character == '\n' || character == '\r') {
    push_key(host::key_of_ascii(13));
  } else if (character == '\b') {
    push_key(host::key_of_ascii(8));
  } else if (const auto key = host::key_of_typed_character(character)) {
    push_key(*key);
  }
}

void WebPc::wait_until(std::int64_t deadline_ns, bool until_key) {
  present();
  while (!(until_key && !keys_.empty())) {
    const std::int64_t now = steady_ns();
    if (now >= deadline_ns) return;
    std::int64_t wake = deadline_ns;
    const std::int64_t blink =
        vga::ns_until_blink_change(cursor_visible_, raster_.blinking_cells, now - start_ns_);
    if (blink >= 0) wake = std::min(wake, now + blink);
    // Without a deadline only a key (or news) wakes the page's wait.
    velloran_web_sleep(
        wake - now >= host::unbounded_wait_ns ? -1.0 : static_cast<double>(wake - now) / 1e6);
    present();
  }
}

void WebPc::wait_for_key(std::uint64_t timer_clocks) {
  wait_until(steady_ns() + host::nanoseconds_of_clocks(timer_clocks), true);
}

void WebPc::sleep(std::uint64_t timer_clocks) {
  wait_until(steady_ns() + host::nanoseconds_of_clocks(timer_clocks), false);
}

void WebPc::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  present();
  while (news.load(std::memory_order_acquire) == seen) {
    const std::int64_t blink =
        vga::ns_until_blink_change(cursor_visible_, raster_.blinking_cells, elapsed_ns());
    velloran_web_sleep(blink >= 0 ? static_cast<double>(blink) / 1e6 : -1.0);
    present();
  }
}

// Keys are given back to the browser before the page hears of the end; emscripten_force_exit does
// not return.
void WebProgramExit::exit_program(int status) {
  pc_.restore();
  velloran_web_ended(status);
  emscripten_force_exit(status);
  __builtin_unreachable();
}

void wake_page_wait() {
  velloran_web_wake();
}

}  // namespace velloran::platform::web
