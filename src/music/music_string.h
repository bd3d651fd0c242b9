#pragma once
// The music-string language: notes, rests, tempo, octave, length and articulation commands in
// a compact text, turned into NoteEntries for the note queue. One interpreter serves playing
// (play_music), checking (validate_music) and listing without sound (interpret_music).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "music/note_queue.h"

namespace velloran::music {

// 8-bit characters, 0 to 32767 of them; only read.
using MusicString = std::string_view;

enum class PlayMode : std::uint8_t { foreground, background };
enum class Articulation : std::uint8_t { normal, staccato, legato };

// The persistent settings; one instance lives for the whole run and every string changes it.
struct MusicState {
  PlayMode play_mode = PlayMode::foreground;
  std::uint16_t octave = 4;               // 0 to 6
  std::uint16_t default_length = 4;       // 1 to 64
  std::uint16_t tempo = 120;              // 32 to 255 quarter notes a minute
  std::uint16_t whole_note_ticks = 1165;  // 139825 / tempo
  Articulation articulation = Articulation::normal;
  std::uint16_t substring_depth = 0;  // "X" substrings open; 0 between calls
  friend bool operator==(const MusicState&, const MusicState&) = default;
};

// Player ticks in four minutes: 240 * 1193180 / 2048, truncated. A whole note at tempo T lasts
// this many ticks divided by T.
inline constexpr std::uint32_t ticks_in_four_minutes = 139825;

// Timer divisors of octave 0, C to B; octave o shifts them right by o. Just intonation on C = 66
// Hz.
inline constexpr std::array<std::uint16_t, 12> note_divisor_table{
    18078, 17016, 16070, 15225, 14463, 13559, 12761, 12052, 11418, 10847, 10220, 9642};

// How deep "X" substrings may nest; the "X" that would open one more is an error.
inline constexpr std::uint16_t max_substring_depth = 32;

// Where a string was played from: the file and line of the call, which a fault report names.
struct PlaySite {
  static constexpr PlaySite current(const char* file = __builtin_FILE(),
                                    std::uint_least32_t line = __builtin_LINE()) {
    return {file, line};
  }
  const char* file = "";
  std::uint_least32_t line = 0;
};

// What a malformed string played comes to: main (or a test) sets it to end the program with the
// console's fatal error 5 at the call's site, as the console's music hooks work the other way.
// It does not return; unset, or if it does, the program aborts.
using FaultHook = void (*)(PlaySite site);
void set_fault_hook(FaultHook hook);

// Interprets `music` from left to right, queueing each note and rest; in foreground mode (as the
// string leaves it) returns when the last note is nearly done. A malformed string goes to the
// fault hook with `site`, after the notes queued before the fault have been queued.
void play_music(MusicString music, PlaySite site = PlaySite::current());
// Start values for every setting; stops the player first if it is playing. Run once at start-up.
void reset_music();
const MusicState& music_state();

// --- Checking and listing without sound ---------------------------------------------------------

struct MusicError {
  std::size_t column = 0;             // 1-based, in the string being read when the fault showed
  std::uint16_t substring_depth = 0;  // 0: the string given; n: the n-th nested "X" substring
  std::string cause;                  // e.g. "tempo 300 is outside 32-255"
};

struct Interpretation {
  std::vector<NoteEntry> notes;  // what play_music would have queued, in order
  // For each note, the accidental it was written with: 1 a sharp, -1 a flat, 0 none (a natural,
  // a rest, an "N" note). Notation spells a note as its string does where the key leaves a choice.
  std::vector<std::int8_t> accidentals;
  std::optional<MusicError> error;  // the first fault; the notes before it are listed
};

// What `music` would queue when played with settings `state`; `state` is changed as playing
// would change it (settings before a fault stay, the depth returns to 0).
Interpretation interpret_music(MusicString music, MusicState& state);
// The first fault of `music` played from the start settings, or nothing if it is well formed.
std::optional<MusicError> validate_music(MusicString music);

// --- Variable references -------------------------------------------------------------------------
//
// A string may refer to variables of its caller with a 5-byte reference: a type byte, then a
// 4-byte location, least significant byte first. Here the location is the index that
// register_music_variable returned. "X" takes a reference of type 3 and interprets the string
// variable's current value in place; "=" takes one of type 1, 2, 4 or 8 as a number (a value
// from 0 to 65535 after rounding to the nearest integer, halves to the even neighbour). The
// type byte must match the registered variable's type. The variables must outlive every call
// that refers to them. The application registers none.

enum class ReferenceType : std::uint8_t {
  int32 = 1,
  int16 = 2,
  music_string = 3,
  float32 = 4,
  float64 = 8,
};

using MusicVariable = std::variant<const std::int32_t*, const std::int16_t*, const MusicString*,
                                   const float*, const double*>;

// Adds `variable` to the table and returns its location.
std::uint32_t register_music_variable(MusicVariable variable);
// Empties the table; locations handed out before refer to nothing.
void forget_music_variables();
ReferenceType reference_type_of(const MusicVariable& variable);
// The 5 bytes of a reference: to the variable registered at `location` with its own type (type
// byte 0 if nothing is registered there), or with any type byte (malformed references too).
std::string music_reference(std::uint32_t location);
std::string music_reference(std::uint8_t type, std::uint32_t location);

}  // namespace velloran::music
