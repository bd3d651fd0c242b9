#include "platform/audio/live_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/host/host_clock.h"
#include "platform/host/shared_library.h"
#include "platform/host/signal_restore.h"

namespace velloran::platform::audio {

namespace {

constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
// A timer thread this far behind (the process was stopped) starts its pace afresh instead of
// rushing the blocks it missed.
constexpr std::int64_t catch_up_limit_ns = 250'000'000;
// How long a render waits for the application to answer the news it was woken for. It answers
// in microseconds; the card has a whole block in hand, so the wait costs the sound nothing.
constexpr auto answer_wait = std::chrono::milliseconds(10);

// Sleeps until `deadline` on the steady clock (host::steady_nanoseconds, CLOCK_MONOTONIC).
void sleep_until_ns(std::int64_t deadline) {
  timespec at{};
  at.tv_sec = static_cast<time_t>(deadline / nanoseconds_per_second);
  at.tv_nsec = static_cast<long>(deadline % nanoseconds_per_second);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// Sound libraries may write to standard error while a device opens, which would land on the
// terminal's picture; their complaints come back in the one note line instead.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text.empty() ? std::string("unknown reason") : text;
}

}  // namespace

namespace {

// The largest power of two of at most `limit` frames and of at most `frames_at_48k` frames at
// 48 kHz in time.
std::uint32_t power_of_two_block(std::uint32_t rate, std::uint32_t frames_at_48k,
                                 std::uint32_t limit) {
  std::uint32_t frames = 1;
  while (frames * 2 <= limit &&
         std::uint64_t{frames} * 2 * 48000 <= std::uint64_t{rate} * frames_at_48k) {
    frames *= 2;
  }
  return frames;
}

}  // namespace

// The player's timing lives in the renderer and the application answers its news at the moment
// of the music it came at (render_answering), so a block's length moves no onset: it sets how
// often the card's thread, or the timer thread standing in for it, wakes, and how far the
// screens run ahead of the sound.
std::uint32_t default_block_frames(std::uint32_t rate) {
  return power_of_two_block(rate, 4096, max_block_frames);
}

std::uint32_t default_card_block_frames(std::uint32_t rate) {
  // A sound server asks for a block in several parts, each a wake-up; below about 170 ms its
  // requests come some 50 times a second.
  return power_of_two_block(rate, 8192, max_card_block_frames);
}

std::uint32_t LiveSpeaker::timer_block_frames(std::uint32_t rate) const {
  return asked_block_frames_ != 0 ? std::min<std::uint32_t>(asked_block_frames_, max_block_frames)
                                  : default_block_frames(rate);
}

LiveSpeaker::LiveSpeaker(const SoundOptions& options)
    : before_wait_(options.before_wait), asked_block_frames_(options.block_frames) {
  // The step table is built on the sound thread, so that the first screen does not wait for it.
  reset_engine(engine_, options.render, false);
  block_frames_ = timer_block_frames(options.render.rate);
  scratch_.assign(max_block_frames, 0.0f);
  if (options.mute) {
    card_usable_ = false;
    path_ = SoundPath::timer_thread;
    note_ = "velloran: muted (--mute): the melodies kept their time in silence";
    tried_ = true;
  }
  // The ending signals blocked in it, so that SDL's threads, started from it, have them blocked
  // too.
  sound_thread_ = platform::host::start_thread([this] { run_sound_thread(); });
}

LiveSpeaker::~LiveSpeaker() {
  {
    const std::lock_guard hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  answered_.notify_all();
  sound_thread_.join();
}

bool LiveSpeaker::at_rest() const {
  return engine_settled(engine_) && engine_.watched.load() == nullptr;
}

void LiveSpeaker::wait_until_tried() const {
  std::unique_lock hold(lock_);
  if (tried_) return;
  try_wanted_ = true;
  changed_.notify_all();
  changed_.wait(hold, [&] { return tried_; });
}

SoundPath LiveSpeaker::path() const {
  wait_until_tried();
  const std::lock_guard hold(lock_);
  return path_;
}

std::string LiveSpeaker::stderr_note() const {
  wait_until_tried();
  const std::lock_guard hold(lock_);
  return note_;
}

std::uint32_t LiveSpeaker::rate() const {
  wait_until_tried();
  const std::lock_guard hold(lock_);
  return engine_.options.rate;
}

std::uint32_t LiveSpeaker::block_frames() const {
  wait_until_tried();
  const std::lock_guard hold(lock_);
  return path_ == SoundPath::sound_card && card_block_frames_ != 0 ? card_block_frames_
                                                                   : block_frames_;
}

bool LiveSpeaker::asleep() const {
  const std::lock_guard hold(lock_);
  return tried_ && output_ == Output::none;
}

std::uint64_t LiveSpeaker::card_openings() const {
  const std::lock_guard hold(lock_);
  return openings_;
}

// The sound thread opens and closes the card, and renders on the timer's pace when there is no
// card. It sleeps whenever the speaker is at rest.
void LiveSpeaker::run_sound_thread() {
  // Before anything renders: the timer renders here, and the card is opened from here.
  prepare_step_table();
  std::unique_lock hold(lock_);
  while (!stopping_) {
    switch (output_) {
      case Output::card:
        changed_.wait(hold, [&] { return stopping_ || card_settled_ || card_lost_; });
        if (stopping_) break;
        if (card_lost_) {
          // The card went away mid-play: the timer takes over at the frame where it stopped.
          close_sound_card(hold);
          card_usable_ = false;
          path_ = SoundPath::timer_thread;
          note_ =
              "velloran: no sound (the sound device was lost): the melodies kept their time in "
              "silence";
          output_ = Output::timer;
          pace_start_ns_ = host::steady_nanoseconds();
          pace_frames_ = 0;
        } else {
          card_settled_ = false;
          if (at_rest()) {
            close_sound_card(hold);
            output_ = Output::none;
          }
        }
        break;
      case Output::timer:
        if (at_rest()) {
          output_ = Output::none;
        } else {
          run_timer_block(hold);
        }
        break;
      default:
        changed_.wait(hold, [&] { return stopping_ || !at_rest() || (try_wanted_ && !tried_); });
        if (stopping_) break;
        if (card_usable_ && open_sound_card(hold)) break;
        if (at_rest()) break;
        output_ = Output::timer;
        pace_start_ns_ = host::steady_nanoseconds();
        pace_frames_ = 0;
        break;
    }
  }
  if (device_ != 0) close_sound_card(hold);
  // SDL keeps its error text per thread; this thread's goes with it.
  if (const host::SdlLibrary* sdl = host::sdl_if_open()) sdl->TLSCleanup();
}

bool LiveSpeaker::open_sound_card(std::unique_lock<std::mutex>& hold) {
  output_ = Output::opening;
  const bool first = openings_ == 0;
  const std::uint32_t engine_rate = engine_.options.rate;
  hold.unlock();
  std::string why;
  SDL_AudioSpec have{};
  std::uint32_t device = 0;
  std::uint32_t frames = 0;
  {
    QuietStandardError quiet;
    // SDL2 is opened with the first note; without it the melodies keep their time as they do
    // without a card.
    const bool loaded = host::sdl_library(why) != nullptr;
    // The terminal keeps its own signal handling.
    if (loaded) host::sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!loaded || host::sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (loaded) why = host::sdl().GetError();
    } else {
      auto open_at = [&](std::uint32_t rate, int changes) {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        frames = asked_block_frames_ != 0
                     ? std::min<std::uint32_t>(asked_block_frames_, max_card_block_frames)
                     : default_card_block_frames(rate);
        want.samples = static_cast<Uint16>(frames);
        want.callback = &LiveSpeaker::sound_card_callback;
        want.userdata = this;
        // Only the rate may differ: SDL converts channels and format, and keeps the block size.
        return host::sdl().OpenAudioDevice(nullptr, 0, &want, &have, changes);
      };
      // The first time the card may choose its rate; after that the renderer's rate stays, and
      // SDL converts if the card has changed.
      device = open_at(engine_rate, first ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
      if (device != 0 && static_cast<std::uint32_t>(have.freq) != engine_rate &&
          have.freq >= 8000 && have.freq <= 384000) {
        // The device runs at its own rate: open again there, with blocks of the same duration.
        host::sdl().CloseAudioDevice(device);
        device = open_at(static_cast<std::uint32_t>(have.freq), 0);
      }
      if (device == 0 || have.freq < 8000 || have.freq > 384000) {
        why = device == 0 ? host::sdl().GetError() : "unusable sample rate";
        if (device != 0) host::sdl().CloseAudioDevice(device);
        device = 0;
        host::sdl().QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  hold.lock();
  tried_ = true;
  changed_.notify_all();
  if (device == 0) {
    output_ = Output::none;
    card_usable_ = false;
    path_ = SoundPath::timer_thread;
    note_ = "velloran: no sound (" + one_line(why) + "): the melodies kept their time in silence";
    return false;
  }
  const auto rate = static_cast<std::uint32_t>(have.freq);
  if (rate != engine_.options.rate) {
    if (change_rate(engine_, rate)) {
      block_frames_ = timer_block_frames(rate);
    } else {
      // Notes were queued meanwhile at the renderer's rate: keep it, and let SDL convert.
      hold.unlock();
      host::sdl().CloseAudioDevice(device);
      host::sdl().QuitSubSystem(SDL_INIT_AUDIO);
      hold.lock();
      ++openings_;
      return open_sound_card(hold);
    }
  }
  ++openings_;
  device_ = device;
  card_block_frames_ = frames;
  output_ = Output::card;
  card_settled_ = false;
  card_lost_ = false;
  // Started unlocked: SDL holds its device's lock around the callback, which takes ours.
  hold.unlock();
  host::sdl().PauseAudioDevice(device, 0);
  hold.lock();
  return true;
}

void LiveSpeaker::close_sound_card(std::unique_lock<std::mutex>& hold) {
  // The callback may be waiting for the lock while SDL holds its device: close unlocked, with
  // the callback told to render nothing.
  output_ = Output::closing;
  const std::uint32_t device = device_;
  hold.unlock();
  host::sdl().CloseAudioDevice(device);
  host::sdl().QuitSubSystem(SDL_INIT_AUDIO);
  hold.lock();
  device_ = 0;
}

void LiveSpeaker::sound_card_callback(void* self, std::uint8_t* stream, int bytes) {
  auto& speaker = *static_cast<LiveSpeaker*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
  std::unique_lock hold(speaker.lock_);
  if (speaker.output_ != Output::card) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  if (host::sdl().GetAudioDeviceStatus(speaker.device_) == SDL_AUDIO_STOPPED) {
    // SDL goes on calling at roughly the card's pace when the device is gone; the timer keeps
    // the time exactly from this frame on.
    speaker.output_ = Output::closing;
    speaker.card_lost_ = true;
    speaker.changed_.notify_all();
    std::fill(out, out + frames, 0.0f);
    return;
  }
  speaker.render_answering(out, frames, hold, Output::card);
  if (speaker.output_ != Output::card) return;
  if (!speaker.card_settled_ && speaker.at_rest()) {
    speaker.card_settled_ = true;
    speaker.changed_.notify_all();
  }
}

// Renders in parts of about 5 ms. After a part that woke the application's wait, the render waits
// (unlocked) until the application waits again, so that what it does on the news, such as the
// next phrase joining the queue, acts at that moment of the music, as it would at the tick on
// the PC, however far ahead of the card's clock the block runs. Frames left when `output` stops
// being the output are silence.
void LiveSpeaker::render_answering(float* out, std::size_t frames,
                                   std::unique_lock<std::mutex>& hold, Output output) {
  const std::size_t part_frames =
      std::clamp<std::size_t>(engine_.options.rate / 200, 1, max_block_frames);
  while (frames > 0) {
    if (output_ != output) {
      std::fill(out, out + frames, 0.0f);
      return;
    }
    const std::size_t part = std::min(frames, part_frames);
    const std::uint64_t waits = waits_begun_;
    render_block(engine_, out, part);
    out += part;
    frames -= part;
    if (engine_.woke_in_block && frames > 0) {
      render_awaits_answer_ = true;
      answered_.wait_for(hold, answer_wait, [&] { return waits_begun_ != waits || stopping_; });
      render_awaits_answer_ = false;
    }
  }
}

void LiveSpeaker::run_timer_block(std::unique_lock<std::mutex>& hold) {
  // Block k is rendered at start + k blocks, as a sound card would ask for it: absolute deadlines
  // on the monotonic clock, so no error adds up.
  render_answering(scratch_.data(), block_frames_, hold, Output::timer);
  const std::uint64_t rate = engine_.options.rate;
  pace_frames_ += block_frames_;
  const std::int64_t deadline =
      pace_start_ns_ + static_cast<std::int64_t>(pace_frames_ / rate) * nanoseconds_per_second +
      static_cast<std::int64_t>(pace_frames_ % rate * nanoseconds_per_second / rate);
  const std::int64_t now = host::steady_nanoseconds();
  if (now - deadline > catch_up_limit_ns) {
    pace_start_ns_ = now;
    pace_frames_ = 0;
    return;
  }
  hold.unlock();
  sleep_until_ns(deadline);
  hold.lock();
}

void LiveSpeaker::mask_tick() {
  lock_.lock();
}

void LiveSpeaker::unmask_tick() {
  // A role operation may have woken the speaker from its rest.
  const bool wake = output_ == Output::none && !at_rest();
  lock_.unlock();
  if (wake) changed_.notify_all();
}

// A render that woke the application waits until the application waits again (render_answering).
void LiveSpeaker::answer_render(std::unique_lock<std::mutex>& hold) {
  ++waits_begun_;
  const bool awaited = render_awaits_answer_;
  hold.unlock();
  if (awaited) answered_.notify_all();
}

void LiveSpeaker::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  engine_.watched_seen.store(seen);
  {
    // A wait keeps the speaker awake, so that its wake-ups come.
    std::unique_lock hold(lock_);
    engine_.watched.store(&news);
    const bool wake = output_ == Output::none;
    answer_render(hold);
    if (wake) changed_.notify_all();
  }
  for (bool woken_for_display = false;; woken_for_display = true) {
    // News is looked at before the hook and again after it, so a slow hook never delays the
    // answer to news that has come.
    const std::uint32_t woken = engine_.wake.load();
    if (news.load() != seen) break;
    if (woken_for_display) {
      // Nothing for the music to do: the render goes on before the display's hook runs.
      std::unique_lock hold(lock_);
      answer_render(hold);
    }
    const std::int64_t change_ns = before_wait_ ? before_wait_() : -1;
    {
      // The renderer wakes the wait on news, and after as many frames as the display asks for.
      const std::lock_guard hold(lock_);
      set_wake_interval(engine_, change_ns);
    }
    if (news.load() != seen) break;
    engine_.wake.wait(woken);
  }
  engine_.watched.store(nullptr);
}

void LiveSpeaker::start_fast_ticks(TickHandler handler) {
  audio::start_fast_ticks(engine_, handler);
}

void LiveSpeaker::stop_fast_ticks() {
  audio::stop_fast_ticks(engine_);
}

void LiveSpeaker::speaker_on() {
  audio::speaker_on(engine_);
}

void LiveSpeaker::set_tone_divisor(std::uint16_t divisor) {
  audio::set_tone_divisor(engine_, divisor);
}

void LiveSpeaker::speaker_off() {
  audio::speaker_off(engine_);
}

std::unique_ptr<LiveSpeaker> open_sound_output(const SoundOptions& options) {
  return std::make_unique<LiveSpeaker>(options);
}

}  // namespace velloran::platform::audio

#if defined(__SANITIZE_THREAD__)
// SDL's ALSA back end starts a hot-plug thread that can end without being joined (a stop and
// continue of the process ends it), which ThreadSanitizer reports as a leak at exit; it is SDL's
// thread, not ours.
extern "C" const char* __tsan_default_suppressions() {
  return "thread:libSDL2\n";
}
#endif
