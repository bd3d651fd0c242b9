#include "platform/audio/live_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/host/host_clock.h"
#include "platform/host/signal_restore.h"

namespace velloran::platform::audio {

namespace {

constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
// A timer thread this far behind (the process was stopped) starts its pace afresh instead of
// rushing the blocks it missed.
constexpr std::int64_t catch_up_limit_ns = 250'000'000;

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

std::uint32_t default_block_frames(std::uint32_t rate) {
  // The largest power of two of at most 512 frames at 48 kHz, in time.
  std::uint32_t frames = 1;
  while (frames * 2 <= max_block_frames &&
         std::uint64_t{frames} * 2 * 48000 <= std::uint64_t{rate} * 512) {
    frames *= 2;
  }
  return frames;
}

LiveSpeaker::LiveSpeaker(const SoundOptions& options) : before_wait_(options.before_wait) {
  std::string why;
  if (options.mute) {
    note_ = "velloran: muted (--mute): the melodies kept their time in silence";
  } else if (const platform::host::ThreadSignalsBlocked blocked; open_sound_card(options, why)) {
    path_ = SoundPath::sound_card;
  } else {
    note_ = "velloran: no sound (" + one_line(why) + "): the melodies kept their time in silence";
  }
  if (path_ == SoundPath::timer_thread) {
    RenderOptions render = options.render;
    reset_engine(engine_, render);
    block_frames_ = options.block_frames != 0
                        ? std::min<std::uint32_t>(options.block_frames, max_block_frames)
                        : default_block_frames(render.rate);
    start_timer_thread();
  }
}

LiveSpeaker::~LiveSpeaker() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  stopping_ = true;
  if (timer_thread_.joinable()) timer_thread_.join();
}

bool LiveSpeaker::open_sound_card(const SoundOptions& options, std::string& why) {
  QuietStandardError quiet;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal keeps its own signal handling
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  auto open_at = [&](std::uint32_t rate, int changes, SDL_AudioSpec& have) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    block_frames_ = options.block_frames != 0
                        ? std::min<std::uint32_t>(options.block_frames, max_block_frames)
                        : default_block_frames(rate);
    want.samples = static_cast<Uint16>(block_frames_);
    want.callback = &LiveSpeaker::sound_card_callback;
    want.userdata = this;
    // Only the rate may differ: SDL converts channels and format, and keeps the block size.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  };
  SDL_AudioSpec have{};
  device_ = open_at(options.render.rate, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE, have);
  if (device_ != 0 && static_cast<std::uint32_t>(have.freq) != options.render.rate &&
      have.freq >= 8000 && have.freq <= 384000) {
    // The device runs at its own rate: open again there, with blocks of the same duration.
    const auto rate = static_cast<std::uint32_t>(have.freq);
    SDL_CloseAudioDevice(device_);
    device_ = open_at(rate, 0, have);
  }
  if (device_ == 0 || have.freq < 8000 || have.freq > 384000) {
    why = device_ == 0 ? SDL_GetError() : "unusable sample rate";
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  RenderOptions render = options.render;
  render.rate = static_cast<std::uint32_t>(have.freq);
  reset_engine(engine_, render);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void LiveSpeaker::sound_card_callback(void* self, std::uint8_t* stream, int bytes) {
  auto& speaker = *static_cast<LiveSpeaker*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
  while (frames > 0) {
    const std::size_t block = std::min(frames, max_block_frames);
    render_block(speaker.engine_, out, block);
    out += block;
    frames -= block;
  }
}

void LiveSpeaker::start_timer_thread() {
  scratch_.assign(block_frames_, 0.0f);
  timer_thread_ = platform::host::start_thread([this] { run_timer_thread(); });
}

void LiveSpeaker::run_timer_thread() {
  // Block k is rendered at start + k blocks, as a sound card would ask for it: absolute deadlines
  // on the monotonic clock, so no error adds up.
  const std::uint64_t rate = engine_.options.rate;
  std::int64_t start = host::steady_nanoseconds();
  std::uint64_t frames = 0;
  while (!stopping_.load()) {
    {
      std::lock_guard<std::mutex> masked(timer_lock_);
      render_block(engine_, scratch_.data(), block_frames_);
    }
    frames += block_frames_;
    const std::int64_t deadline =
        start + static_cast<std::int64_t>(frames / rate) * nanoseconds_per_second +
        static_cast<std::int64_t>(frames % rate * nanoseconds_per_second / rate);
    const std::int64_t now = host::steady_nanoseconds();
    if (now - deadline > catch_up_limit_ns) {
      start = now;
      frames = 0;
      continue;
    }
    sleep_until_ns(deadline);
  }
}

void LiveSpeaker::mask_tick() {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
  } else {
    timer_lock_.lock();
  }
}

void LiveSpeaker::unmask_tick() {
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
  } else {
    timer_lock_.unlock();
  }
}

void LiveSpeaker::wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) {
  engine_.watched_seen.store(seen);
  engine_.watched.store(&news);
  while (true) {
    // News is looked at before the hook and again after it, so a slow hook never delays the
    // answer to news that has come.
    const std::uint32_t woken = engine_.wake.load();
    if (news.load() != seen) break;
    if (before_wait_) before_wait_();
    if (news.load() != seen) break;
    engine_.wake.wait(woken);  // the renderer wakes it on news and every 50 ms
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
