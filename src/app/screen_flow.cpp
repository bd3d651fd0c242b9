/*
 * Runs the interactive program as a state machine: run_screen_flow hands the current ScreenFlow to
 * visit, which draws that state's screen, waits for input and returns the state to enter next. The
 * loop ends when the farewell screen leads to Ended. Typed answers go through read_choice and are
 * compared as text; an answer that is not offered brings a one-second message and another prompt.
 * Colours are set before each clear.
 */
#include "app/screen_flow.h"

#include <string>

#include "app/song_screen.h"
#include "console/keyboard_input.h"
#include "console/text_screen.h"

namespace velloran::app {

namespace {

using console::compare_text;
using console::Text;
using console::TextOrder;
using console::TextView;

bool is(TextView choice, TextView literal) {
  return compare_text(choice, literal) == TextOrder::equal;
}

ScreenFlow state(FlowState s) {
  return {s, 0};
}

ScreenFlow visit_index_menu() {
  console::set_colour(4, 7);
  console::clear_screen();
  draw_index_menu();
  const Text choice = read_choice(25);
  const ScreenFlow next = index_menu_choice(choice);
  // index_menu_choice gives IndexMenu back just for an entry that is not offered, so the state
  // itself serves as the error sign; the next visit then redraws the menu.
  if (next.state == FlowState::IndexMenu) {
    // The entry's newline left the cursor at the start of row 24.
    console::print_text("That is not one of your choices; please try again!");
    console::print_newline();
    pause_one_second();
  }
  return next;
}

}  // namespace

ScreenFlow index_menu_choice(TextView choice) {
  if (is(choice, "X") || is(choice, "x")) return state(FlowState::FarewellScreen);
  // The entry is matched as text, not parsed as a number, so "7" opens song 7 but "07" falls
  // through to the menu. With 27 songs, "28" is the scripture index and "29" the instructions.
  for (int n = 1; n <= song_count; ++n) {
    if (is(choice, std::to_string(n))) return {FlowState::SongScreen, n};
  }
  if (is(choice, std::to_string(menu_choice_scripture_index))) {
    return state(FlowState::ScriptureIndex);
  }
  if (is(choice, std::to_string(menu_choice_instructions))) {
    return state(FlowState::InstructionsScreen);
  }
  return state(FlowState::IndexMenu);
}

void wait_for_key() {
  while (console::poll_key().empty()) console::sleep_until_key();
}

void pause_one_second() {
  console::pause_seconds(1);
}

Text read_choice(int row) {
  console::move_cursor(row, 1);
  console::read_line("", true, true);
  return console::take_text_field();
}

ReplayChoice ask_replay_or_exit(int row) {
  while (true) {
    const Text choice = read_choice(row);
    if (is(choice, "R") || is(choice, "r")) return ReplayChoice::Replay;
    if (is(choice, "X") || is(choice, "x")) return ReplayChoice::Exit;
    // A wrong answer wipes the song or the index, and it is not redrawn: the next prompt stands at
    // the same row on the cleared screen, below the message.
    console::set_colour(7, 0);
    console::clear_screen();
    console::move_cursor(13, 30);
    console::set_colour(15, 4);
    console::print_text("R or X only, please!");
    console::print_newline();
    pause_one_second();
  }
}

ScreenFlow visit(ScreenFlow flow) {
  switch (flow.state) {
    case FlowState::TitleScreen:
      draw_title_screen();
      wait_for_key();
      return state(FlowState::InstructionsScreen);
    case FlowState::InstructionsScreen:
      console::set_colour(7, 0);
      console::clear_screen();
      draw_instructions_screen();
      wait_for_key();
      return state(FlowState::IndexMenu);
    case FlowState::IndexMenu:
      return visit_index_menu();
    case FlowState::SongScreen:
      // Returning flow unchanged keeps song_number, so the next visit draws and plays the same
      // song again.
      if (show_song(flow.song_number) == ReplayChoice::Replay) return flow;
      return state(FlowState::IndexMenu);
    case FlowState::ScriptureIndex:
      console::set_colour(5, 7);
      console::clear_screen();
      draw_scripture_index();
      if (ask_replay_or_exit(25) == ReplayChoice::Replay) return flow;
      return state(FlowState::IndexMenu);
    case FlowState::FarewellScreen:
      console::set_colour(7, 0);
      console::clear_screen();
      draw_farewell_screen();
      wait_for_key();
      console::set_colour(7, 0);
      console::clear_screen();
      return state(FlowState::Ended);
    case FlowState::Ended:
      break;
  }
  return flow;
}

void run_screen_flow() {
  console::set_colour(7, 0);
  console::clear_screen();
  ScreenFlow flow = state(FlowState::TitleScreen);
  while (flow.state != FlowState::Ended) flow = visit(flow);
  console::end_program();
}

}  // namespace velloran::app
