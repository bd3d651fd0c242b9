// The music-string language: what each string queues, what it does to the settings, and how a
// malformed one ends the program.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sim_music.h"

namespace velloran::testing {
namespace {

using music::Articulation;
using music::MusicState;
using music::NoteEntry;
using music::PlayMode;
using platform::sim::player_ticks;

// The settings are taken by value, so whatever the string changes is lost on return. A caller that
// wants the settings afterwards has to call interpret_music itself. The cause is read from the
// error only when the expectation fails, which is when there is one.
std::vector<NoteEntry> notes_of(std::string_view text, MusicState state = {}) {
  const music::Interpretation result = music::interpret_music(text, state);
  EXPECT_FALSE(result.error) << "in \"" << text << "\": " << result.error->cause;
  return result.notes;
}

class MusicString : public SimMusic {};

TEST_F(MusicString, WorkedExample) {
  // At T100 a whole note has 1398 ticks, so an eighth has 174. An eighth part of that, rounded
  // down, is silent (21) and the remaining 153 sound. The half note at the end splits 699 the same
  // way, into 612 and 87. Rests carry divisor 36.
  const std::vector<NoteEntry> expected{
      {2259, 153, 21}, {2008, 153, 21}, {1807, 153, 21}, {1694, 153, 21},
      {1506, 306, 43}, {36, 306, 43},   {1129, 612, 87},
  };
  MusicState state;
  // This run works on a local state and queues nothing, so the play_music call below still begins
  // from the start settings.
  const music::Interpretation listed = music::interpret_music("T100O3L8CDEFG4P4>C2", state);
  EXPECT_FALSE(listed.error);
  EXPECT_EQ(listed.notes, expected);
  EXPECT_EQ(state.whole_note_ticks, 1398);
  EXPECT_EQ(state.octave, 4);

  music::play_music("T100O3L8CDEFG4P4>C2");
  // Back 10 ticks before the last sounding part ends.
  const std::uint64_t last_sounding_end = 1 + ticks_of(expected) - 87;
  // The leading 1 is the tick on which the player takes up the first entry. The notes add up to
  // 2093 ticks, the last 87 of them silent, so the sound ends at 2007 and the foreground call
  // returns at 1997.
  EXPECT_EQ(pc.now(), player_ticks(last_sounding_end - 10));
  // The last note is still sounding when play_music returns. Without this wait the tone log would
  // lack its end.
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of(expected, 0));
  EXPECT_EQ(music::music_state().octave, 4);
  EXPECT_EQ(music::music_state().tempo, 100);
  EXPECT_EQ(music::music_state().default_length, 8);
}

TEST_F(MusicString, StartSettings) {
  // The fields are play mode, octave, default length, tempo, ticks of a whole note, articulation
  // and substring depth, in the order used by all the state literals below.
  EXPECT_EQ(music::music_state(),
            (MusicState{PlayMode::foreground, 4, 4, 120, 1165, Articulation::normal, 0}));
}

// One note or rest each, from the start settings (T120, L4, O4, normal).
TEST(MusicStringNotes, DivisorsAndDurations) {
  struct Case {
    const char* text;
    NoteEntry note;
  };
  // A quarter at T120 has 1165 / 4 = 291 ticks. Normal articulation silences 291 / 8 = 36 of them,
  // staccato half (145), legato none. Each dot adds half of the previous addition, rounded down:
  // 291 + 145 = 436, which splits into 382 and 54. An octave up halves the divisor, again rounding
  // down: 18078 in octave 0 becomes 1129 in octave 4.
  const Case cases[] = {
      {"C", {1129, 255, 36}},
      {"O2A", {2711, 255, 36}},
      {"O6B", {150, 255, 36}},
      {"O0C", {18078, 255, 36}},
      {"O0B", {9642, 255, 36}},
      {"O3G", {1506, 255, 36}},
      {"C#", {1063, 255, 36}},
      {"B-", {638, 255, 36}},  // A sharp
      {"O6N1", {18078, 255, 36}},
      {"N84", {150, 255, 36}},
      {"N13", {9039, 255, 36}},
      {"N58", {677, 255, 36}},  // A of octave 4 counted from N1
      {"N0", {36, 255, 36}},
      {"P", {36, 255, 36}},
      {"P8", {36, 127, 18}},
      {"C.", {1129, 382, 54}},    // 436 ticks
      {"C..", {1129, 445, 63}},   // 508 ticks
      {"C...", {1129, 476, 68}},  // 291 + 145 + 72 + 36
      {"N1.", {18078, 382, 54}},
      {"P4.", {36, 382, 54}},
      {"L3C", {1129, 340, 48}},
      {"C12", {1129, 85, 12}},
      {"C1", {1129, 1020, 145}},
      {"C64", {1129, 16, 2}},
      {"MSC", {1129, 146, 145}},
      {"MLC", {1129, 291, 0}},
      {"MS MNC", {1129, 255, 36}},
      {"MSP", {36, 146, 145}},
      {"T32L1C", {1129, 3823, 546}},
      {"T255L64C", {1129, 7, 1}},  // the shortest note
      {"T255C64", {1129, 7, 1}},
      {"T32L1C...", {1129, 7168, 1023}},  // 8191 ticks
      {"T60C", {1129, 510, 72}},
      {"A99999", {677, 255, 36}},  // five digits overflow: no number, default length
      {"L8A99999", {677, 127, 18}},
      {"A0004", {677, 255, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing whole vectors also catches a string that queues an extra entry or none.
    EXPECT_EQ(notes_of(c.text), std::vector<NoteEntry>{c.note});
  }
}

// A command letter and its number. Built by appending: GCC 12 warns falsely (stringop-overflow)
// about `"N" + std::to_string(n)` at -O3.
std::string command(std::string_view letters, int number) {
  return std::string(letters).append(std::to_string(number));
}

TEST(MusicStringNotes, EveryNoteNumberMatchesTheTable) {
  // Numbers count semitones from 1, the C of octave 0. For 58, 57 % 12 = 9 picks the A of the
  // table and 57 / 12 = 4 shifts it down four octaves, giving 677.
  for (int n = 1; n <= 84; ++n) {
    const auto divisor =
        static_cast<std::uint16_t>(music::note_divisor_table[(n - 1) % 12] >> ((n - 1) / 12));
    const std::vector<NoteEntry> expected{{divisor, 255, 36}};
    // The O3 in front shows that a note number ignores the current octave: with it or without it
    // the divisor is the same.
    EXPECT_EQ(notes_of(command("O3N", n)), expected) << n;
  }
  constexpr std::array<const char*, 12> names{"C",  "C#", "D",  "D#", "E",  "F",
                                              "F#", "G",  "G#", "A",  "A#", "B"};
  for (int octave = 0; octave <= 6; ++octave) {
    for (int semitone = 0; semitone < 12; ++semitone) {
      const std::string text = command("O", octave) + names[semitone];
      const auto divisor =
          static_cast<std::uint16_t>(music::note_divisor_table[semitone] >> octave);
      // The way back from name to number: A in octave 4 is 4 * 12 + 9 + 1 = 58.
      EXPECT_EQ(notes_of(text), notes_of(command("N", octave * 12 + semitone + 1))) << text;
      // Checked against the table as well, because the letter and the number could agree with each
      // other and both be wrong. An empty result makes at() throw, which fails the test instead of
      // reading past the end.
      EXPECT_EQ(notes_of(text).at(0).tone_divisor, divisor) << text;
    }
  }
}

TEST(MusicStringNotes, SpellingsThatMeanTheSame) {
  // Blanks, tabs, newlines, commas and semicolons may separate commands, and blanks may also stand
  // inside one, between a letter and its number, sign or dot. The octave steps stop at 0 and 6
  // without an error, which is why O6>>C equals O6C.
  const std::pair<const char*, const char*> pairs[] = {
      {"a4", "A4"},
      {"A 4 .", "A4."},
      {"A\t4\n.", "A4."},
      {"C,D;E", "CDE"},
      {" c d\te\nf ", "CDEF"},
      {"t100o3l8cdefg4p4>c2", "T100O3L8CDEFG4P4>C2"},
      {"ms c ml d mn e", "MSC MLD MNE"},
      {"B-", "A#"},
      {"D-", "C#"},
      {"C+", "C#"},
      {"G -", "F#"},
      {"P", "P4"},
      {"N0", "P"},
      {"L 8 C", "L8C"},
      {"T 0060 C", "T60C"},
      {"O6>>C", "O6C"},
      {"O0<<C", "O0C"},
      {"O3>C<D", "O4C O3D"},
      {"N 1 .", "N1."},
  };
  for (const auto& [text, same] : pairs) {
    SCOPED_TRACE(text);
    // Notes alone are compared here. The settings left behind may differ, as they do for P and P4.
    // The next tests look at the settings.
    EXPECT_EQ(notes_of(text), notes_of(same));
  }
}

TEST(MusicStringSettings, EachCommandSetsItsField) {
  struct Case {
    const char* text;
    MusicState after;
  };
  // A tempo command changes two fields, the tempo and the whole-note ticks derived from it, so
  // both must be right in its rows. An octave step at the limit leaves the state as it was.
  const Case cases[] = {
      {"", {}},
      {",;  \t\n", {}},
      {"O6", {PlayMode::foreground, 6, 4, 120, 1165, Articulation::normal, 0}},
      {"O0<", {PlayMode::foreground, 0, 4, 120, 1165, Articulation::normal, 0}},
      {"O6>", {PlayMode::foreground, 6, 4, 120, 1165, Articulation::normal, 0}},
      {"<", {PlayMode::foreground, 3, 4, 120, 1165, Articulation::normal, 0}},
      {"L64", {PlayMode::foreground, 4, 64, 120, 1165, Articulation::normal, 0}},
      {"L1", {PlayMode::foreground, 4, 1, 120, 1165, Articulation::normal, 0}},
      {"T32", {PlayMode::foreground, 4, 4, 32, 4369, Articulation::normal, 0}},
      {"T255", {PlayMode::foreground, 4, 4, 255, 548, Articulation::normal, 0}},
      {"T100", {PlayMode::foreground, 4, 4, 100, 1398, Articulation::normal, 0}},
      {"MB", {PlayMode::background, 4, 4, 120, 1165, Articulation::normal, 0}},
      {"mbmf", {}},
      {"MS", {PlayMode::foreground, 4, 4, 120, 1165, Articulation::staccato, 0}},
      {"Ml", {PlayMode::foreground, 4, 4, 120, 1165, Articulation::legato, 0}},
      {"MLmn", {}},
      {"N5 P C", {}},  // notes change no setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh state for each case, so that no row depends on the one before it.
    MusicState state;
    const music::Interpretation result = music::interpret_music(c.text, state);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(state, c.after);
  }
}

TEST(MusicStringSettings, NoteNumbersLeaveTheOctaveAlone) {
  MusicState state;
  state.octave = 2;
  // 80 - 1 = 79 is 6 * 12 + 7, the G of octave 6. notes_of works on a copy of the state, so the
  // string is interpreted once more below to see what it does to the state itself.
  EXPECT_EQ(notes_of("N80", state), notes_of("O6G"));
  music::interpret_music("N80", state);
  EXPECT_EQ(state.octave, 2);
}

TEST(MusicStringSettings, TempoChangeInMidString) {
  MusicState state;
  const music::Interpretation first = music::interpret_music("T120 C T60 C", state);
  // The new tempo applies from the next note on: 2330 / 4 = 582 ticks, 72 of them silent. Notes
  // already listed keep their lengths.
  EXPECT_EQ(first.notes, (std::vector<NoteEntry>{{1129, 255, 36}, {1129, 510, 72}}));
  // The same state is passed again, so this C is still at T60 although its string names no tempo.
  EXPECT_EQ(music::interpret_music("C", state).notes, (std::vector<NoteEntry>{{1129, 510, 72}}));
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.whole_note_ticks, 2330);
}

TEST_F(MusicString, SettingsCarryOverFromCallToCall) {
  // No note is queued, so the foreground mode has nothing to wait for and the clock stays at 0.
  music::play_music("O2 L8 MS T200");
  EXPECT_EQ(pc.now(), 0u);
  EXPECT_TRUE(tones().empty());
  // ML replaces the staccato of the first call, while octave 2, length 8 and tempo 200 remain.
  // Octave 2 makes the divisor 18078 >> 2 = 4519.
  music::play_music("ML C");
  // T200: 699 ticks a whole note; an eighth of 87, all sounding.
  EXPECT_EQ(pc.now(), player_ticks(1 + 87 - 10));
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of({{4519, 87, 0}}, 0));
  EXPECT_EQ(music::music_state(),
            (MusicState{PlayMode::foreground, 2, 8, 200, 699, Articulation::legato, 0}));
}

TEST_F(MusicString, ModeAtTheEndDecidesWhetherToWait) {
  // The C is queued while the mode is still foreground, yet the call returns at once, because the
  // mode is consulted after the whole string has been interpreted.
  music::play_music("C MB");
  EXPECT_EQ(pc.now(), 0u);
  music::play_music("D");  // still background
  EXPECT_EQ(pc.now(), 0u);
  music::play_music("E MF");
  // C, D and E follow one another without a gap, since all three were queued before the clock
  // moved. The wait ends 10 ticks before the E falls silent, at tick 828.
  EXPECT_EQ(pc.now(), player_ticks(1 + 3 * 291 - 36 - 10));
  music::play_music("MB F MF");
  // F was appended while E was still sounding, so it joins on directly and the sum simply grows by
  // another 291 ticks.
  EXPECT_EQ(pc.now(), player_ticks(1 + 4 * 291 - 36 - 10));
}

TEST_F(MusicString, EmptyAndSettingsOnlyStringsReturnAtOnce) {
  music::play_music("");
  music::play_music("T200 O2 L16");
  music::play_music(" , ; ");
  EXPECT_EQ(pc.now(), 0u);
  EXPECT_TRUE(tones().empty());
  // The tick is started by the first note, so strings without one must leave it off.
  EXPECT_FALSE(pc.fast_ticks_running());
}

// --- Malformations ---------------------------------------------------------------------------

struct Malformation {
  // A std::string and not a character pointer, because some rows contain zero bytes that would cut
  // the text short.
  std::string text;
  // Columns count from 1. For a missing or unfit number it is the place where the number was
  // looked for, after any blanks: 2 for "L", one past its end, and 3 for "T 300".
  std::size_t column;
  std::string cause;
};

std::vector<Malformation> malformations() {
  // Printable characters are quoted in the cause, while control characters, the blank and bytes
  // above ASCII are named by number. A065535 reads as 65535 despite its six digits, whereas
  // A999999 overflows at the fifth digit and leaves the sixth standing as a command.
  return {
      {"9", 1, "'9' is not a command"},
      {".", 1, "'.' is not a command"},
      {"#", 1, "'#' is not a command"},
      {"+", 1, "'+' is not a command"},
      {"-", 1, "'-' is not a command"},
      {"\r", 1, "character 13 is not a command"},
      {std::string(1, '\0'), 1, "character 0 is not a command"},
      {"\x1b", 1, "character 27 is not a command"},
      {"\xB3", 1, "character 179 is not a command"},
      {"CDH", 3, "'H' is not a command"},
      {"z", 1, "'z' is not a command"},
      {"L", 2, "L needs a number"},
      {"O ", 3, "O needs a number"},
      {"TX", 2, "T needs a number"},
      {"N", 2, "N needs a number"},
      {"T99999", 2, "T needs a number"},  // overflow counts as no number
      {"T31", 2, "tempo 31 is outside 32-255"},
      {"T256", 2, "tempo 256 is outside 32-255"},
      {"T 300", 3, "tempo 300 is outside 32-255"},
      {"O7", 2, "octave 7 is outside 0-6"},
      {"L0", 2, "default length 0 is outside 1-64"},
      {"L65", 2, "default length 65 is outside 1-64"},
      {"N85", 2, "note number 85 is outside 0-84"},
      {"A65", 2, "length 65 is outside 1-64"},
      {"C0", 2, "length 0 is outside 1-64"},
      {"P0", 2, "length 0 is outside 1-64"},
      {"P 65", 3, "length 65 is outside 1-64"},
      {"A065535", 2, "length 65535 is outside 1-64"},
      {"A999999", 7, "'9' is not a command"},  // five digits consumed, the sixth is left
      {"M", 2, "M ends the string"},
      {"MX", 2, "'X' after M is not F, B, N, L or S"},
      {"M L", 2, "character 32 after M is not F, B, N, L or S"},
      {"m l", 2, "character 32 after M is not F, B, N, L or S"},
      {"M\tS", 2, "character 9 after M is not F, B, N, L or S"},
      {"E#", 2, "E has no sharp"},
      {"B+", 2, "B has no sharp"},
      {"e #", 3, "E has no sharp"},
      {"C-", 2, "C has no flat"},
      {"F-", 2, "F has no flat"},
      {"X", 2, "X needs a 5-byte reference"},
      {std::string("X \x03\x00\x00\x00", 6), 3, "X needs a 5-byte reference"},
      {"X" + music::music_reference(1, 0), 2, "X needs a reference of type 3, not 1"},
      {"x" + music::music_reference(3, 99), 2,
       "X refers to location 99, which holds no music string"},
      {"T120 C D E R", 12, "'R' is not a command"},
  };
}

TEST(MusicStringErrors, ValidateNamesColumnAndCause) {
  // The registered variables outlive a test. They are dropped here so that location 99 surely
  // holds nothing.
  music::forget_music_variables();
  for (const Malformation& m : malformations()) {
    SCOPED_TRACE(m.text);
    const std::optional<music::MusicError> error = music::validate_music(m.text);
    // The lines below dereference the error, so the test has to stop here if there is none.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->column, m.column);
    EXPECT_EQ(error->substring_depth, 0);
    EXPECT_EQ(error->cause, m.cause);
  }
  EXPECT_FALSE(music::validate_music("T100O3L8CDEFG4P4>C2"));
  // A note whose number overflows falls back on the default length, so this is well formed. T99999
  // is not, since T has no default to fall back on.
  EXPECT_FALSE(music::validate_music("A99999"));
  EXPECT_FALSE(music::validate_music(""));
}

// A small PC of its own per case: each malformation ends the program.
struct Rig {
  Rig() {
    // The one simulated PC fills all five of the console's roles, so the screen, the clock and the
    // tone log examined later belong to the same machine.
    console::start_console({pc, pc, pc, pc, pc});
    music::init_music_output(pc, pc);
    // The settings and the variables are global and would otherwise carry over from the previous
    // case, which ended in the middle of a string.
    music::reset_music();
    music::forget_music_variables();
    console::set_music_hooks(engine_hooks());
  }
  // Although declared last, it is constructed before the constructor's body runs, so the calls
  // there may already use it.
  platform::sim::SimulatedPc pc;
};

TEST(MusicStringErrors, EachIsFatalErrorFiveAfterTheQueuedNotesPlayed) {
  for (const Malformation& m : malformations()) {
    SCOPED_TRACE(m.text);
    Rig rig;
    // A separator ends the note, so the malformation stands where a command begins.
    const std::string text = "C;" + m.text;
    // Without the separator, "C" and "#" would join into a valid C sharp, and "C" and "." into a
    // dotted note.
    const int status = exit_status_of([&] { music::play_music(text); });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(console::last_fatal_report().code, 5);
    // The notes before the fault were heard to their end before the report.
    MusicState state;
    // The list is computed from the text because a malformation can bring notes of its own: "CDH"
    // gives C, C and D before the fault.
    const std::vector<NoteEntry> before = music::interpret_music(text, state).notes;
    // The whole length counts here, the silent end of the last note included. A foreground call
    // would return 10 ticks before that note falls silent.
    EXPECT_EQ(rig.pc.now(), player_ticks(1 + ticks_of(before)));
    std::vector<platform::sim::ToneEvent> expected = tones_of(before, 0);
    expected.insert(expected.begin(), rig.pc.tone_log().front());  // from init_music_output
    expected.push_back(expected.back());                           // the end step closes again
    EXPECT_EQ(rig.pc.tone_log(), expected);
    EXPECT_EQ(rig.pc.row_text(console::text_screen().cursor_row).substr(0, 8), "Error 5 ");
    // The depth must be back at 0 after an error as well, or later strings would start with part
    // of the nesting limit used up.
    EXPECT_EQ(music::music_state().substring_depth, 0);
  }
}

TEST_F(MusicString, ErrorReportsTheCallersLine) {
  // The call to play_music must stay on the very next source line. Anything inserted between the
  // two breaks the expected location.
  const std::uint32_t line = __LINE__ + 1;
  const int status = exit_status_of([] { music::play_music("C;Q"); });
  EXPECT_EQ(status, 5);
  EXPECT_EQ(console::last_fatal_report().location, line);
  // Compared by its ending, since the directory in front depends on how the compiler was called.
  EXPECT_TRUE(
      std::string_view(console::last_fatal_report().file).ends_with("music_string_test.cpp"));
  // The 25 characters are 21 of fixed text, a line number of three digits and a blank. The count
  // has to change if the call ever moves to a line with fewer or more digits.
  EXPECT_EQ(pc.row_text(console::text_screen().cursor_row).substr(0, 25),
            "Error 5  at pgm-ctr: " + std::to_string(line) + " ");
}

TEST_F(MusicString, SettingsBeforeAnErrorStayAndTheModeIsNotConsulted) {
  // Everything before the Z takes effect, while the T200 after it is never reached, so the tempo
  // stays at 90.
  const int status = exit_status_of([] { music::play_music("O5 L16 MS T90 MB C;Z T200"); });
  EXPECT_EQ(status, 5);
  // Background or not, the report waited for the note: T90 sixteenth, 97 ticks.
  EXPECT_EQ(pc.now(), player_ticks(1 + 97));
  EXPECT_EQ(music::music_state(),
            (MusicState{PlayMode::background, 5, 16, 90, 1553, Articulation::staccato, 0}));
}

TEST(MusicStringErrors, InterpretListsTheNotesBeforeTheFault) {
  MusicState state;
  const music::Interpretation result = music::interpret_music("C D L8 E# F", state);
  EXPECT_EQ(result.notes, (std::vector<NoteEntry>{{1129, 255, 36}, {1004, 255, 36}}));
  ASSERT_TRUE(result.error);
  // Column 9 is the sharp and not the E before it. The E itself is not listed, because its sign is
  // read before the note is complete.
  EXPECT_EQ(result.error->column, 9);
  EXPECT_EQ(state.default_length, 8);
}

// --- Variable references -----------------------------------------------------------------------

class MusicReferences : public SimMusic {};

TEST_F(MusicReferences, NumbersFromVariables) {
  const std::int32_t eight = 8;
  const std::int32_t sixty = 60;
  const std::int32_t minus_one = -1;
  const std::int32_t too_big = 65536;
  const std::int16_t sixteen = 16;
  const std::int16_t minus_two = -2;
  const float seven_and_half = 7.5f;
  const float six_and_half = 6.5f;
  const double six_point_six = 6.6;
  const double sixty_four_point_four = 64.4;
  const double not_a_number = std::numeric_limits<double>::quiet_NaN();
  const music::MusicString a_string = "C";
  // Locations are handed out from 0 in the order of these calls. The exact bytes expected below
  // rely on it, so a new variable belongs at the end.
  const std::uint32_t at_eight = music::register_music_variable(&eight);
  const std::uint32_t at_sixty = music::register_music_variable(&sixty);
  const std::uint32_t at_minus_one = music::register_music_variable(&minus_one);
  const std::uint32_t at_too_big = music::register_music_variable(&too_big);
  const std::uint32_t at_sixteen = music::register_music_variable(&sixteen);
  const std::uint32_t at_minus_two = music::register_music_variable(&minus_two);
  const std::uint32_t at_seven_and_half = music::register_music_variable(&seven_and_half);
  const std::uint32_t at_six_and_half = music::register_music_variable(&six_and_half);
  const std::uint32_t at_six_point_six = music::register_music_variable(&six_point_six);
  const std::uint32_t at_64_4 = music::register_music_variable(&sixty_four_point_four);
  const std::uint32_t at_nan = music::register_music_variable(&not_a_number);
  const std::uint32_t at_string = music::register_music_variable(&a_string);
  const auto ref = [](std::uint32_t at) { return music::music_reference(at); };
  // A reference is a type byte followed by the location in four bytes, lowest first. The length 5
  // has to be given, since the text would otherwise end at its first zero byte.
  EXPECT_EQ(ref(at_eight), std::string("\x01\x00\x00\x00\x00", 5));
  EXPECT_EQ(ref(at_sixteen), std::string("\x02\x04\x00\x00\x00", 5));
  EXPECT_EQ(ref(at_64_4)[0], 8);
  EXPECT_EQ(ref(at_string)[0], 3);

  // Values are rounded to the nearest whole number before the range is checked, so 64.4 passes as
  // 64. Negative values, values above 65535, NaN and strings give no number at all.
  const std::pair<std::string, std::string> pairs[] = {
      {"L=" + ref(at_eight) + "C", "L8C"},
      {"L = \t" + ref(at_eight) + "C", "L8C"},
      {"T=" + ref(at_sixty) + "C", "T60C"},
      {"N=" + ref(at_sixty), "N60"},
      {"C=" + ref(at_sixteen), "C16"},
      {"C=" + ref(at_seven_and_half), "C8"},
      {"C=" + ref(at_six_and_half), "C6"},  // halves go to the even neighbour
      {"C=" + ref(at_six_point_six), "C7"},
      {"C=" + ref(at_64_4), "C64"},
      {"C=" + ref(at_64_4) + ".", "C64."},
      // No number: the note takes the default length, the reference's bytes are consumed.
      {"C=" + ref(at_minus_one) + "D", "CD"},
      {"C=" + ref(at_too_big) + "D", "CD"},
      {"C=" + ref(at_minus_two) + "D", "CD"},
      {"C=" + ref(at_nan) + "D", "CD"},
      {"C=" + ref(at_string) + "D", "CD"},
      {"C=" + music::music_reference(8, at_eight) + "D", "CD"},  // type byte does not match
      {"C=" + music::music_reference(5, at_eight) + "D", "CD"},  // no such type
      {"C=" + music::music_reference(1, 1000) + "D", "CD"},      // nothing registered there
      {"C=", "C"},
      {std::string("C= \x01\x00\x00\x00", 7), "C"},  // fewer than five bytes: the rest is consumed
  };
  for (const auto& [text, same] : pairs) {
    // The plain spelling is traced, as the other one contains raw reference bytes.
    SCOPED_TRACE(same);
    EXPECT_EQ(notes_of(text), notes_of(same));
  }

  // L and T have no default, so what a note would tolerate is an error here. The second row does
  // yield a number, 8, which is merely out of range. Column 2 is the equals sign.
  const std::pair<std::string, std::string> errors[] = {
      {"L=" + ref(at_minus_one), "L needs a number"},
      {"T=" + ref(at_eight), "tempo 8 is outside 32-255"},
  };
  for (const auto& [text, cause] : errors) {
    SCOPED_TRACE(cause);
    const std::optional<music::MusicError> error = music::validate_music(text);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause, cause);
    EXPECT_EQ(error->column, 2);
  }
  // A variable is read when the string is played, not when the reference is formed.
  std::int32_t changing = 4;
  const std::string text = "C=" + ref(music::register_music_variable(&changing));
  EXPECT_EQ(notes_of(text), notes_of("C4"));
  // The text is not rebuilt. The reference holds a location, through which the variable's current
  // value is found.
  changing = 2;
  EXPECT_EQ(notes_of(text), notes_of("C2"));
}

