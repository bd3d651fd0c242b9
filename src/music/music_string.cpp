#include "music/music_string.h"

#include <cmath>
#include <cstdlib>

#include "console/characters.h"

namespace velloran::music {

namespace {

MusicState the_state;
std::vector<MusicVariable> variables;

// Semitones of the letters A to G.
constexpr std::array<std::uint8_t, 7> letter_semitone{9, 11, 0, 2, 4, 5, 7};
// Right shifts that give the silent part, by Articulation.
constexpr std::array<std::uint8_t, 3> articulation_shift{3, 1, 16};

enum class Fault : std::uint8_t {
  none,
  not_a_command,
  missing_number,
  tempo_out_of_range,
  octave_out_of_range,
  default_length_out_of_range,
  note_number_out_of_range,
  length_out_of_range,
  mode_missing,
  mode_unknown,
  no_sharp,
  no_flat,
  reference_short,
  reference_not_string,
  reference_unregistered,
  nesting_too_deep,
};

struct FaultReport {
  Fault fault = Fault::none;
  std::size_t column = 0;
  std::uint16_t depth = 0;
  std::uint8_t letter = 0;  // the command or note letter
  std::uint32_t value = 0;  // the number, character or type byte at fault
  explicit operator bool() const { return fault != Fault::none; }
};

struct Cursor {
  const unsigned char* at;
  const unsigned char* end;
  const unsigned char* start;
};

Cursor cursor_over(MusicString text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  return {begin, begin + text.size(), begin};
}

void skip_blanks(Cursor& cursor) {
  while (cursor.at != cursor.end && console::is_blank(*cursor.at)) ++cursor.at;
}

std::uint8_t upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - ('a' - 'A')) : c;
}

const MusicVariable* variable_at(std::uint32_t location) {
  return location < variables.size() ? &variables[location] : nullptr;
}

std::uint32_t location_of(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

std::optional<std::uint16_t> in_number_range(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= 0.0 && rounded <= 65535.0)) return std::nullopt;  // NaN fails too
  return static_cast<std::uint16_t>(rounded);
}

// The value of a numeric reference of type `type` to `location`, if it gives a number.
std::optional<std::uint16_t> referenced_number(std::uint8_t type, std::uint32_t location) {
  const MusicVariable* variable = variable_at(location);
  if (variable == nullptr || static_cast<std::uint8_t>(reference_type_of(*variable)) != type) {
    return std::nullopt;
  }
  switch (static_cast<ReferenceType>(type)) {
    case ReferenceType::int32: {
      const std::int32_t value = *std::get<const std::int32_t*>(*variable);
      if (value < 0 || value > 65535) return std::nullopt;
      return static_cast<std::uint16_t>(value);
    }
    case ReferenceType::int16: {
      const std::int16_t value = *std::get<const std::int16_t*>(*variable);
      if (value < 0) return std::nullopt;
      return static_cast<std::uint16_t>(value);
    }
    case ReferenceType::float32:
      return in_number_range(*std::get<const float*>(*variable));
    case ReferenceType::float64:
      return in_number_range(*std::get<const double*>(*variable));
    case ReferenceType::music_string:
      break;
  }
  return std::nullopt;
}

