// velloran_singing_report: the singing measures of the catalogue, for the song writers and the
// closing notes. With song numbers, the songs' part is given for those only; with --table, each
// song's faults are printed as its table of allowed faults (tests/singing_faults/) names them.
//
//   build/default/velloran_singing_report            the whole catalogue, then every song
//   build/default/velloran_singing_report 12 19      the catalogue, then songs 12 and 19
//   build/default/velloran_singing_report --table 12 song 12's faults, one entry a line
//   build/default/velloran_singing_report --words    the words sung in another number of
//                                                    syllables than espeak-ng gives them, and
//                                                    the stresses laid on them

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "singing/singing_measure.h"

namespace {

using namespace velloran;
using namespace velloran::singing;

// The switch has no default label, so a compiler that checks enum switches can point out a metre
// added later. 4/4 leaves by the break and shares the return at the end.
std::string_view metre_name(Metre metre) {
  switch (metre) {
    case Metre::three_four:
      return "3/4";
    case Metre::six_eight:
      return "6/8";
    case Metre::four_four:
      break;
  }
  return "4/4";
}

// Rounds to whole seconds before splitting, so the seconds part can't come out as 60: 59.6 becomes
// 60 and prints as 1:00, not 0:60.
std::string minutes(double seconds) {
  const long whole = std::lround(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// Needs a tune with at least one note. The text also serves as the key that groups songs by range
// in main, so two songs fall together only when both their lowest and highest notes agree.
std::string range_of(const SungSong& song) {
  int low = 1000, high = -1;
  for (const SungNote& note : song.tune) {
    low = std::min(low, note.pitch);
    high = std::max(high, note.pitch);
  }
  return pitch_name(low) + ".." + pitch_name(high);
}

// Counts entries, not pairs: a fault between two songs is listed once for each of them, so main
// counts the shared runs and shared openings by other means.
int count(const std::vector<Fault>& faults, FaultKind kind) {
  int n = 0;
  for (const Fault& fault : faults) n += fault.kind == kind ? 1 : 0;
  return n;
}

// Keeps the order of the fault list and doesn't merge repeats: a song with two faults of the kind
// is named twice.
std::string songs_with(const std::vector<Fault>& faults, FaultKind kind) {
  std::string list;
  for (const Fault& fault : faults) {
    if (fault.kind == kind) list += (list.empty() ? "" : ", ") + std::to_string(fault.song);
  }
  return list;
}

}  // namespace

// Exits with 2 for an argument it can't read, 1 when espeak-ng, a song or the pronunciations fail,
// and 0 once a report is printed, however many faults it shows. With both --words and --table, the
// word list wins because it is tested first.
int main(int argc, char** argv) {
  bool table = false;
  bool words = false;
  // A set, so repeated numbers count once and --table prints in rising order: "19 12 12" gives
  // song 12, then song 19.
  std::set<int> chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--table") {
      table = true;
    } else if (word == "--words") {
      words = true;
    } else if (const int n = std::atoi(word.c_str()); n >= 1 && n <= app::song_count) {
      // atoi gives 0 for text that doesn't begin with a number, which is below 1, so an unknown
      // option falls through to the usage message.
      chosen.insert(n);
    } else {
      std::cerr << "usage: velloran_singing_report [--table | --words] [song number...]\n";
      return 2;
    }
  }
  if (!espeak_installed()) {
    std::cerr << "velloran_singing_report: espeak-ng is not installed (scripts/install-deps)\n";
    return 1;
  }
  std::vector<SungSong> songs;
  // Reads every song even when only some are chosen, because the totals and the faults between
  // songs depend on the whole catalogue.
  for (int n = 1; n <= app::song_count; ++n) {
    auto song = sing(app::song_record(n), n);
    if (!song) {
      std::cerr << song.problem().message << "\n";
      return 1;
    }
    songs.push_back(std::move(*song));
  }
  const auto dictionary = pronounce(words_of(songs));
  if (!dictionary) {
    std::cerr << dictionary.problem().message << "\n";
    return 1;
  }
  std::vector<Fault> all;
  std::map<int, std::vector<Fault>> of_song;
  for (SungSong& song : songs) {
    // Must come before song_faults: a syllable starts out with primary stress by default, and the
    // faults are judged by the stress laid here.
    stress(song, *dictionary);
    for (Fault& fault : song_faults(song)) all.push_back(std::move(fault));
  }
  std::vector<Fault> between = catalogue_faults(songs);
  // Copies rather than moves, since both lists are still counted for the totals below. A song's
  // own faults come first, then those it has with other songs.
  for (const Fault& fault : all) of_song[fault.song].push_back(fault);
  for (const Fault& fault : between) of_song[fault.song].push_back(fault);

