// A stand-in for the song screen until the songs are drawn and played: one line naming the song,
// then the prompt.

#include "app/song_screen.h"

#include <string>

#include "app/catalogue/song_catalogue.h"
#include "console/text_screen.h"

namespace velloran::app {

ReplayChoice show_song(int number) {
  console::set_colour(7, 0);
  console::clear_screen();
  console::move_cursor(1, 1);
  console::print_text("Song " + std::to_string(number) + ": " +
                      std::string(song_record(number).menu_title));
  return ask_replay_or_exit(25);
}

}  // namespace velloran::app
