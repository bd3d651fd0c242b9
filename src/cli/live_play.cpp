#include "cli/live_play.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/notation/karaoke_line.h"
#include "cli/notation/score.h"
#include "cli/song_setting.h"
#include "cli/song_text.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/signals.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::cli {

namespace {

using Clock = std::chrono::steady_clock;

// A stop from the terminal, taken by the watcher below: there it cannot overtake an interrupt
// that came just before it (the lowest pending signal is taken first), and the program stops
// with SIGTSTP's own default action.
void stop_here() {
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  ::raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop_only, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop_only, nullptr);
}

// The one line that shows how far the current melody has played, redrawn in place; under it,
// while a song with words plays, the line being sung.
struct ProgressLine {
  std::mutex lock;
  bool shown = false;
  Clock::time_point start;
  double total_seconds = 0;
  bool lyric_row = false;  // a lyric line is shown under the progress line
  std::string lyric;       // with its marks for the terminal
  std::string drawn;       // the last picture sent, so that a still one is not sent again

  void draw_locked(double elapsed) {
    if (elapsed > total_seconds) elapsed = total_seconds;
    std::string picture = "\r  " + minutes_and_seconds_of(elapsed) + " / " +
                          minutes_and_seconds_of(total_seconds) + " ";
    if (lyric_row) picture += "\x1b[K\n  " + lyric + "\x1b[K\x1b[A\r";
    if (picture == drawn) return;
    drawn = picture;
    std::fputs(picture.c_str(), stdout);
    std::fflush(stdout);
  }
  void begin(double seconds) {
    std::lock_guard<std::mutex> hold(lock);
    start = Clock::now();
    total_seconds = seconds;
    shown = true;
    lyric_row = false;
    drawn.clear();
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
  void show_lyric(std::string line) {
    std::lock_guard<std::mutex> hold(lock);
    if (!shown) return;
    lyric_row = true;
    lyric = std::move(line);
    draw_locked(std::chrono::duration<double>(Clock::now() - start).count());
  }
  // What ends the lines drawn, leaving the cursor at the start of a fresh line.
  const char* line_ending() const { return lyric_row ? "\n\n" : "\n"; }
  void finish() {
    std::lock_guard<std::mutex> hold(lock);
    if (!shown) return;
    draw_locked(total_seconds);
    std::fputs(line_ending(), stdout);
    std::fflush(stdout);
    shown = false;
  }
};

// The words of the melodies, placed on the schedule of all the melodies back to back.
struct SungWords {
  struct Part {
    std::uint64_t start = 0;  // schedule tick of the melody's first note
    std::optional<notation::Score> score;
    std::size_t stanza = 0;
  };
  std::vector<Part> parts;
  bool any = false;
  int last_part = -1;
  int last_line = -1;

  explicit SungWords(const std::vector<Melody>& melodies) {
    std::map<int, std::size_t> times_played;
    std::uint64_t start = 0;
    for (const Melody& melody : melodies) {
      Part& part = parts.emplace_back();
      part.start = start;
      start += melody.ticks;
      if (melody.song == 0) continue;
      auto score = notation::score_of(app::song_record(melody.song));
      if (!score || score->stanza_count == 0) continue;
      part.stanza = times_played[melody.song]++ % static_cast<std::size_t>(score->stanza_count);
      part.score = std::move(*score);
      any = true;
    }
  }

