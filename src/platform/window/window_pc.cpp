#include "platform/window/window_pc.h"

#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/host/host_clock.h"
#include "platform/host/shared_library.h"
#include "platform/host/signal_restore.h"
#include "platform/window/window_keys.h"

namespace velloran::platform::window {

// The VGA's font and picture, which the window shows.
using vga::cell_glyphs;
using vga::Cp437Font;
using vga::frame_at;
using vga::load_vga_font;
using vga::ns_until_blink_change;
using vga::picture_height;
using vga::picture_state_at;
using vga::picture_width;
using vga::PictureState;
using vga::update_raster;
using vga::vga_font_package;
using vga::vga_palette;

namespace {

constexpr std::size_t key_queue_capacity = 1024;
// The music's waits look at their news again after this long even without a wake-up event (the
// tick context sends one for news).
constexpr int news_recheck_ms = 500;
constexpr int minimum_width = 320;
constexpr int minimum_height = 240;

// What the tick context shares with the window's wait for music news.
struct NewsWatch {
  std::atomic<TickHandler> handler{nullptr};
  // Null while no wait for news is under way; relay_tick then sends no wake-up.
  std::atomic<const std::atomic<std::uint32_t>*> news{nullptr};
  std::atomic<std::uint32_t> seen{0};
  // Limits a wait to one wake-up event, however many ticks pass before the window takes it.
  std::atomic<bool> wake_sent{false};
  std::atomic<Uint32> wake_event{0};
};
// At namespace level because relay_tick is a free function and gets no object to find this
// through.
NewsWatch watch;

// Set once a window is open and cleared by its destructor; open refuses a second window in
// between.
std::atomic<WindowPc*> the_window{nullptr};

void relay_tick() {
  if (const TickHandler handler = watch.handler.load(std::memory_order_acquire)) handler();
  const std::atomic<std::uint32_t>* news = watch.news.load(std::memory_order_acquire);
  if (news == nullptr) return;
  if (news->load(std::memory_order_acquire) == watch.seen.load(std::memory_order_acquire)) return;
  if (watch.wake_sent.exchange(true, std::memory_order_acq_rel)) return;
  SDL_Event wake{};
  wake.type = watch.wake_event.load(std::memory_order_relaxed);
  host::sdl().PushEvent(&wake);
}

int milliseconds_until(std::int64_t deadline_ns, std::int64_t now_ns) {
  // A deadline already past counts as 0. The rest is rounded up, 1.2 ms to 2 ms, so that a wait
  // does not wake just short of its time and go round again. The cap of 1,000,000 ms keeps the
  // value well inside an int; wait_until loops, so longer waits still run their full length.
  const std::int64_t ns = std::max<std::int64_t>(0, deadline_ns - now_ns);
  return static_cast<int>(std::min<std::int64_t>((ns + 999'999) / 1'000'000, 1'000'000));
}

// A 4:3 window that suits the desktop: 1440 x 1080, 1080 x 810 or 720 x 540, whichever is the
// largest that leaves room on the screen.
void default_size(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  host::sdl().GetDisplayUsableBounds(0, &usable);
  for (const int w : {1440, 1080, 720}) {
    width = w;
    height = w * 3 / 4;
    if (width <= usable.w * 9 / 10 && height <= usable.h * 9 / 10) return;
  }
}

}  // namespace

// Tries the full width first and goes by the height if that is too tall. For 1920 x 1080 the
// height would be 1440, so the picture becomes 1440 x 1080 with 240 pixels of border left and
// right. The enlargement is then 1440 / 720 = 2 across and 1080 / 400 = 2 down, rounded down so
// that it does not exceed the rectangle.
WindowLayout layout_for(int window_width, int window_height) {
  WindowLayout layout;
  int width = window_width;
  int height = width * 3 / 4;
  if (height > window_height) {
    height = window_height;
    width = height * 4 / 3;
  }
  // A window of no width or height still gets a rectangle of at least one pixel.
  width = std::max(width, 1);
  height = std::max(height, 1);
  layout.picture = {(window_width - width) / 2, (window_height - height) / 2, width, height};
  layout.prescale_x = std::max(1, width / picture_width);
  layout.prescale_y = std::max(1, height / picture_height);
  return layout;
}

Result<std::unique_ptr<WindowPc>> WindowPc::open(const WindowOptions& options) {
  if (the_window.load() != nullptr) return Problem{"a window is open already"};
  std::unique_ptr<WindowPc> window(new WindowPc);
  // SDL's threads (and those of the graphics libraries) leave the program's signals to the main
  // thread.
  Result<void> created;
  {
    const host::ThreadSignalsBlocked blocked;
    created = window->create(options);
  }
  if (!created) return created.problem();
  the_window.store(window.get());
  return window;
}

Result<void> WindowPc::create(const WindowOptions& options) {
  const Result<Cp437Font> font = load_vga_font(options.font_path);
  if (!font) {
    return Problem{font.problem().message + " (install the Debian package " + vga_font_package +
                   ")"};
  }
  glyphs_ = cell_glyphs(*font);
  // SDL2 is opened now, not as the program starts: without it there is no window, as without a
  // desktop.
  if (std::string missing; host::sdl_library(missing) == nullptr) {
    return Problem{"no display for the window: " + missing};
  }

  // A desktop says where it is; without one SDL would try the console's graphics or fall back on
  // a window nobody sees (which only a test asks for, by naming the driver).
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool desktop =
      std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (asked == nullptr && !desktop) {
    return Problem{"no display for the window: neither DISPLAY nor WAYLAND_DISPLAY is set"};
  }
  // The desktop's own driver only: SDL's trying one after another would print the failures of
  // the others, and end on an invisible window.
  if (asked == nullptr) {
    host::sdl().SetHint(SDL_HINT_VIDEODRIVER,
                        std::getenv("DISPLAY") != nullptr ? "x11" : "wayland");
  }
  // The host's own signal handling stays in force: SDL is not to turn signals into a close.
  host::sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  host::sdl().SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (host::sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string problem = std::string("no display for the window: ") + host::sdl().GetError();
    if (const char* display = std::getenv("DISPLAY"); asked == nullptr && display != nullptr) {
      problem += std::string(" (DISPLAY is ") + display + ")";
    }
    return Problem{problem};
  }
  const char* driver = host::sdl().GetCurrentVideoDriver();
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                               std::strcmp(driver, "dummy") == 0);
  if (invisible && (asked == nullptr || ::strcasecmp(asked, driver) != 0)) {
    host::sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return Problem{
        "no display for the window: the desktop named in DISPLAY or WAYLAND_DISPLAY does not "
        "answer"};
  }
  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) default_size(width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // SDL's own renderer, drawing into the window's surface with the processor: the picture is one
  // texture enlarged, redrawn a few times a second at most, and this way no graphics library
  // (Mesa, and LLVM with its software drivers) is loaded for it, which took 80 MB and most of the
  // start. SDL_RENDER_DRIVER in the environment still chooses another.
  host::sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
  host::sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = host::sdl().CreateWindow("Velloran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
  if (window_ != nullptr) renderer_ = host::sdl().CreateRenderer(window_, -1, 0);
  SDL_RendererInfo info{};
  if (renderer_ != nullptr && host::sdl().GetRendererInfo(renderer_, &info) == 0 &&
      info.name != nullptr && std::strcmp(info.name, "software") == 0) {
    start_taking_surface_pages();
  }
  if (window_ != nullptr) host::sdl().ShowWindow(window_);
  if (renderer_ != nullptr) {
    frame_texture_ =
        host::sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  picture_width, picture_height);
  }
  if (frame_texture_ == nullptr) {
    const std::string problem = std::string("no display for the window: ") + host::sdl().GetError();
    finish_taking_surface_pages();
    if (renderer_ != nullptr) host::sdl().DestroyRenderer(renderer_);
    if (window_ != nullptr) host::sdl().DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    host::sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return Problem{problem};
  }
  targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  // The enlarged picture's texture is made now, while the window's pages are being taken.
  int output_width = 0;
  int output_height = 0;
  host::sdl().GetRendererOutputSize(renderer_, &output_width, &output_height);
  prescaled_for(layout_for(output_width, output_height));
  host::sdl().SetWindowMinimumSize(window_, minimum_width, minimum_height);
  watch.wake_event.store(host::sdl().RegisterEvents(1));
  host::sdl().StartTextInput();
  clock_ns_ = options.clock_ns != nullptr ? options.clock_ns : host::steady_nanoseconds;
  start_ns_ = now_ns();
  return {};
}

WindowPc::~WindowPc() {
  restore();
  the_window.store(nullptr);
}

void WindowPc::hand_back_window() {
  // Nothing of the host's needs putting back: the window goes with the process.
}

// The mask keeps the colour within the palette's 16 entries. The border is not part of the raster,
// so `shown_` is cleared to have it drawn even when no cell has changed.
void WindowPc::set_border(std::uint8_t colour) {
  border_ = colour & 0x0F;
  shown_ = false;
}

void WindowPc::restore() {
  finish_taking_surface_pages();
  if (window_ == nullptr) return;
  if (prescaled_texture_ != nullptr) host::sdl().DestroyTexture(prescaled_texture_);
  host::sdl().DestroyTexture(frame_texture_);
  host::sdl().DestroyRenderer(renderer_);
  host::sdl().DestroyWindow(window_);
  prescaled_texture_ = nullptr;
  frame_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  host::sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowPc::full_screen() const {
  return window_ != nullptr && (host::sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

PictureState WindowPc::picture_state(std::int64_t now_ns) const {
  return picture_state_at(cursor_, cursor_visible_, frame_at(now_ns - start_ns_));
}

std::int64_t WindowPc::ns_until_blink_change() const {
  // The namespace is spelled out because this method's own name hides the free function.
  return window::ns_until_blink_change(cursor_visible_, raster_.blinking_cells,
                                       now_ns() - start_ns_);
}

void WindowPc::rasterise_if_changed(const PictureState& state) {
  if (!update_raster(raster_, glyphs_, cells_, state)) return;
  host::sdl().UpdateTexture(frame_texture_, nullptr, raster_.pixels.data(),
                            picture_width * static_cast<int>(sizeof(std::uint32_t)));
  shown_ = false;
  ++figures_.rasters;
}

SDL_Texture* WindowPc::prescaled_for(const WindowLayout& layout) {
  if (!targets_supported_ || (layout.prescale_x == 1 && layout.prescale_y == 1)) return nullptr;
  if (prescaled_texture_ == nullptr || prescaled_x_ != layout.prescale_x ||
      prescaled_y_ != layout.prescale_y) {
    if (prescaled_texture_ != nullptr) host::sdl().DestroyTexture(prescaled_texture_);
    prescaled_texture_ = host::sdl().CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
        picture_width * layout.prescale_x, picture_height * layout.prescale_y);
    prescaled_x_ = layout.prescale_x;
    prescaled_y_ = layout.prescale_y;
  }
  return prescaled_texture_;
}

void WindowPc::start_taking_surface_pages() {
  SDL_Surface* surface = host::sdl().GetWindowSurface(window_);
  if (surface == nullptr || surface->pixels == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t last =
      first + static_cast<std::uintptr_t>(surface->pitch) * static_cast<std::uintptr_t>(surface->h);
  const std::uintptr_t begin = first / page * page;
  const std::uintptr_t end = (last + page - 1) / page * page;
  try {
    // Taking a page writable leaves what it holds as it is; a kernel without the advice refuses
    // it, and the first frame takes the pages itself.
    surface_pages_ = host::start_thread([begin, end] {
      ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    });
  } catch (const std::system_error&) {
    // As without the advice.
  }
}

void WindowPc::finish_taking_surface_pages() {
  if (surface_pages_.joinable()) surface_pages_.join();
}

void WindowPc::render(bool present_it) {
  finish_taking_surface_pages();
  int width = 0;
  int height = 0;
  host::sdl().GetRendererOutputSize(renderer_, &width, &height);
  const WindowLayout layout = layout_for(width, height);
  const std::uint32_t border = vga_palette[border_];
  host::sdl().SetRenderTarget(renderer_, nullptr);
  host::sdl().SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16),
                                 static_cast<Uint8>(border >> 8), static_cast<Uint8>(border), 255);
  // Only the bars around the picture: the picture covers the rest, and a whole clear would
  // write every pixel of the window twice.
  const SDL_Rect& picture = layout.picture;
  const SDL_Rect bars[] = {
      {0, 0, width, picture.y},
      {0, picture.y + picture.h, width, height - picture.y - picture.h},
      {0, picture.y, picture.x, picture.h},
      {picture.x + picture.w, picture.y, width - picture.x - picture.w, picture.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) host::sdl().RenderFillRect(renderer_, &bar);
  }
  SDL_Texture* source = frame_texture_;
  if (SDL_Texture* prescaled = prescaled_for(layout)) {
    host::sdl().SetRenderTarget(renderer_, prescaled);
    host::sdl().SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
    host::sdl().RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
    host::sdl().SetRenderTarget(renderer_, nullptr);
    source = prescaled;
  }
  const bool exact =
      layout.picture.w == picture_width * (source == frame_texture_ ? 1 : prescaled_x_) &&
      layout.picture.h == picture_height * (source == frame_texture_ ? 1 : prescaled_y_);
  host::sdl().SetTextureScaleMode(source, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  host::sdl().RenderCopy(renderer_, source, nullptr, &layout.picture);
  if (present_it) host::sdl().RenderPresent(renderer_);
}

void WindowPc::present() {
  if (window_ == nullptr) return;
  const std::int64_t began = host::steady_nanoseconds();
  rasterise_if_changed(picture_state(now_ns()));
  // Nothing new to show: no frame is counted and the times stay as they are.
  if (shown_) return;
  render(true);
  shown_ = true;
  const std::int64_t took = host::steady_nanoseconds() - began;
  ++figures_.frames;
  figures_.last_ns = took;
  figures_.longest_ns = std::max(figures_.longest_ns, took);
}

void WindowPc::pump_events(int timeout_ms) {
  if (window_ == nullptr) return;
  finish_taking_surface_pages();
  SDL_Event event;
  if (timeout_ms != 0) {  // -1: as long as it takes
    if (host::sdl().WaitEventTimeout(&event, timeout_ms) == 0) return;
    handle(event);
  }
  while (host::sdl().PollEvent(&event) != 0) handle(event);
}

void WindowPc::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      end_on_close();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) end_on_close();
      shown_ = false;  // exposed, resized, shown again: draw it anew
      return;
    case SDL_KEYDOWN: {
      const PressResult press = key_of_press(event.key.keysym);
      text_suppressed_ = press.meaning != PressMeaning::text_follows;
      if (press.meaning == PressMeaning::full_screen) {
        host::sdl().SetWindowFullscreen(window_, full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        shown_ = false;
      } else if (press.meaning == PressMeaning::key && keys_.size() < key_queue_capacity) {
        keys_.push_back(press.key);
      }
      return;
    }
    case SDL_TEXTINPUT:
      if (text_suppressed_) return;
      for (const char32_t character : characters_of_utf8(event.text.text)) {
        const std::optional<KeyCode> key = key_of_text(character);
        if (key && keys_.size() < key_queue_capacity) keys_.push_back(*key);
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      raster_.valid = false;
      shown_ = false;
      if (prescaled_texture_ != nullptr) host::sdl().DestroyTexture(prescaled_texture_);
      prescaled_texture_ = nullptr;
      return;
    default:
      return;
  }
}

void WindowPc::end_on_close() {
  // The normal end, without waiting for the notes still queued: the user asked to stop.
  if (end_.ticks != nullptr) {
    // Ticks are held off and the fast rate stopped before the speaker is silenced, so that no tick
    // can start another note in between. Only then are ticks let through again.
    end_.ticks->mask_tick();
    end_.ticks->stop_fast_ticks();
  }
  if (end_.tones != nullptr) end_.tones->speaker_off();
  if (end_.ticks != nullptr) end_.ticks->unmask_tick();
  restore();
  if (end_.exit != nullptr) end_.exit->exit_program(0);
  // Reached when no exit role was set; it also keeps the promise not to return.
  std::exit(0);
}

bool WindowPc::key_waiting() {
  if (keys_.empty()) pump_events(0);
  return !keys_.empty();
}

// The queue must not be empty, so call key_waiting first and go on only if it says true.
KeyCode WindowPc::take_key() {
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowPc::wait_until(std::int64_t deadline_ns, bool until_key) {
  present();
  pump_events(0);
  while (!(until_key && !keys_.empty())) {
    const std::int64_t now = host::steady_nanoseconds();
    if (now >= deadline_ns) return;
    std::int64_t wake = deadline_ns;
    const std::int64_t blink = ns_until_blink_change();
    if (blink >= 0) wake = std::min(wake, now + blink);
    // Nothing to show at any time: only an event wakes the wait.
    pump_events(wake - now >= host::unbounded_wait_ns ? -1 : milliseconds_until(wake, now));
    present();
  }
}

void WindowPc::wait_for_key(std::uint64_t timer_clocks) {
  wait_until(host::steady_nanoseconds() + host::nanoseconds_of_clocks(timer_clocks), true);
}

// Keys struck meanwhile do not shorten the sleep; they stay queued.
void WindowPc::sleep(std::uint64_t timer_clocks) {
  wait_until(host::steady_nanoseconds() + host::nanoseconds_of_clocks(timer_clocks), false);
}

// `seen` and the cleared flag are stored before `news`, because a tick that finds `news` set goes
// on to read both. News that came before these stores is caught by the loop's own test.
void WindowPc::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  watch.seen.store(seen, std::memory_order_release);
  watch.wake_sent.store(false, std::memory_order_release);
  watch.news.store(&news, std::memory_order_release);
  while (news.load(std::memory_order_acquire) == seen) {
    int timeout = news_recheck_ms;
    const std::int64_t blink = ns_until_blink_change();
    // At least 1, since 0 would poll without sleeping, and at most the 50 ms recheck.
    if (blink >= 0) timeout = std::clamp(milliseconds_until(blink, 0), 1, timeout);
    pump_events(timeout);
    present();
  }
  watch.news.store(nullptr, std::memory_order_release);
}

void WindowTickSource::start_fast_ticks(TickHandler handler) {
  // Stored before the ticks start, so the first one already finds its handler.
  watch.handler.store(handler, std::memory_order_release);
  inner_.start_fast_ticks(relay_tick);
}

std::vector<std::uint32_t> WindowPc::screenshot() {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(picture_width) * picture_height, 0);
  if (window_ == nullptr) return out;
  finish_taking_surface_pages();
  rasterise_if_changed(picture_state(now_ns()));
  if (!targets_supported_) return raster_.pixels;
  SDL_Texture* target = host::sdl().CreateTexture(
      renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, picture_width, picture_height);
  if (target == nullptr) return raster_.pixels;
  host::sdl().SetRenderTarget(renderer_, target);
  host::sdl().SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
  host::sdl().RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
  host::sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, out.data(),
                               picture_width * static_cast<int>(sizeof(std::uint32_t)));
  host::sdl().SetRenderTarget(renderer_, nullptr);
  host::sdl().DestroyTexture(target);
  for (std::uint32_t& pixel : out) pixel &= 0xFFFFFF;  // the unused byte may read as anything
  shown_ = false;
  return out;
}

std::vector<std::uint32_t> WindowPc::window_pixels(int& width, int& height) {
  width = 0;
  height = 0;
  if (window_ == nullptr) return {};
  rasterise_if_changed(picture_state(now_ns()));
  host::sdl().GetRendererOutputSize(renderer_, &width, &height);
  render(false);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
  host::sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, out.data(),
                               width * static_cast<int>(sizeof(std::uint32_t)));
  for (std::uint32_t& pixel : out) pixel &= 0xFFFFFF;
  host::sdl().RenderPresent(renderer_);
  shown_ = true;
  return out;
}

}  // namespace velloran::platform::window