  if (words) {
    std::set<std::string> shown;
    for (const SungSong& song : songs) {
      for (const SungLine& line : song.lines) {
        for (const Syllable& syllable : line.syllables) {
          const auto known = dictionary->find(syllable.word);
          const std::size_t given = known == dictionary->end() ? 0 : known->second.size();
          // Reports a word once, at its first syllable, and only where the counts differ. A word
          // absent from the dictionary counts as 0 syllables and so is listed.
          if (syllable.in_word != 0 || given == static_cast<std::size_t>(syllable.of_word)) {
            continue;
          }
          std::string laid;
          for (int k = 0; k < syllable.of_word; ++k) {
            // Syllable numbers start at 1 and the vector at 0: a three-syllable word starting at
            // number 4 reads indices 3, 4 and 5. This relies on holds having no entry of their own
            // and on a word staying within its line.
            const Stress s =
                line.syllables[static_cast<std::size_t>(syllable.number - 1 + k)].stress;
            laid += s == Stress::primary ? "'" : s == Stress::secondary ? "," : ".";
          }
          const std::string text = syllable.word + ": espeak " + std::to_string(given) +
                                   " syllables, sung " + std::to_string(syllable.of_word) + " (" +
                                   laid + ")";
          // The text leaves out the song, so a word laid the same way in several songs is printed
          // once, with the first song that has it; a different laying gets its own line.
          if (shown.insert(text).second) std::cout << text << " in song " << song.number << "\n";
        }
      }
    }
    return 0;
  }
  if (table) {
    for (int n : chosen) {
      for (const Fault& fault : of_song[n]) std::cout << fault.entry << "\n";
    }
    return 0;
  }