// A number: decimal digits that fit in 16 bits, or "=" and a numeric reference. Blanks before
// either (and after the "=") are skipped. A run of digits that overflows is consumed up to the
// digit that overflowed; a reference that gives no number is consumed with its five bytes (or
// the rest of the string when fewer remain). Both count as no number.
std::optional<std::uint16_t> read_number(Cursor& cursor) {
  skip_blanks(cursor);
  if (cursor.at == cursor.end) return std::nullopt;
  if (*cursor.at == '=') {
    ++cursor.at;
    skip_blanks(cursor);
    if (cursor.end - cursor.at < 5) {
      cursor.at = cursor.end;
      return std::nullopt;
    }
    const unsigned char* reference = cursor.at;
    cursor.at += 5;
    return referenced_number(reference[0], location_of(reference + 1));
  }
  if (*cursor.at < '0' || *cursor.at > '9') return std::nullopt;
  std::uint32_t value = 0;
  while (cursor.at != cursor.end && *cursor.at >= '0' && *cursor.at <= '9') {
    value = value * 10 + (*cursor.at++ - '0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::size_t column_of(const Cursor& cursor, const unsigned char* at) {
  return static_cast<std::size_t>(at - cursor.start) + 1;
}

// Where one interpretation has got to: the string being read, the strings that "X" left open
// to come back to, and the settings it changes.
struct Reading {
  Cursor cursor;
  std::array<Cursor, max_substring_depth> saved{};
  std::uint16_t depth = 0;
  MusicState& state;
};

// A note or rest read up to its length; the dots after it are still to come.
struct Tone {
  std::uint16_t divisor = rest_divisor;
  std::uint32_t duration = 0;
  std::int8_t accidental = 0;  // as written: 1 a sharp, -1 a flat
};

// A note or rest of `length` (4 a quarter note) at the tempo in force.
Tone tone_of(const Reading& r, std::uint16_t divisor, std::uint16_t length) {
  return {divisor, static_cast<std::uint32_t>(r.state.whole_note_ticks / length), 0};
}

// What one command did: a fault, which ends the interpretation, or a note or rest to queue, or
// (neither) only a change of settings.
struct Step {
  FaultReport fault{};
  std::optional<Tone> tone{};
};

FaultReport fault_at(const Reading& r, Fault fault, const unsigned char* at, std::uint8_t letter,
                     std::uint32_t value) {
  return {fault, column_of(r.cursor, at), r.depth, letter, value};
}

// The number after command `letter`, which must lie in `low` to `high`: its value, or the fault.
struct Argument {
  std::uint16_t value = 0;
  FaultReport fault{};
};

Argument argument(Reading& r, std::uint8_t letter, std::uint16_t low, std::uint16_t high,
                  Fault out_of_range) {
  skip_blanks(r.cursor);
  const unsigned char* at = r.cursor.at;
  const std::optional<std::uint16_t> number = read_number(r.cursor);
  if (!number) return {0, fault_at(r, Fault::missing_number, at, letter, 0)};
  if (*number < low || *number > high) return {0, fault_at(r, out_of_range, at, letter, *number)};
  return {*number, {}};
}

Step octave_down(Reading& r) {
  if (r.state.octave > 0) --r.state.octave;
  return {};
}

Step octave_up(Reading& r) {
  if (r.state.octave < 6) ++r.state.octave;
  return {};
}

Step set_default_length(Reading& r) {
  const Argument length = argument(r, 'L', 1, 64, Fault::default_length_out_of_range);
  if (!length.fault) r.state.default_length = length.value;
  return {length.fault};
}

Step set_octave(Reading& r) {
  const Argument octave = argument(r, 'O', 0, 6, Fault::octave_out_of_range);
  if (!octave.fault) r.state.octave = octave.value;
  return {octave.fault};
}

Step set_tempo(Reading& r) {
  const Argument tempo = argument(r, 'T', 32, 255, Fault::tempo_out_of_range);
  if (!tempo.fault) {
    r.state.tempo = tempo.value;
    r.state.whole_note_ticks = static_cast<std::uint16_t>(ticks_in_four_minutes / tempo.value);
  }
  return {tempo.fault};
}

// "N": note 1 to 84 counted in semitones from octave 0's C, or 0 for a rest, in the default
// length.
Step numbered_note(Reading& r) {
  const Argument note = argument(r, 'N', 0, 84, Fault::note_number_out_of_range);
  if (note.fault) return {note.fault};
  const std::uint16_t n = note.value;
  const auto divisor =
      n == 0 ? rest_divisor
             : static_cast<std::uint16_t>(note_divisor_table[(n - 1) % 12] >> ((n - 1) / 12));
  return {{}, tone_of(r, divisor, r.state.default_length)};
}

// "M" and the letter right after it: play mode or articulation.
Step set_mode(Reading& r) {
  if (r.cursor.at == r.cursor.end) return {fault_at(r, Fault::mode_missing, r.cursor.at, 'M', 0)};
  const std::uint8_t letter = *r.cursor.at;
  switch (upper(letter)) {
    case 'F':
      r.state.play_mode = PlayMode::foreground;
      break;
    case 'B':
      r.state.play_mode = PlayMode::background;
      break;
    case 'N':
      r.state.articulation = Articulation::normal;
      break;
    case 'L':
      r.state.articulation = Articulation::legato;
      break;
    case 'S':
      r.state.articulation = Articulation::staccato;
      break;
    default:
      return {fault_at(r, Fault::mode_unknown, r.cursor.at, 'M', letter)};
  }
  ++r.cursor.at;
  return {};
}

// "X" and a reference to a string variable: that string is read in place, then the rest of this
// one.
Step open_substring(Reading& r, const unsigned char* command_at) {
  skip_blanks(r.cursor);
  const unsigned char* reference = r.cursor.at;
  if (r.cursor.end - reference < 5) return {fault_at(r, Fault::reference_short, reference, 'X', 0)};
  if (reference[0] != static_cast<std::uint8_t>(ReferenceType::music_string)) {
    return {fault_at(r, Fault::reference_not_string, reference, 'X', reference[0])};
  }
  const std::uint32_t location = location_of(reference + 1);
  const MusicVariable* variable = variable_at(location);
  if (variable == nullptr || !std::holds_alternative<const MusicString*>(*variable)) {
    return {fault_at(r, Fault::reference_unregistered, reference, 'X', location)};
  }
  if (r.depth == max_substring_depth) {
    return {fault_at(r, Fault::nesting_too_deep, command_at, 'X', max_substring_depth)};
  }
  r.cursor.at += 5;
  r.saved[r.depth++] = r.cursor;
  r.state.substring_depth = r.depth;
  r.cursor = cursor_over(*std::get<const MusicString*>(*variable));
  return {};
}

// The length after a note or rest: 1 to 64, or none for the default length.
Step with_length(Reading& r, std::uint8_t letter, std::uint16_t divisor) {
  skip_blanks(r.cursor);
  const unsigned char* length_at = r.cursor.at;
  const std::optional<std::uint16_t> length = read_number(r.cursor);
  if (length && (*length < 1 || *length > 64)) {
    return {fault_at(r, Fault::length_out_of_range, length_at, letter, *length)};
  }
  return {{}, tone_of(r, divisor, length ? *length : r.state.default_length)};
}

Step rest(Reading& r) {
  return with_length(r, 'P', rest_divisor);
}

// A letter A to G, a sharp ("#" or "+") or a flat ("-"), then the length.
Step note(Reading& r, std::uint8_t letter) {
  std::uint8_t semitone = letter_semitone[letter - 'A'];
  std::int8_t written = 0;
  skip_blanks(r.cursor);
  if (r.cursor.at != r.cursor.end) {
    const unsigned char accidental = *r.cursor.at;
    if (accidental == '#' || accidental == '+') {
      if (letter == 'E' || letter == 'B') {
        return {fault_at(r, Fault::no_sharp, r.cursor.at, letter, accidental)};
      }
      ++semitone;
      written = 1;
      ++r.cursor.at;
    } else if (accidental == '-') {
      if (letter == 'C' || letter == 'F') {
        return {fault_at(r, Fault::no_flat, r.cursor.at, letter, accidental)};
      }
      --semitone;
      written = -1;
      ++r.cursor.at;
    }
  }
  Step step = with_length(
      r, letter, static_cast<std::uint16_t>(note_divisor_table[semitone] >> r.state.octave));
  if (step.tone) step.tone->accidental = written;
  return step;
}

// The command at the cursor, which stands on a character that is not blank.
Step next_command(Reading& r) {
  const unsigned char* command_at = r.cursor.at;
  const std::uint8_t command = upper(*r.cursor.at++);
  switch (command) {
    case ',':
    case ';':
      return {};
    case '<':
      return octave_down(r);
    case '>':
      return octave_up(r);
    case 'L':
      return set_default_length(r);
    case 'O':
      return set_octave(r);
    case 'T':
      return set_tempo(r);
    case 'N':
      return numbered_note(r);
    case 'M':
      return set_mode(r);
    case 'X':
      return open_substring(r, command_at);
    case 'P':
      return rest(r);
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      return note(r, command);
    default:
      return {fault_at(r, Fault::not_a_command, command_at, 0, *command_at)};
  }
}

// The dots after a note or rest, each adding half of what the last added, then the split into
// sounding and silent parts.
NoteEntry entry_of(Reading& r, Tone tone) {
  std::uint32_t duration = tone.duration;
  std::uint32_t increment = duration;
  while (true) {
    skip_blanks(r.cursor);
    if (r.cursor.at == r.cursor.end || *r.cursor.at != '.') break;
    ++r.cursor.at;
    increment >>= 1;
    duration += increment;
  }
  const auto silent = static_cast<std::uint16_t>(
      duration >> articulation_shift[static_cast<std::size_t>(r.state.articulation)]);
  return NoteEntry{tone.divisor, duration - silent, silent};
}

// Skips blanks, coming back from each substring read to its end; false once the string given
// is read to its end.
bool more_to_read(Reading& r) {
  while (true) {
    skip_blanks(r.cursor);
    if (r.cursor.at != r.cursor.end) return true;
    if (r.depth == 0) return false;
    r.cursor = r.saved[--r.depth];
    r.state.substring_depth = r.depth;
  }
}

// The one interpreter. Every note and rest goes to `sink` in string order; the first fault ends
// the interpretation and is returned, with the open substrings dropped. Flattened, so
// that the commands above, one function each, run as one loop: called, they list three times
// slower.
template <typename Sink>
[[gnu::flatten]] FaultReport interpret(MusicString music, MusicState& state, Sink&& sink) {
  Reading r{.cursor = cursor_over(music), .state = state};
  state.substring_depth = 0;
  while (more_to_read(r)) {
    const Step step = next_command(r);
    if (step.fault) {
      state.substring_depth = 0;
      return step.fault;
    }
    if (step.tone) sink(entry_of(r, *step.tone), step.tone->accidental);
  }
  state.substring_depth = 0;
  return {};
}

std::string character_name(std::uint32_t c) {
  if (c > 32 && c < 127) return std::string{'\'', static_cast<char>(c), '\''};
  return "character " + std::to_string(c);
}

std::string range_cause(const char* what, std::uint32_t value, const char* range) {
  return std::string(what) + " " + std::to_string(value) + " is outside " + range;
}

std::string cause_of(const FaultReport& report) {
  const std::string letter(1, static_cast<char>(report.letter));
  switch (report.fault) {
    case Fault::none:
      break;
    case Fault::not_a_command:
      return character_name(report.value) + " is not a command";
    case Fault::missing_number:
      return letter + " needs a number";
    case Fault::tempo_out_of_range:
      return range_cause("tempo", report.value, "32-255");
    case Fault::octave_out_of_range:
      return range_cause("octave", report.value, "0-6");
    case Fault::default_length_out_of_range:
      return range_cause("default length", report.value, "1-64");
    case Fault::note_number_out_of_range:
      return range_cause("note number", report.value, "0-84");
    case Fault::length_out_of_range:
      return range_cause("length", report.value, "1-64");
    case Fault::mode_missing:
      return "M ends the string";
    case Fault::mode_unknown:
      return character_name(report.value) + " after M is not F, B, N, L or S";
    case Fault::no_sharp:
      return letter + " has no sharp";
    case Fault::no_flat:
      return letter + " has no flat";
    case Fault::reference_short:
      return "X needs a 5-byte reference";
    case Fault::reference_not_string:
      return "X needs a reference of type 3, not " + std::to_string(report.value);
    case Fault::reference_unregistered:
      return "X refers to location " + std::to_string(report.value) +
             ", which holds no music string";
    case Fault::nesting_too_deep:
      return "X nests deeper than " + std::to_string(report.value);
  }
  return {};
}

FaultHook fault_hook = nullptr;

MusicError error_of(const FaultReport& report) {
  return {report.column, report.depth, cause_of(report)};
}

}  // namespace

void set_fault_hook(FaultHook hook) {
  fault_hook = hook;
}

void play_music(MusicString music, PlaySite site) {
  const FaultReport report =
      interpret(music, the_state, [](const NoteEntry& entry, std::int8_t) { enqueue_note(entry); });
  if (report.fault != Fault::none) {
    if (fault_hook != nullptr) fault_hook(site);
    std::abort();
  }
  if (the_state.play_mode == PlayMode::foreground) wait_foreground();
}

void reset_music() {
  halt_player();
  the_state = MusicState{};
}

const MusicState& music_state() {
  return the_state;
}

Interpretation interpret_music(MusicString music, MusicState& state) {
  Interpretation result;
  const FaultReport report =
      interpret(music, state, [&](const NoteEntry& entry, std::int8_t accidental) {
        result.notes.push_back(entry);
        result.accidentals.push_back(accidental);
      });
  if (report.fault != Fault::none) result.error = error_of(report);
  return result;
}

std::optional<MusicError> validate_music(MusicString music) {
  MusicState state;
  const FaultReport report = interpret(music, state, [](const NoteEntry&, std::int8_t) {});
  if (report.fault == Fault::none) return std::nullopt;
  return error_of(report);
}

std::uint32_t register_music_variable(MusicVariable variable) {
  variables.push_back(variable);
  return static_cast<std::uint32_t>(variables.size() - 1);
}

void forget_music_variables() {
  variables.clear();
}

ReferenceType reference_type_of(const MusicVariable& variable) {
  constexpr std::array<ReferenceType, 5> types{ReferenceType::int32, ReferenceType::int16,
                                               ReferenceType::music_string, ReferenceType::float32,
                                               ReferenceType::float64};
  return types[variable.index()];
}

std::string music_reference(std::uint32_t location) {
  const MusicVariable* variable = variable_at(location);
  const std::uint8_t type =
      variable == nullptr ? 0 : static_cast<std::uint8_t>(reference_type_of(*variable));
  return music_reference(type, location);
}

std::string music_reference(std::uint8_t type, std::uint32_t location) {
  return {static_cast<char>(type), static_cast<char>(location & 0xFF),
          static_cast<char>(location >> 8 & 0xFF), static_cast<char>(location >> 16 & 0xFF),
          static_cast<char>(location >> 24 & 0xFF)};
}

}  // namespace velloran::music
