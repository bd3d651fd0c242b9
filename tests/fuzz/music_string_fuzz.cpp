// Any bytes as a music string, from any settings, with variables to refer to (numbers of every
// type, a string made of more of the input, a string that refers to itself). Listed without sound
// and then played on the simulated PC, where a fatal error ends the program by an exception.
// Checks: nothing crashes; the settings stay in their ranges; every entry is a sound the player
// can make; checking and listing agree; what is heard is what was listed, and a fault is fatal
// error 5 after the notes before it have played.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "engine_hooks.h"
#include "fuzz_require.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/sim/simulated_pc.h"

namespace {

using namespace velloran;
using music::MusicState;
using music::NoteEntry;
using platform::sim::ToneEvent;

void require_in_range(const MusicState& s) {
  require(s.octave <= 6);
  require(s.default_length >= 1 && s.default_length <= 64);
  require(s.tempo >= 32 && s.tempo <= 255);
  require(s.whole_note_ticks == music::ticks_in_four_minutes / s.tempo);
  require(s.substring_depth == 0);
}

MusicState settings_from(FuzzedDataProvider& input) {
  MusicState s;
  s.play_mode = input.ConsumeBool() ? music::PlayMode::background : music::PlayMode::foreground;
  s.octave = input.ConsumeIntegralInRange<std::uint16_t>(0, 6);
  s.default_length = input.ConsumeIntegralInRange<std::uint16_t>(1, 64);
  s.tempo = input.ConsumeIntegralInRange<std::uint16_t>(32, 255);
  s.whole_note_ticks = static_cast<std::uint16_t>(music::ticks_in_four_minutes / s.tempo);
  s.articulation = static_cast<music::Articulation>(input.ConsumeIntegralInRange(0, 2));
  return s;
}

// The tone changes of `notes` played back to back from idle, the first appended at `at`.
std::vector<ToneEvent> tones_of(const std::vector<NoteEntry>& notes, std::uint64_t at) {
  using platform::sim::player_ticks;
  if (notes.empty()) return {};
  std::vector<ToneEvent> events{{at, ToneEvent::Kind::speaker_on, music::rest_divisor}};
  at += player_ticks(1);
  for (const NoteEntry& note : notes) {
    events.push_back({at, ToneEvent::Kind::divisor, note.tone_divisor});
    at += player_ticks(note.sounding_ticks);
    if (note.silent_ticks != 0) {
      events.push_back({at, ToneEvent::Kind::divisor, music::rest_divisor});
      at += player_ticks(note.silent_ticks);
    }
  }
  events.push_back({at, ToneEvent::Kind::speaker_off, 0});
  return events;
}

std::uint64_t ticks_of(const std::vector<NoteEntry>& notes) {
  std::uint64_t ticks = 0;
  for (const NoteEntry& note : notes) ticks += note.sounding_ticks + note.silent_ticks;
  return ticks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  MusicState start = settings_from(input);
  const auto int32_value = input.ConsumeIntegral<std::int32_t>();
  const auto int16_value = input.ConsumeIntegral<std::int16_t>();
  const float float_value = input.ConsumeBool() ? std::numeric_limits<float>::quiet_NaN()
                                                : input.ConsumeFloatingPoint<float>();
  const double double_value = input.ConsumeBool() ? std::numeric_limits<double>::infinity()
                                                  : input.ConsumeFloatingPoint<double>();
  const std::string substring_text = input.ConsumeRandomLengthString(64);
  const std::string text = input.ConsumeRemainingBytesAsString();

  // Locations 0 to 5, one of each kind; 6 refers to itself.
  music::forget_music_variables();
  const music::MusicString substring = substring_text;
  const std::string self_text = "C X" + music::music_reference(3, 6);
  const music::MusicString self = self_text;
  require(music::register_music_variable(&int32_value) == 0);
  require(music::register_music_variable(&int16_value) == 1);
  require(music::register_music_variable(&substring) == 2);
  require(music::register_music_variable(&float_value) == 3);
  require(music::register_music_variable(&double_value) == 4);
  const music::MusicString whole = text;
  require(music::register_music_variable(&whole) == 5);
  require(music::register_music_variable(&self) == 6);

  MusicState state = start;
  const music::Interpretation listed = music::interpret_music(text, state);
  require_in_range(state);
  for (const NoteEntry& note : listed.notes) {
    require(note.tone_divisor >= music::rest_divisor);
    require(note.sounding_ticks >= 1);
    require(note.sounding_ticks + note.silent_ticks <= 2u * music::ticks_in_four_minutes / 32);
  }
  if (listed.error) {
    require(listed.error->column >= 1);
    require(listed.error->substring_depth <= music::max_substring_depth);
    require(!listed.error->cause.empty());
    if (listed.error->substring_depth == 0) require(listed.error->column <= text.size() + 1);
  }

  // Checking from the start settings finds the fault that listing from them finds.
  MusicState fresh;
  const music::Interpretation from_start = music::interpret_music(text, fresh);
  const std::optional<music::MusicError> checked = music::validate_music(text);
  require(checked.has_value() == from_start.error.has_value());
  if (checked) {
    require(checked->column == from_start.error->column);
    require(checked->substring_depth == from_start.error->substring_depth);
    require(checked->cause == from_start.error->cause);
  }

  // Played from the start settings: heard as listed. Long tunes are left to the listing.
  if (ticks_of(from_start.notes) > 200'000) return 0;
  platform::sim::SimulatedPc pc;
  console::start_console({pc, pc, pc, pc, pc});
  music::init_music_output(pc, pc);
  music::reset_music();
  console::set_music_hooks(testing::engine_hooks());
  const std::size_t log_start = pc.tone_log().size();
  int status = -1;
  try {
    music::play_music(text);
    music::wait_player_idle();
  } catch (const platform::sim::ProgramEnded& ended) {
    status = ended.status;
  }
  require(status == (from_start.error ? 5 : -1));
  require(!pc.speaker_is_on());
  require(music::music_state().substring_depth == 0);
  std::vector<ToneEvent> heard(pc.tone_log().begin() + static_cast<std::ptrdiff_t>(log_start),
                               pc.tone_log().end());
  if (status == 5 && !heard.empty()) heard.pop_back();  // the end step closes the speaker again
  require(heard == tones_of(from_start.notes, 0));
  music::forget_music_variables();
  return 0;
}
