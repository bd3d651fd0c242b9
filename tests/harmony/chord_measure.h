#pragma once
// A song's chords measured against its tune, as a church musician would judge them before
// handing them to a guitarist: each rule a function that names the song, bar and beat of every
// fault. Read by the chord tests (tests/catalogue_chords_test.cpp) and printed with the figures
// of each song (the share of downbeat notes in their chord, the chords used) by
// velloran_chord_report.

#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/keys.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/sung_words.h"

namespace velloran::harmony {

using app::catalogue::Metre;

// What the checks read of a song: the catalogue's fields, or a small tune made for a test.
struct Harmonised {
  int number = 0;
  std::string_view key;
  Metre metre = Metre::four_four;
  int pickup = 0;
  std::vector<std::string_view> melody;
  std::vector<std::string_view> chords;
  std::vector<app::catalogue::OutsideKeyChord> outside_key;
};

Harmonised harmonised(const app::SongRecord& song);

// The song read whole: its notes, its chords, and where each phrase begins.
struct Reading {
  app::catalogue::MusicalKey key;
  std::vector<std::vector<app::catalogue::TimedNote>> phrases;
  std::vector<app::catalogue::PhraseChords> chords;
  std::vector<int> phrase_starts;  // 64ths from the start of the song
  std::vector<std::string> problems;
};

Reading read_song(const Harmonised& song);

// The notes on the first beat of a bar under a chord, and those of them outside it.
struct DownbeatCount {
  int notes = 0;
  int in_chord = 0;
  std::vector<std::string> outside;  // "bar 3, beat 1: E against Dm"
};

DownbeatCount count_downbeats(const Harmonised& song, const Reading& reading);

// The rules: at least 80% of the downbeat notes lie in their chord; the song ends on the tonic
// after V or IV; every chord outside the key has its reason in `outside_key`, which names no
// other.
std::vector<std::string> downbeat_faults(const Harmonised& song, const Reading& reading);
std::vector<std::string> cadence_faults(const Harmonised& song, const Reading& reading);
std::vector<std::string> outside_key_faults(const Harmonised& song, const Reading& reading);
// All of them; a song that does not read gives only that.
std::vector<std::string> chord_faults(const Harmonised& song);

// The chord symbols a song plays, each once, in the order they first come.
std::vector<std::string> vocabulary(const Reading& reading);

}  // namespace velloran::harmony
