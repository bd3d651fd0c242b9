// The flow between the screens: which input leads where, the waits for a key, the prompts and
// their rejections, the end of the program.

#include <string>
#include <vector>

#include "app/screen_flow.h"
#include "app_expected_screens.h"
#include "sim_music.h"

namespace velloran::testing {
namespace {

using app::FlowState;
using app::ScreenFlow;
using platform::KeyCode;
using platform::sim::clocks_from_seconds;
using platform::sim::KeysExhausted;
namespace scan = platform::scan;

// Drives the flow with scripted keys on a simulated PC, one visit or a whole run at a time, and
// checks the state reached, the screen, the simulated clock and the keys left over. Keys are
// scripted before the code under test runs, since a wait with no key to come throws KeysExhausted.
// That exception stops a whole run at a known prompt, where the screen can be inspected, while
// visit() turns it into a failure. The table test gives each row a machine of its own; the other
// tests work mainly on the fixture's `pc`.
class AppFlow : public SimMusic {
 protected:
  // Runs the whole program until it waits for a key that is not scripted.
  void run_until_keys_run_out() { EXPECT_THROW(app::run_screen_flow(), KeysExhausted); }
  // One visit of `from` that must not run out of keys.
  ScreenFlow visit(ScreenFlow from) {
    try {
      return app::visit(from);
    } catch (const KeysExhausted&) {
      // ADD_FAILURE records the failure but does not leave the function, so a value must still be
      // returned. Song -1 occurs in no expected flow here.
      ADD_FAILURE() << "the visit waited for more keys";
      return {FlowState::Ended, -1};
    }
  }
};

// The song stays 0 for the states that have none, so that whole flows can be compared with ==.
ScreenFlow in(FlowState state, int song = 0) {
  return {state, song};
}

// One visit: starting at `from`, it must read exactly the keys in `typed` and return `to`. As a C
// string, `typed` cannot hold a key whose code is 0; such keys are given with strike() in tests of
// their own.
struct Transition {
  ScreenFlow from;
  const char* typed;
  ScreenFlow to;
};

std::string describe(const Transition& t) {
  return "from state " + std::to_string(static_cast<int>(t.from.state)) + " song " +
         std::to_string(t.from.song_number) + " typing \"" + t.typed + "\"";
}

// Leading blanks and tabs are dropped and the field ends at a comma, but a trailing blank stays: "
// 7" is song 7, "12,X" is song 12, and "1 " is rejected. A rejection in the menu ends the visit
// with IndexMenu again, whereas the song and scripture prompts ask again within the same visit, so
// "5\rq\rx\r" needs three entries before it leaves.
const Transition transitions[] = {
    {in(FlowState::TitleScreen), "a", in(FlowState::InstructionsScreen)},
    {in(FlowState::TitleScreen), "\r", in(FlowState::InstructionsScreen)},
    {in(FlowState::InstructionsScreen), " ", in(FlowState::IndexMenu)},
    {in(FlowState::InstructionsScreen), "X", in(FlowState::IndexMenu)},
    // The menu: exact, whole-string, case-sensitive choices of the first field.
    {in(FlowState::IndexMenu), "X\r", in(FlowState::FarewellScreen)},
    {in(FlowState::IndexMenu), "x\r", in(FlowState::FarewellScreen)},
    {in(FlowState::IndexMenu), "\"X\"\r", in(FlowState::FarewellScreen)},
    {in(FlowState::IndexMenu), "1\r", in(FlowState::SongScreen, 1)},
    {in(FlowState::IndexMenu), "9\r", in(FlowState::SongScreen, 9)},
    {in(FlowState::IndexMenu), "10\r", in(FlowState::SongScreen, 10)},
    {in(FlowState::IndexMenu), "27\r", in(FlowState::SongScreen, 27)},
    {in(FlowState::IndexMenu), " 7\r", in(FlowState::SongScreen, 7)},
    {in(FlowState::IndexMenu), "\t7\r", in(FlowState::SongScreen, 7)},
    {in(FlowState::IndexMenu), "5,6\r", in(FlowState::SongScreen, 5)},
    {in(FlowState::IndexMenu), "12,X\r", in(FlowState::SongScreen, 12)},
    {in(FlowState::IndexMenu), "28\r", in(FlowState::ScriptureIndex)},
    {in(FlowState::IndexMenu), "29\r", in(FlowState::InstructionsScreen)},
    {in(FlowState::IndexMenu), "\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "0\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "30\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "07\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "1 \r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "X \r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "XX\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "R\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "-1\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "+1\r", in(FlowState::IndexMenu)},
    {in(FlowState::IndexMenu), "2\b3\r", in(FlowState::SongScreen, 3)},
    // A song's prompt, and its rejection, which asks again.
    {in(FlowState::SongScreen, 5), "R\r", in(FlowState::SongScreen, 5)},
    {in(FlowState::SongScreen, 5), "r\r", in(FlowState::SongScreen, 5)},
    {in(FlowState::SongScreen, 5), "X\r", in(FlowState::IndexMenu)},
    {in(FlowState::SongScreen, 5), "x\r", in(FlowState::IndexMenu)},
    {in(FlowState::SongScreen, 27), "5\rq\rx\r", in(FlowState::IndexMenu)},
    // The scripture index: its numbers are no choices.
    {in(FlowState::ScriptureIndex), "R\r", in(FlowState::ScriptureIndex)},
    {in(FlowState::ScriptureIndex), "r\r", in(FlowState::ScriptureIndex)},
    {in(FlowState::ScriptureIndex), "X\r", in(FlowState::IndexMenu)},
    {in(FlowState::ScriptureIndex), "x\r", in(FlowState::IndexMenu)},
    {in(FlowState::ScriptureIndex), " X\r", in(FlowState::IndexMenu)},
    {in(FlowState::ScriptureIndex), "X \rR\r", in(FlowState::ScriptureIndex)},
    {in(FlowState::ScriptureIndex), "28\r20\rx\r", in(FlowState::IndexMenu)},
    {in(FlowState::FarewellScreen), "k", in(FlowState::Ended)},
};

TEST_F(AppFlow, EachInputLeadsToItsState) {
  for (const Transition& t : transitions) {
    SCOPED_TRACE(describe(t));
    // A new machine for each row starts with an empty keyboard and a clock of its own, so keys
    // left over by a failing row cannot reach the next one.
    platform::sim::SimulatedPc fresh;
    console::start_console({fresh, fresh, fresh, fresh, fresh});
    music::init_music_output(fresh, fresh);
    music::reset_music();
    console::set_music_hooks(engine_hooks());
    fresh.type(t.typed);
    // This is the program's visit, not the fixture's wrapper: a row that waits for more keys than
    // it typed throws out of the loop, and the rows after it do not run.
    EXPECT_EQ(app::visit(t.from), t.to);
    EXPECT_EQ(fresh.keys_left(), 0u) << "every typed key is read, and no more";
  }
}

TEST_F(AppFlow, IndexMenuChoicesAreComparedExactly) {
  EXPECT_EQ(app::index_menu_choice("X"), in(FlowState::FarewellScreen));
  EXPECT_EQ(app::index_menu_choice("x"), in(FlowState::FarewellScreen));
  // std::to_string writes no leading zero, which matters because "07" is not a choice.
  for (int n = 1; n <= app::song_count; ++n) {
    EXPECT_EQ(app::index_menu_choice(std::to_string(n)), in(FlowState::SongScreen, n));
  }
  EXPECT_EQ(app::index_menu_choice("28"), in(FlowState::ScriptureIndex));
  EXPECT_EQ(app::index_menu_choice("29"), in(FlowState::InstructionsScreen));
  for (const char* other : {"", "0", "30", "07", "1 ", "x ", "Xx", "2 8", "281"}) {
    EXPECT_EQ(app::index_menu_choice(other), in(FlowState::IndexMenu)) << '"' << other << '"';
  }
  // The length of 2 keeps the zero byte in the string. A comparison that stopped at the zero would
  // see "1" and choose song 1.
  EXPECT_EQ(app::index_menu_choice(std::string("1\0", 2)), in(FlowState::IndexMenu));
}

TEST_F(AppFlow, KeyAlreadyWaitingEndsTheTitleWaitAtOnceAndOnlyItIsTaken) {
  pc.type("ab");
  EXPECT_EQ(visit(in(FlowState::TitleScreen)), in(FlowState::InstructionsScreen));
  EXPECT_EQ(pc.now(), 0u) << "no time passes when the key is already there";
  // The "b" is still there for the next screen; a wait that emptied the keyboard would leave 0.
  EXPECT_EQ(pc.keys_left(), 1u);
}

TEST_F(AppFlow, TwoCodeKeysEndAKeyWait) {
  // All have 0 as their first code. The last has 0 for both, so a wait that took zero codes to
  // mean "no key" would run on until the keys are exhausted.
  const KeyCode two_code_keys[] = {
      {0, scan::f1}, {0, scan::up}, {0, scan::left}, {0, scan::f12}, {0, 0} /* Ctrl-Break */};
  for (const KeyCode key : two_code_keys) {
    pc.strike(key);
    EXPECT_EQ(visit(in(FlowState::InstructionsScreen)), in(FlowState::IndexMenu));
    EXPECT_EQ(pc.keys_left(), 0u) << "both codes of the key are gone";
  }
}

TEST_F(AppFlow, KeyWaitSleepsUntilTheKeyComes) {
  const std::uint64_t later = clocks_from_seconds(90);
  pc.strike({0, scan::f1}, later);
  EXPECT_EQ(visit(in(FlowState::TitleScreen)), in(FlowState::InstructionsScreen));
  EXPECT_GE(pc.now(), later);
  // The wait may notice the key a little late, but by less than half a second of simulated time.
  EXPECT_LT(pc.now(), later + clocks_from_seconds(0.5));
}

TEST_F(AppFlow, MenuRejectionShowsTheMessageThroughTheOneSecondPause) {
  pc.type("30\r");
  const std::uint64_t entered = pc.now();
  EXPECT_EQ(visit(in(FlowState::IndexMenu)), in(FlowState::IndexMenu));
  EXPECT_GE(pc.now() - entered, clocks_from_seconds(0.98));
  EXPECT_LE(pc.now() - entered, clocks_from_seconds(1.1));

  // The screen as it stands during the pause: menu rows 3 to 24 moved up to rows 1 to 22.
  const ExpectedScreen menu = expected_index_menu();
  ExpectedScreen paused(grey_on_black);
  paused.copy_rows(menu, 3, 24, 1);
  paused.text(23, 1, "That is not one of your choices; please try again!");
  paused.text(25, 1, "? 30");
  // The visit returns after the pause without drawing the menu again, so the paused picture can
  // still be read here.
  EXPECT_TRUE(same_screen(pc.screen(), paused));
  EXPECT_EQ(console::text_screen().cursor_row, 24);
  EXPECT_EQ(console::text_screen().cursor_column, 1);
}

TEST_F(AppFlow, KeysTypedDuringTheMenuPauseWaitForTheNextEntry) {
  pc.type("0\r", 0);
  pc.type("8\r", clocks_from_seconds(0.5));
  EXPECT_EQ(visit(in(FlowState::IndexMenu)), in(FlowState::IndexMenu));
  // The "8" and its Enter arrive halfway through the pause, which neither reads nor discards them;
  // the next visit takes them as its entry.
  EXPECT_EQ(pc.keys_left(), 2u);
  EXPECT_EQ(visit(in(FlowState::IndexMenu)), in(FlowState::SongScreen, 8));
}

TEST_F(AppFlow, MenuIsDrawnCompleteAgainAfterARejection) {
  pc.type("07\r");
  EXPECT_EQ(visit(in(FlowState::IndexMenu)), in(FlowState::IndexMenu));
  // The second visit draws the menu and then finds no key, which leaves the picture standing at
  // the prompt. The exception is expected, so the fixture's wrapper is not used.
  EXPECT_THROW(app::visit(in(FlowState::IndexMenu)), KeysExhausted);
  ExpectedScreen prompt = expected_index_menu();
  prompt.text(25, 1, "? ");
  EXPECT_TRUE(same_screen(pc.screen(), prompt));
  EXPECT_EQ(pc.display_cursor().row, 25);
  // Column 3 is the place just after the two characters "? ".
  EXPECT_EQ(pc.display_cursor().column, 3);
}

TEST_F(AppFlow, ReplayRejectionClearsAndAsksAgainInWhiteOnRed) {
  pc.type("q\r");
  const std::uint64_t entered = pc.now();
  // The prompt does not return on a rejected answer: it takes "q", pauses, asks again and runs out
  // of keys there.
  EXPECT_THROW(app::ask_replay_or_exit(25), KeysExhausted);
  EXPECT_GE(pc.now() - entered, clocks_from_seconds(0.98));
  ExpectedScreen asked_again = expected_replay_rejection();
  // Only the two characters of the new prompt are recoloured; the rest is as the rejection left
  // it.
  asked_again.text(25, 1, "? ").colour(25, 1, 2, white_on_red);
  EXPECT_TRUE(same_screen(pc.screen(), asked_again));
}

TEST_F(AppFlow, ReplayPromptAtItsRow) {
  pc.type("r\r");
  EXPECT_EQ(app::ask_replay_or_exit(24), app::ReplayChoice::Replay);
  // The newline that ends the entry on row 24 moved rows 1 to 24 up: the prompt is now on row 23.
  EXPECT_EQ(pc.row_text(23).substr(0, 3), "? r");
}

TEST_F(AppFlow, ReadChoiceGivesTheFirstField) {
  pc.type("  12 ,3\r");
  // The two leading blanks go, the blank before the comma stays, and ",3" is dropped, which leaves
  // "12 ".
  EXPECT_EQ(app::read_choice(25), "12 ");
  // The screen keeps the entry as typed: "? " and seven characters fill nine columns, and the
  // tenth must be blank.
  EXPECT_EQ(pc.row_text(25).substr(0, 10), "?   12 ,3 ");
  EXPECT_EQ(console::text_screen().cursor_row, 24);
  EXPECT_EQ(console::text_screen().cursor_column, 1);
}

TEST_F(AppFlow, StartClearsWhatWasOnTheDisplay) {
  // Every cell gets a letter and a colour that the title screen must replace, so a cell left
  // unwritten shows up in the comparison.
  for (auto& cell : pc.cells()) cell = {'Z', 0x1E};
  run_until_keys_run_out();
  EXPECT_TRUE(same_screen(pc.screen(), expected_title_screen()));
  EXPECT_EQ(pc.keys_left(), 0u);
}

TEST_F(AppFlow, InstructionsAfterTheTitleAndAfterChoice29AreTheSame) {
  pc.type("a");
  run_until_keys_run_out();
  // A copy, to be compared after the second run on the other machine.
  const platform::CellMemory after_title = pc.screen();
  EXPECT_TRUE(same_screen(after_title, expected_instructions_screen()));

  platform::sim::SimulatedPc again;
  // From here the console works on the second machine, whose keys pass the title and the
  // instructions and then choose 29 in the menu.
  console::start_console({again, again, again, again, again});
  again.type("a");
  again.type("b");
  again.type("29\r");
  EXPECT_THROW(app::run_screen_flow(), KeysExhausted);
  EXPECT_TRUE(same_screen(again.screen(), expected_instructions_screen()));
  EXPECT_EQ(again.screen(), after_title);
}

TEST_F(AppFlow, FarewellKeyLeavesABlankScreenAndEndsWithStatusZero) {
  pc.type("a");
  pc.type("b");
  pc.type("x\r");
  // The keys run out at the farewell screen's own wait, so that screen is still up for the checks
  // below.
  run_until_keys_run_out();
  EXPECT_TRUE(same_screen(pc.screen(), expected_farewell_screen()));
  EXPECT_EQ(console::text_screen().cursor_row, 15);
  EXPECT_EQ(console::text_screen().cursor_column, 1);
}

TEST_F(AppFlow, WholeRunThroughEveryScreenEndsWithStatusZero) {
  pc.type("a");       // title
  pc.type("b");       // instructions
  pc.type("\r");      // menu: rejected
  pc.type("3\r");     // a song
  pc.type("R\r");     //   again
  pc.type("?\rX\r");  //   a rejected answer, then back to the menu
  pc.type("28\r");    // scripture index
  pc.type("r\rx\r");  //   again, then back
  pc.type("29\r");    // instructions again
  // A key with first code 0 ends the second showing of the instructions, as F1 ends the farewell
  // below.
  pc.strike({0, scan::down});
  pc.type("X\r");  // farewell
  pc.strike({0, scan::f1});
  // The run ends through the program's exit here instead of running out of keys, and the helper
  // gives back its status.
  EXPECT_EQ(exit_status_of([] { app::run_screen_flow(); }), 0);
  EXPECT_TRUE(same_screen(pc.screen(), ExpectedScreen(grey_on_black)));
  EXPECT_EQ(console::text_screen().cursor_row, 1);
  EXPECT_EQ(console::text_screen().cursor_column, 1);
  // The blank cells alone would not show which colour later text would take.
  EXPECT_EQ(console::text_screen().current_attribute, grey_on_black);
  EXPECT_EQ(pc.keys_left(), 0u);
  EXPECT_TRUE(pc.restored());
}

}  // namespace
}  // namespace velloran::testing
