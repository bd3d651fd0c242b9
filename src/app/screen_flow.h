#pragma once
// The spine of the program: the screens in their order and the waits between them.

#include "app/catalogue/song_catalogue.h"
#include "console/text.h"

namespace velloran::app {

enum class FlowState {
  TitleScreen,
  InstructionsScreen,
  IndexMenu,
  SongScreen,
  ScriptureIndex,
  FarewellScreen,
  Ended,
};

// The index menu's two choices after the songs.
inline constexpr int menu_choice_scripture_index = song_count + 1;
inline constexpr int menu_choice_instructions = song_count + 2;

// The application's state; song_number (1 to song_count) means something only in SongScreen.
struct ScreenFlow {
  FlowState state = FlowState::TitleScreen;
  int song_number = 0;
  friend bool operator==(const ScreenFlow&, const ScreenFlow&) = default;
};

enum class ReplayChoice { Replay, Exit };

// Clears to 7 on 0 and runs the screens from the title until the farewell's key, then ends the
// program (status 0).
[[noreturn]] void run_screen_flow();

// One visit of a state, from its colour and clear to the input that decides where to go; returns
// the state entered next. SongScreen's visit plays the song.
ScreenFlow visit(ScreenFlow flow);

// Where a choice typed at the index menu leads; the menu itself again for anything not offered.
ScreenFlow index_menu_choice(console::TextView choice);

// Waits for any key and throws it away.
void wait_for_key();
// One second on the clock; keys typed meanwhile stay queued.
void pause_one_second();
// Reads a line at column 1 of `row` after "? " and returns its first field.
console::Text read_choice(int row);
// The R-or-X prompt under a song or the scripture index, at `row`; asks until it gets an answer.
ReplayChoice ask_replay_or_exit(int row);

// The screens. Each draws over what the state has cleared; the menu and the scripture index leave
// 7 on 0 set for their prompt.
void draw_title_screen();
void draw_instructions_screen();
void draw_index_menu();
void draw_scripture_index();
void draw_farewell_screen();

}  // namespace velloran::app
