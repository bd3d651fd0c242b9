#include "cli/live_play.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/song_text.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::cli {

namespace {

using Clock = std::chrono::steady_clock;

sigset_t stopping_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// The one line that shows how far the current melody has played, redrawn in place.
struct ProgressLine {
  std::mutex lock;
  bool shown = false;
  Clock::time_point start;
  double total_seconds = 0;

  void draw_locked(double elapsed) {
    if (elapsed > total_seconds) elapsed = total_seconds;
    std::printf("\r  %s / %s ", minutes_and_seconds_of(elapsed).c_str(),
                minutes_and_seconds_of(total_seconds).c_str());
    std::fflush(stdout);
  }
  void begin(double seconds) {
    std::lock_guard<std::mutex> hold(lock);
    start = Clock::now();
    total_seconds = seconds;
    shown = true;
    draw_locked(0);
  }
  void redraw() {
    std::lock_guard<std::mutex> hold(lock);
    if (shown) draw_locked(std::chrono::duration<double>(Clock::now() - start).count());
  }
  // The program was stopped for `paused` (Ctrl-Z): that time did not play.
  void skip(Clock::duration paused) {
    std::lock_guard<std::mutex> hold(lock);
    start += paused;
  }
  void finish() {
    std::lock_guard<std::mutex> hold(lock);
    if (!shown) return;
    draw_locked(total_seconds);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    shown = false;
  }
};

}  // namespace

int play_melodies(const std::vector<Melody>& melodies, const OpenSound& open_sound, bool mute) {
  // Blocked before the sound output starts its threads, so that only the watcher below sees them.
  const sigset_t signals = stopping_signals();
  sigset_t held = signals;
  sigaddset(&held, SIGCONT);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &held, &previous);

  SoundOutput output = open_sound(mute);
  music::init_music_output(*output.ticks, *output.tones);
  music::reset_music();

  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  ProgressLine progress;
  std::atomic<bool> done{false};
  // Watches for an interrupt, and redraws the progress line meanwhile. SIGCONT (held back here,
  // yet it still continues the program) says that the program was stopped since the last look.
  sigset_t watched = signals;
  sigaddset(&watched, SIGCONT);
  std::thread watcher([&] {
    const timespec interval{0, 100'000'000};
    Clock::time_point last_look = Clock::now();
    while (!done.load()) {
      const int signal = sigtimedwait(&watched, nullptr, &interval);
      if (signal == SIGCONT) {
        const Clock::time_point now = Clock::now();
        progress.skip(now - last_look);
        last_look = now;
        continue;
      }
      last_look = Clock::now();
      if (signal > 0) {
        // Silence first, from here: the tick masked, the speaker off and the tick stopped, so the
        // player cannot sound again; then a moment for the silence to reach the speaker.
        output.ticks->mask_tick();
        output.tones->speaker_off();
        output.ticks->stop_fast_ticks();
        output.ticks->unmask_tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (terminal) {
          std::lock_guard<std::mutex> hold(progress.lock);
          if (progress.shown) std::fputs("\n", stdout);
        }
        std::fflush(stdout);
        ::_exit(128 + signal);
      }
      if (terminal) progress.redraw();
    }
  });

  for (const Melody& melody : melodies) {
    progress.finish();
    const std::string length = minutes_and_seconds(melody.ticks);
    if (terminal) {
      std::printf("%s\n", melody.heading.c_str());
      progress.begin(platform::seconds_of_player_ticks(melody.ticks));
    } else {
      std::printf("%s (%s)\n", melody.heading.c_str(), length.c_str());
      std::fflush(stdout);
    }
    for (std::string_view phrase : melody.phrases) music::play_music(phrase);
  }
  music::wait_player_idle();
  progress.finish();
  music::shutdown_music_output();

  done = true;
  watcher.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  const std::string note = output.note ? output.note() : std::string();
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  return 0;
}

}  // namespace velloran::cli