TEST_F(MusicReferences, SubstringsPlayInPlaceAndShareTheSettings) {
  const music::MusicString inner = "O2 T60 CD";
  const std::string outer =
      "C X " + music::music_reference(music::register_music_variable(&inner)) + " E";
  MusicState state;
  const music::Interpretation result = music::interpret_music(outer, state);
  EXPECT_FALSE(result.error);
  // The E after the substring is played at octave 2 and T60 too, because a substring does not
  // restore the settings on its way out.
  EXPECT_EQ(result.notes, notes_of("C O2 T60 CD E"));
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.substring_depth, 0);

  music::play_music(outer);
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of(notes_of("C O2 T60 CD E"), 0));
  EXPECT_EQ(music::music_state().tempo, 60);
}

TEST_F(MusicReferences, SubstringEndsItsOwnCommands) {
  const music::MusicString ends_in_m = "CM";
  const music::MusicString plain = "C";
  const std::string ref_m = music::music_reference(music::register_music_variable(&ends_in_m));
  const std::string ref_plain = music::music_reference(music::register_music_variable(&plain));
  // "M" at the end of a substring does not reach into the outer string.
  std::optional<music::MusicError> error = music::validate_music("X" + ref_m + "L");
  ASSERT_TRUE(error);
  // The column is counted within the substring: C, M, then its end at 3. Had the M reached
  // outward, it would have met the L and set legato without an error.
  EXPECT_EQ(error->column, 3);
  EXPECT_EQ(error->substring_depth, 1);
  EXPECT_EQ(error->cause, "M ends the string");
  // Nor do the dots of a substring's last note continue after it.
  error = music::validate_music("X" + ref_plain + ".");
  ASSERT_TRUE(error);
  // Here the column belongs to the outer string: the X and its five bytes fill 1 to 6. Had the C
  // still been open, the dot would have lengthened it.
  EXPECT_EQ(error->column, 7);
  EXPECT_EQ(error->substring_depth, 0);
}

