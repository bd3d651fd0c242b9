// velloran_chord_report: the chords of the catalogue measured, for the song writers and the
// closing notes: for every song that has chords, the share of its downbeat notes that lie in
// their chord, the chords it plays, and any fault the chord tests would name.
//
//   build/default/velloran_chord_report          every song
//   build/default/velloran_chord_report 7 25     songs 7 and 25

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "harmony/chord_measure.h"

int main(int argc, char** argv) {
  using namespace velloran;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) numbers.push_back(std::atoi(argv[i]));
  if (numbers.empty())
    for (const app::SongRecord& song : app::song_catalogue()) numbers.push_back(song.number);
  int all_notes = 0;
  int all_in_chord = 0;
  int harmonised = 0;
  std::map<std::string, int> songs_using;  // chord symbol: songs that play it
  std::printf("%-4s %-16s %-10s %s\n", "song", "key", "downbeats", "chords");
  for (int number : numbers) {
    if (number < 1 || number > app::song_count) continue;
    const app::SongRecord& song = app::song_record(number);
    if (song.chords.empty()) {
      std::printf("%-4d %-16s %-10s %s\n", number, std::string(song.key).c_str(), "-",
                  "(not harmonised yet)");
      continue;
    }
    const harmony::Harmonised harmonised_song = harmony::harmonised(song);
    const harmony::Reading reading = harmony::read_song(harmonised_song);
    if (!reading.problems.empty()) {
      std::printf("%-4d %s\n", number, reading.problems.front().c_str());
      continue;
    }
    ++harmonised;
    const harmony::DownbeatCount count = harmony::count_downbeats(harmonised_song, reading);
    all_notes += count.notes;
    all_in_chord += count.in_chord;
    std::string chords;
    for (const std::string& symbol : harmony::vocabulary(reading)) {
      chords += (chords.empty() ? "" : " ") + symbol;
      ++songs_using[symbol];
    }
    char share[32];
    std::snprintf(share, sizeof share, "%d/%d %3.0f%%", count.in_chord, count.notes,
                  count.notes ? 100.0 * count.in_chord / count.notes : 100.0);
    std::printf("%-4d %-16s %-10s %s\n", number, reading.key.name().c_str(), share, chords.c_str());
    for (const std::string& note : count.outside)
      std::printf("       off the chord: %s\n", note.c_str());
    for (const std::string& fault : harmony::chord_faults(harmonised_song))
      std::printf("       fault: %s\n", fault.c_str());
  }
  std::printf("\n%d songs harmonised; downbeat notes in their chord: %d of %d (%.1f%%)\n",
              harmonised, all_in_chord, all_notes,
              all_notes ? 100.0 * all_in_chord / all_notes : 100.0);
  std::printf("chords used (songs):");
  for (const auto& [symbol, count] : songs_using) std::printf(" %s (%d)", symbol.c_str(), count);
  std::printf("\n");
  return 0;
}
