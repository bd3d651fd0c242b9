#pragma once
// A simulated PC with the console and the music engine started on it, wired as main wires them.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine_hooks.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "sim_console.h"

namespace velloran::platform::sim {
inline void PrintTo(const ToneEvent& event, std::ostream* out) {
  static constexpr const char* kinds[] = {"on", "divisor", "off"};
  *out << "{" << event.time << " (tick " << event.time / clocks_per_player_tick << "), "
       << kinds[static_cast<int>(event.kind)] << ", " << event.divisor << "}";
}
}  // namespace velloran::platform::sim

namespace velloran::testing {

class SimMusic : public SimConsole {
 protected:
  explicit SimMusic(platform::sim::SimOptions options = {}) : SimConsole(options) {
    music::init_music_output(pc, pc);
    music::reset_music();
    music::forget_music_variables();
    console::set_music_hooks(engine_hooks());
    log_start = pc.tone_log().size();
  }
  // The variables registered by a test die with it.
  ~SimMusic() override { music::forget_music_variables(); }

  // The tone changes since the fixture started.
  std::vector<platform::sim::ToneEvent> tones() const {
    const auto& log = pc.tone_log();
    return {log.begin() + static_cast<std::ptrdiff_t>(log_start), log.end()};
  }

  std::size_t log_start = 0;
};

// The tone changes of `notes` played from idle, the first appended at `append_time`: the speaker
// opens at once, each entry sounds from the next tick on with no gap, and the speaker closes on
// the tick the last part ends.
inline std::vector<platform::sim::ToneEvent> tones_of(const std::vector<music::NoteEntry>& notes,
                                                      std::uint64_t append_time) {
  using platform::sim::player_ticks;
  using Kind = platform::sim::ToneEvent::Kind;
  std::vector<platform::sim::ToneEvent> events{{append_time, Kind::speaker_on, 36}};
  std::uint64_t at = append_time + player_ticks(1);
  for (const music::NoteEntry& note : notes) {
    events.push_back({at, Kind::divisor, std::max<std::uint16_t>(note.tone_divisor, 36)});
    at += player_ticks(note.sounding_ticks);
    if (note.silent_ticks != 0) {
      events.push_back({at, Kind::divisor, 36});
      at += player_ticks(note.silent_ticks);
    }
  }
  events.push_back({at, Kind::speaker_off, 0});
  return events;
}

// Ticks from the first note's start to the end of the last one.
inline std::uint64_t ticks_of(const std::vector<music::NoteEntry>& notes) {
  std::uint64_t ticks = 0;
  for (const music::NoteEntry& note : notes) ticks += note.sounding_ticks + note.silent_ticks;
  return ticks;
}

}  // namespace velloran::testing