TEST_F(MusicReferences, NestingIsBoundedAt32) {
  // level[0] is "C"; level[k] is "X" and a reference to level[k - 1].
  std::array<std::string, 34> text;
  std::array<music::MusicString, 34> level;
  text[0] = "C";
  level[0] = text[0];
  std::array<std::uint32_t, 34> at{};
  at[0] = music::register_music_variable(&level[0]);
  for (std::size_t k = 1; k < level.size(); ++k) {
    text[k] = std::string("X").append(music::music_reference(at[k - 1]));
    level[k] = text[k];
    at[k] = music::register_music_variable(&level[k]);
  }
  // "X" to level[31] opens 32 substrings: the deepest allowed.
  MusicState state;
  music::Interpretation result =
      music::interpret_music("X" + music::music_reference(at[31]), state);
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.notes, notes_of("C"));
  // One deeper is an error, met in level[1] with 32 substrings open.
  result = music::interpret_music("X" + music::music_reference(at[32]), state);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->cause, "X nests deeper than 32");
  EXPECT_EQ(result.error->substring_depth, 32);
  EXPECT_EQ(result.error->column, 1);
  EXPECT_TRUE(result.notes.empty());
  // The depth is unwound after a refusal just as after a normal end.
  EXPECT_EQ(state.substring_depth, 0);
}