  std::size_t lines = 0, syllables = 0;
  int on_four_or_six = 0;
  std::string four_or_six;
  for (const SungSong& song : songs) {
    lines += song.lines.size();
    for (const SungLine& line : song.lines) {
      syllables += line.syllables.size();
      const int degree = degree_of(song, line.last_pitch);
      // Counted straight from the last pitch, apart from the line_end faults. A note outside the
      // scale has degree 0 and isn't counted here.
      if (degree == 4 || degree == 6) {
        ++on_four_or_six;
        four_or_six += (four_or_six.empty() ? "" : ", ") + std::to_string(song.number) + "/" +
                       std::to_string(line.stanza) + "." + std::to_string(line.number);
      }
    }
  }
  std::cout << "The catalogue: " << songs.size() << " songs, " << lines << " lines sung, "
            << syllables << " syllables\n";
  std::cout << "  true mis-stresses: " << count(all, FaultKind::mis_stress)
            << " (the aim: at most 4)\n";
  std::cout << "  weak syllables on downbeats: " << count(all, FaultKind::weak_downbeat)
            << " (the aim: at most 15)\n";
  std::cout << "  openings on the rising fourth from degree 5 to the tonic: "
            << count(between, FaultKind::rising_fourth) << " (at most "
            << most_rising_fourth_openings << "): songs "
            << songs_with(between, FaultKind::rising_fourth) << "\n";
  const std::vector<SharedRun> runs = shared_runs(songs);
  std::cout << "  pairs sharing a run of six notes or more in pitch and rhythm: " << runs.size()
            << "\n";
  for (const SharedRun& run : runs) {
    // Starts count from 0 but notes are printed from 1, both ends included: a start of 4 and a
    // length of 6 print as notes 5-10.
    std::cout << "    songs " << run.first_song << " (notes " << run.first_start + 1 << "-"
              << run.first_start + run.length << ") and " << run.second_song << " (notes "
              << run.second_start + 1 << "-" << run.second_start + run.length << "): " << run.length
              << " notes\n";
  }
  // Each pair is a fault of both its songs, so the set folds the two into one. That holds as long
  // as both carry the same detail text and different pairs carry different texts.
  std::set<std::string> openings;
  for (const Fault& fault : between) {
    if (fault.kind == FaultKind::shared_opening) openings.insert(fault.detail);
  }
  std::cout << "  pairs opening with the same four intervals: " << openings.size() << "\n";
  for (const std::string& detail : openings) std::cout << "    " << detail << "\n";
  std::map<std::string, std::vector<int>> ranges;
  for (const SungSong& song : songs) ranges[range_of(song)].push_back(song.number);
  std::size_t largest = 0;
  for (const auto& [range, members] : ranges) largest = std::max(largest, members.size());
  for (const auto& [range, members] : ranges) {
    // Prints every group of the greatest size, so groups of 5, 5 and 3 songs give two lines.
    if (members.size() != largest) continue;
    std::string list;
    for (int n : members) list += (list.empty() ? "" : ", ") + std::to_string(n);
    std::cout << "  the largest group sharing one range: " << largest << " songs (at most "
              << most_songs_sharing_a_range << "), " << range << ": songs " << list << "\n";
  }
  std::cout << "  lines ending on degree 4 or 6: " << on_four_or_six
            << (four_or_six.empty() ? "" : " (song/stanza.line: " + four_or_six + ")") << "\n";
  std::cout << "  lines ending off 1, 3, 5 and not as a half close on 2: "
            << count(all, FaultKind::line_end) << "\n";

  for (const SungSong& song : songs) {
    // With no song numbers given, every song is printed.
    if (!chosen.empty() && !chosen.contains(song.number)) continue;
    const auto& content = *song.content;
    std::cout << "\nSong " << song.number << ", " << app::song_record(song.number).menu_title
              << ": " << content.key << ", " << metre_name(content.metre) << ", range "
              << range_of(song) << ", " << minutes(song.seconds) << " a playing";
    if (song.stanzas > 1) {
      // Multiplies the unrounded time and rounds only the product: three stanzas of 30.4 s make
      // 91.2 s, shown as 1:31, where adding rounded playings would give 1:30.
      std::cout << ", " << song.stanzas << " stanzas " << minutes(song.seconds * song.stanzas);
    }
    std::cout << " (" << std::lround(song.seconds * song.stanzas) << " s)\n";
    std::string degrees, intervals;
    // Five notes give the four intervals that the shared_opening fault compares; a shorter tune
    // shows what it has. Pitches 62, 67, 69 would begin the intervals with 5 2.
    for (std::size_t i = 0; i < song.tune.size() && i < 5; ++i) {
      degrees += (degrees.empty() ? "" : " ") + std::to_string(degree_of(song, song.tune[i].pitch));
      if (i > 0) {
        intervals += (intervals.empty() ? "" : " ") +
                     std::to_string(song.tune[i].pitch - song.tune[i - 1].pitch);
      }
    }
    std::cout << "  opens on degrees " << degrees << ", intervals " << intervals << "\n";
    int mis = 0, weak = 0;
    for (const Fault& fault : of_song[song.number]) {
      mis += fault.kind == FaultKind::mis_stress ? 1 : 0;
      weak += fault.kind == FaultKind::weak_downbeat ? 1 : 0;
    }
    std::cout << "  mis-stresses " << mis << ", weak downbeats " << weak << "\n";
    for (const Fault& fault : of_song[song.number]) {
      std::cout << "  " << fault_kind_name(fault.kind) << ": " << fault.detail << "\n";
    }
  }
  return 0;
}
