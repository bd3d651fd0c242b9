// The song screen: the whole screen drawn first, then the whole melody, then the prompt.

#include "app/song_screen.h"

#include "app/catalogue/song_catalogue.h"
#include "app/song_drawing.h"
#include "music/music_string.h"

namespace velloran::app {

void play_melody(std::span<const std::string_view> melody) {
  // Each phrase returns near the end of its last note, so the next one joins the queue before
  // that note has finished and the phrases sound as one melody.
  for (std::string_view phrase : melody) music::play_music(phrase);
}

ReplayChoice show_song(int number) {
  const SongRecord& song = song_record(number);
  draw_song_screen(song);
  play_melody(song.melody);
  return ask_replay_or_exit(song.prompt_row);
}

}  // namespace velloran::app