TEST_F(MusicReferences, StringThatRefersToItself) {
  // The reference is written by hand, because the string must contain its own location before it
  // can be registered. The assertion below makes sure that it really received location 0.
  std::string text = "C X" + music::music_reference(3, 0);
  const music::MusicString self = text;
  ASSERT_EQ(music::register_music_variable(&self), 0u);
  MusicState state;
  const music::Interpretation result = music::interpret_music(self, state);
  // The C of the string itself and of 32 substrings, then the refusal.
  EXPECT_EQ(result.notes, std::vector<NoteEntry>(33, NoteEntry{1129, 255, 36}));
  ASSERT_TRUE(result.error);
  // Column 3 is the X of the innermost copy. The limit on nesting is what ends the recursion.
  EXPECT_EQ(result.error->column, 3);
  EXPECT_EQ(result.error->substring_depth, 32);

  const int status = exit_status_of([&] { music::play_music(self); });
  EXPECT_EQ(status, 5);
  // These are 33 notes, one more than the queue holds, so play_music also has to wait for a free
  // slot before it comes to the error. The total is still an unbroken 33 * 291 ticks.
  EXPECT_EQ(pc.now(), player_ticks(1 + 33 * 291));
  EXPECT_EQ(music::music_state().substring_depth, 0);
}

}  // namespace
}  // namespace velloran::testing