  // Shows what is sung at schedule tick `tick`: on a terminal under the progress line, else each
  // line of words as it comes.
  void show(std::uint64_t tick, bool terminal, ProgressLine& progress) {
    int index = static_cast<int>(parts.size()) - 1;
    while (index > 0 && parts[static_cast<std::size_t>(index)].start > tick) --index;
    const Part& part = parts[static_cast<std::size_t>(index)];
    if (!part.score) return;
    const notation::KaraokeView view =
        notation::karaoke_view(*part.score, part.stanza, tick - part.start);
    if (view.line_number < 0) return;
    if (terminal) {
      // Two columns of indent and one for the cursor: a line that wrapped would break the
      // redraw in place.
      const std::size_t width = output_width();
      progress.show_lyric(
          notation::marked_line(notation::fit_to_width(view, width > 3 ? width - 3 : 1)));
    } else if (index != last_part || view.line_number != last_line) {
      std::printf("  %s\n", view.line.c_str());
      std::fflush(stdout);
    }
    last_part = index;
    last_line = view.line_number;
  }
};

// Silence first, from here: the tick masked, the speaker off and the tick stopped, so that the
// player cannot sound again; then a moment for the silence to reach the speaker, the progress
// lines ended, and the program ended as the signal asks.
[[noreturn]] void end_on_signal(int signal, const SoundOutput& output, ProgressLine& progress,
                                bool terminal) {
  output.ticks->mask_tick();
  output.tones->speaker_off();
  output.ticks->stop_fast_ticks();
  output.ticks->unmask_tick();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  if (terminal) {
    std::lock_guard<std::mutex> hold(progress.lock);
    if (progress.shown) std::fputs(progress.line_ending(), stdout);
  }
  std::fflush(stdout);
  ::_exit(128 + signal);
}

// What the watcher thread looks after while the melodies play.
struct Watch {
  const sigset_t& watched;  // the ending signals, SIGCONT and SIGTSTP, held back elsewhere
  const std::atomic<bool>& done;
  const SoundOutput& output;
  notation::CountingTicks& counted_ticks;
  SungWords& words;
  ProgressLine& progress;
  bool terminal;
};

// Watches for an interrupt, and redraws the progress line and the words meanwhile. SIGCONT (held
// back, yet it still continues the program) says that the program was stopped since the last
// look.
void watch(const Watch& w) {
  // Often enough for the shortest notes when words are shown.
  const timespec interval{0, w.words.any ? 15'000'000 : 100'000'000};
  const auto interval_length = std::chrono::nanoseconds(interval.tv_nsec);
  Clock::time_point last_look = Clock::now();
  // The longest time without a look beyond the interval since the last SIGCONT: the stop. (The
  // wait may first come back for its time-out once the program runs again.)
  Clock::duration unseen{0};
  while (!w.done.load()) {
    const int signal = sigtimedwait(&w.watched, nullptr, &interval);
    const Clock::time_point now = Clock::now();
    unseen = std::max<Clock::duration>(unseen, now - last_look - interval_length);
    last_look = now;
    if (signal == SIGTSTP) {
      stop_here();
      continue;
    }
    if (signal == SIGCONT) {
      w.progress.skip(unseen);
      unseen = Clock::duration{0};
      continue;
    }
    if (signal > 0) end_on_signal(signal, w.output, w.progress, w.terminal);
    if (w.words.any)
      if (const std::optional<std::uint64_t> tick = w.counted_ticks.position())
        w.words.show(*tick, w.terminal, w.progress);
    if (w.terminal) w.progress.redraw();
  }
}

// Each melody in turn under its heading, with its progress line on a terminal and its length
// otherwise; returns once the player is idle.
void play_in_turn(const std::vector<Melody>& melodies, ProgressLine& progress, bool terminal) {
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
}

}  // namespace

int play_melodies(const std::vector<Melody>& melodies, const OpenSound& open_sound, bool mute) {
  // Blocked before the sound output starts its threads, so that only the watcher below sees them.
  const sigset_t signals = platform::ending_signal_set();
  sigset_t held = signals;
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGTSTP);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &held, &previous);

  SoundOutput output = open_sound(mute);
  // The words follow the ticks the player has played, never the clock, so they keep step.
  notation::CountingTicks counted_ticks(*output.ticks);
  music::init_music_output(counted_ticks, *output.tones);
  SungWords words(melodies);
  music::reset_music();

  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  ProgressLine progress;
  std::atomic<bool> done{false};
  const Watch watched{held, done, output, counted_ticks, words, progress, terminal};
  std::thread watcher = platform::start_thread([&watched] { watch(watched); });

  play_in_turn(melodies, progress, terminal);
  music::shutdown_music_output();

  done = true;
  watcher.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  const std::string note = output.note ? output.note() : std::string();
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  return 0;
}

}  // namespace velloran::cli
