#include "music/music_string.h"

#include <cmath>

#include "console/text_screen.h"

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

bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

void skip_blanks(Cursor& cursor) {
  while (cursor.at != cursor.end && is_blank(*cursor.at)) ++cursor.at;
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

// The one interpreter. Every note and rest goes to `sink` in string order; the first fault ends
// the interpretation and is returned, with the open substrings dropped.
template <typename Sink>
FaultReport interpret(MusicString music, MusicState& state, Sink&& sink) {
  Cursor cursor = cursor_over(music);
  std::array<Cursor, max_substring_depth> saved;
  std::uint16_t depth = 0;
  state.substring_depth = 0;

  const auto fail = [&](Fault fault, const unsigned char* at, std::uint8_t letter,
                        std::uint32_t value) {
    FaultReport report{fault, column_of(cursor, at), depth, letter, value};
    state.substring_depth = 0;
    return report;
  };

  while (true) {
    skip_blanks(cursor);
    if (cursor.at == cursor.end) {
      if (depth == 0) break;
      cursor = saved[--depth];
      state.substring_depth = depth;
      continue;
    }
    const unsigned char* command_at = cursor.at;
    const std::uint8_t command = upper(*cursor.at++);
    std::uint16_t divisor = rest_divisor;
    std::uint32_t duration = 0;
    switch (command) {
      case ',':
      case ';':
        continue;
      case '<':
        if (state.octave > 0) --state.octave;
        continue;
      case '>':
        if (state.octave < 6) ++state.octave;
        continue;
      case 'L':
      case 'O':
      case 'T':
      case 'N': {
        skip_blanks(cursor);
        const unsigned char* number_at = cursor.at;
        const std::optional<std::uint16_t> number = read_number(cursor);
        if (!number) return fail(Fault::missing_number, number_at, command, 0);
        const std::uint16_t n = *number;
        if (command == 'L') {
          if (n < 1 || n > 64) return fail(Fault::default_length_out_of_range, number_at, 'L', n);
          state.default_length = n;
          continue;
        }
        if (command == 'O') {
          if (n > 6) return fail(Fault::octave_out_of_range, number_at, 'O', n);
          state.octave = n;
          continue;
        }
        if (command == 'T') {
          if (n < 32 || n > 255) return fail(Fault::tempo_out_of_range, number_at, 'T', n);
          state.tempo = n;
          state.whole_note_ticks = static_cast<std::uint16_t>(ticks_in_four_minutes / n);
          continue;
        }
        if (n > 84) return fail(Fault::note_number_out_of_range, number_at, 'N', n);
        if (n != 0) {
          divisor = static_cast<std::uint16_t>(note_divisor_table[(n - 1) % 12] >> ((n - 1) / 12));
        }
        duration = state.whole_note_ticks / state.default_length;
        break;
      }
      case 'M': {
        if (cursor.at == cursor.end) return fail(Fault::mode_missing, cursor.at, 'M', 0);
        const std::uint8_t letter = *cursor.at;
        switch (upper(letter)) {
          case 'F':
            state.play_mode = PlayMode::foreground;
            break;
          case 'B':
            state.play_mode = PlayMode::background;
            break;
          case 'N':
            state.articulation = Articulation::normal;
            break;
          case 'L':
            state.articulation = Articulation::legato;
            break;
          case 'S':
            state.articulation = Articulation::staccato;
            break;
          default:
            return fail(Fault::mode_unknown, cursor.at, 'M', letter);
        }
        ++cursor.at;
        continue;
      }
      case 'X': {
        skip_blanks(cursor);
        const unsigned char* reference = cursor.at;
        if (cursor.end - reference < 5) return fail(Fault::reference_short, reference, 'X', 0);
        if (reference[0] != static_cast<std::uint8_t>(ReferenceType::music_string)) {
          return fail(Fault::reference_not_string, reference, 'X', reference[0]);
        }
        const std::uint32_t location = location_of(reference + 1);
        const MusicVariable* variable = variable_at(location);
        if (variable == nullptr || !std::holds_alternative<const MusicString*>(*variable)) {
          return fail(Fault::reference_unregistered, reference, 'X', location);
        }
        if (depth == max_substring_depth) {
          return fail(Fault::nesting_too_deep, command_at, 'X', max_substring_depth);
        }
        cursor.at += 5;
        saved[depth++] = cursor;
        state.substring_depth = depth;
        cursor = cursor_over(*std::get<const MusicString*>(*variable));
        continue;
      }
      case 'P':
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        if (command != 'P') {
          std::uint8_t semitone = letter_semitone[command - 'A'];
          skip_blanks(cursor);
          if (cursor.at != cursor.end) {
            const unsigned char accidental = *cursor.at;
            if (accidental == '#' || accidental == '+') {
              if (command == 'E' || command == 'B') {
                return fail(Fault::no_sharp, cursor.at, command, accidental);
              }
              ++semitone;
              ++cursor.at;
            } else if (accidental == '-') {
              if (command == 'C' || command == 'F') {
                return fail(Fault::no_flat, cursor.at, command, accidental);
              }
              --semitone;
              ++cursor.at;
            }
          }
          divisor = static_cast<std::uint16_t>(note_divisor_table[semitone] >> state.octave);
        }
        skip_blanks(cursor);
        const unsigned char* length_at = cursor.at;
        const std::optional<std::uint16_t> length = read_number(cursor);
        if (length && (*length < 1 || *length > 64)) {
          return fail(Fault::length_out_of_range, length_at, command, *length);
        }
        duration = state.whole_note_ticks / (length ? *length : state.default_length);
        break;
      }
      default:
        return fail(Fault::not_a_command, command_at, 0, *command_at);
    }

    // A note or rest: dots, then the split into sounding and silent parts.
    std::uint32_t increment = duration;
    while (true) {
      skip_blanks(cursor);
      if (cursor.at == cursor.end || *cursor.at != '.') break;
      ++cursor.at;
      increment >>= 1;
      duration += increment;
    }
    const auto silent = static_cast<std::uint16_t>(
        duration >> articulation_shift[static_cast<std::size_t>(state.articulation)]);
    sink(NoteEntry{divisor, duration - silent, silent});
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

MusicError error_of(const FaultReport& report) {
  return {report.column, report.depth, cause_of(report)};
}

}  // namespace

void play_music(MusicString music, console::CallSite site) {
  const FaultReport report =
      interpret(music, the_state, [](const NoteEntry& entry) { enqueue_note(entry); });
  if (report.fault != Fault::none) console::fatal_error(console::FatalCode::bad_argument, site);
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
      interpret(music, state, [&](const NoteEntry& entry) { result.notes.push_back(entry); });
  if (report.fault != Fault::none) result.error = error_of(report);
  return result;
}

std::optional<MusicError> validate_music(MusicString music) {
  MusicState state;
  const FaultReport report = interpret(music, state, [](const NoteEntry&) {});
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
