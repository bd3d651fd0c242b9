#include "app/catalogue/song_catalogue.h"

#include <stdexcept>

namespace velloran::app {

std::span<const SongRecord> song_catalogue() {
  // Copied on first use, never during static initialisation, so the songs' own files are ready.
  static const std::array<SongRecord, song_count> songs = [] {
    std::array<SongRecord, song_count> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = *catalogue::song_list[i];
    return all;
  }();
  return songs;
}

const SongRecord& song_record(int number) {
  if (number < 1 || number > song_count) throw std::out_of_range("no song with this number");
  // Song n sits at index n - 1, so the records must stay in number order without gaps. The range
  // check comes first because 0 would turn into a huge index in the cast.
  return song_catalogue()[static_cast<std::size_t>(number - 1)];
}

}  // namespace velloran::app
