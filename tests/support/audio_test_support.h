#pragma once
// Helpers for the sound tests: a small note player driven from the tick (the music subsystem's
// player in miniature), and a detector that finds the notes in rendered samples.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/speaker_render.h"
#include "platform/sound.h"

namespace velloran::testing {

struct ScriptNote {
  std::uint16_t divisor;
  std::uint32_t sounding_ticks;
  std::uint32_t silent_ticks;
};

// Plays its notes from the tick, one phase after another, then turns the speaker off and stops
// the ticks. One at a time; the tick handler reaches it through `current`.
struct ScriptPlayer {
  platform::TickSource* ticks = nullptr;
  platform::ToneGenerator* tone = nullptr;
  std::vector<ScriptNote> notes;  // appended only with the tick masked
  std::size_t next_note = 0;
  std::uint32_t phase_left = 0;
  std::uint32_t pending_silent = 0;
  bool playing = false;
  std::atomic<std::uint32_t> news{0};
  std::atomic<std::uint32_t> left_in_last_phase{
      ~0u};  // the current phase, once the last note is taken
  std::atomic<bool> idle{true};

  static inline ScriptPlayer* current = nullptr;

  static void tick() {
    ScriptPlayer& p = *current;
    if (--p.phase_left == 0) p.next_phase();
    p.left_in_last_phase = p.next_note == p.notes.size() ? p.phase_left : ~0u;
    p.ticks->acknowledge_tick();
    p.news.fetch_add(1);
    p.news.notify_all();
  }

  void next_phase() {
    if (pending_silent != 0) {
      phase_left = pending_silent;
      pending_silent = 0;
      tone->set_tone_divisor(platform::inaudible_divisor);
      return;
    }
    if (next_note == notes.size()) {
      tone->speaker_off();
      ticks->stop_fast_ticks();
      playing = false;
      idle = true;
      return;
    }
    const ScriptNote& note = notes[next_note++];
    phase_left = note.sounding_ticks;
    pending_silent = note.silent_ticks;
    tone->set_tone_divisor(std::max<std::uint16_t>(note.divisor, platform::inaudible_divisor));
  }

  // Appends notes (masking the tick) and starts the player if it is idle.
  void play(const std::vector<ScriptNote>& more) {
    ticks->mask_tick();
    current = this;
    notes.insert(notes.end(), more.begin(), more.end());
    left_in_last_phase = ~0u;
    if (!playing) {
      playing = true;
      idle = false;
      ticks->start_fast_ticks(&ScriptPlayer::tick);
      tone->speaker_on();
      phase_left = 1;
      pending_silent = 0;
    }
    ticks->unmask_tick();
  }

  void wait_until(auto condition) {
    while (true) {
      const std::uint32_t seen = news.load();
      if (condition()) return;
      ticks->wait_for_news(news, seen);
    }
  }
  void wait_idle() {
    wait_until([&] { return idle.load(); });
  }
  // Returns once the last queued note's last phase has at most `margin` ticks left.
  void wait_near_end(std::uint32_t margin) {
    wait_until([&] { return idle.load() || left_in_last_phase.load() <= margin; });
  }
};

// Where each note lies in rendered samples: a note starts where the magnitude first rises through
// half the square's level after a quiet stretch, and ends where it last falls through it.
struct FoundNote {
  double onset = 0;  // frames, with fraction
  double end = 0;
  std::vector<double> rises;  // upward zero crossings of the square's edges, frames
  // From the least-squares slope of the crossing times.
  double frequency(std::uint32_t rate) const {
    const double n = static_cast<double>(rises.size());
    if (rises.size() < 2) return 0;
    double mean_k = (n - 1) / 2, mean_t = 0;
    for (double t : rises) mean_t += t / n;
    double covariance = 0, variance = 0;
    for (std::size_t k = 0; k < rises.size(); ++k) {
      covariance += (static_cast<double>(k) - mean_k) * (rises[k] - mean_t);
      variance += (static_cast<double>(k) - mean_k) * (static_cast<double>(k) - mean_k);
    }
    return rate / (covariance / variance);
  }
};

class NoteFinder {
 public:
  explicit NoteFinder(double threshold, int quiet_frames = 8)
      : threshold_(threshold), quiet_needed_(quiet_frames) {}

  void feed(float sample) {
    const double y = sample;
    const double a = std::fabs(y);
    const double prev_a = std::fabs(prev_);
    const double at = static_cast<double>(index_) - 1;
    if (index_ > 0) {
      if (prev_a < threshold_ && a >= threshold_) {
        if (!in_note_) {
          in_note_ = true;
          current_ = FoundNote{};
          current_.onset = at + (threshold_ - prev_a) / (a - prev_a);
        }
      }
      if (prev_a >= threshold_ && a < threshold_)
        last_fall_ = at + (prev_a - threshold_) / (prev_a - a);
      if (in_note_ && prev_ < 0 && y >= 0 && y - prev_ > threshold_) {
        current_.rises.push_back(at + (-prev_) / (y - prev_));
      }
    }
    quiet_run_ = a < threshold_ ? quiet_run_ + 1 : 0;
    if (in_note_ && quiet_run_ >= quiet_needed_) {
      in_note_ = false;
      current_.end = last_fall_;
      notes_.push_back(current_);
    }
    prev_ = y;
    ++index_;
  }
  void feed(const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) feed(samples[i]);
  }
  template <typename Range>
  void feed_all(const Range& samples) {
    for (float s : samples) feed(s);
  }
  std::vector<FoundNote>& notes() { return notes_; }

 private:
  double threshold_;
  int quiet_needed_;
  double prev_ = 0;
  std::uint64_t index_ = 0;
  bool in_note_ = false;
  int quiet_run_ = 0;
  double last_fall_ = 0;
  FoundNote current_;
  std::vector<FoundNote> notes_;
};

// Where the notes of a script start and end, in player ticks after the start of the player.
struct ScriptTimes {
  std::uint64_t sounding_from;  // the tick on which the note starts
  std::uint64_t sounding_to;    // the tick on which its sounding part ends
};
// The modified Bessel function of the first kind, order 0, by its series: the Kaiser window's
// shape, computed here apart from the renderer's own.
inline double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 500 && term > sum * 1e-18; ++k) {
    term *= x * x / 4 / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

inline std::vector<ScriptTimes> script_times(const std::vector<ScriptNote>& notes) {
  std::vector<ScriptTimes> times;
  std::uint64_t tick = 1;
  for (const ScriptNote& note : notes) {
    times.push_back({tick, tick + note.sounding_ticks});
    tick += note.sounding_ticks + note.silent_ticks;
  }
  return times;
}

// The frame (with fraction) at which tick `k` after a start at `start_subclocks` falls.
inline double tick_frame(std::uint64_t start_subclocks, std::uint64_t k, std::uint32_t rate) {
  return platform::audio::frames_at(start_subclocks +
                                    k * platform::clocks_per_player_tick * std::uint64_t{rate});
}

}  // namespace velloran::testing
