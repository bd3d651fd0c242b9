#pragma once
// The songs measured as a church musician hears them: the stress of every sung syllable, read
// from espeak-ng's pronouncing dictionary, against the weight of the place in the bar where it
// starts; the degree of the key each line of the song ends on; and the tunes side by side (the
// runs of notes, the openings and the ranges that songs share). The singing tests judge the
// catalogue by these faults (tests/catalogue_stress_test.cpp, with the faults each song is still
// allowed in tests/singing_faults/); velloran_singing_report prints them for the song writers.
//
// How a syllable's stress is found
// --------------------------------
// - Every word is looked up on its own (`espeak-ng -q -x --sep=' '`, one word a line), so that
//   espeak gives its dictionary stress, not the stress of its place in a sentence: `'` before
//   the vowel of the stressed syllable, `,` before a secondary stress; a vowel without a mark is
//   unstressed.
// - A word of one sung syllable that is a function word (`function_words`: articles, short
//   prepositions and conjunctions, pronouns, auxiliaries) is weak, whatever espeak says. Longer
//   function words ("into", "upon") keep their dictionary stress: "IN-to".
// - Words whose stress espeak gets wrong for the sense they are sung in are given in
//   `sung_sense_stresses` (for one song where another sings the word in another sense), which
//   wins over espeak.
// - espeak's syllables are laid on the sung syllables of the word (its `--` splits). Where the
//   counts agree, one to one. Where they do not ("heaven" sung in one syllable, "every" in
//   three), espeak's syllables are spread over the sung ones, its first on the first and its last
//   on the last, each between in proportion (rounded to the nearer); a sung syllable on which two
//   fall takes the stronger stress, one on which none falls is weak.
//
// The weight of a place in the bar
// --------------------------------
// Barlines fall as for the sung words (`metre` and `pickup`): the downbeat weighs most, then the
// strong beat in the middle of the bar (beat 3 of 4/4, beat 4 of 6/8; 3/4 has none), then any
// other beat (a quarter of 4/4 or 3/4, an eighth of 6/8), then every place off the beat.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "platform/problem.h"

namespace velloran::singing {

using app::SongRecord;
using app::catalogue::Metre;

enum class Stress { weak, secondary, primary };
enum class Weight { off_beat, beat, mid_bar, downbeat };

int weight_rank(Weight weight);
std::string_view weight_name(Weight weight);
Weight weight_of(int onset, Metre metre, int pickup);

// A word as it is looked up: lower case, its letters, apostrophes inside it and hyphens.
std::string bare_word(std::string_view text);

// The stresses of one word's syllables in espeak-ng's `-x` notation ("dZ 'i: z @ s").
std::vector<Stress> stresses_of_phonemes(std::string_view phonemes);
// Each word's syllable stresses as espeak-ng gives them.
using Pronunciations = std::map<std::string, std::vector<Stress>>;
bool espeak_installed();
Result<Pronunciations> pronounce(const std::set<std::string>& words);

// The stress of each sung syllable of `word` sung in `sung_syllables` syllables in song `song`,
// by the rules above.
std::vector<Stress> sung_stresses(int song, const std::string& word, int sung_syllables,
                                  const Pronunciations& dictionary);

struct SungNote {
  int pitch = 0;
  int onset = 0;     // from the start of its phrase, in 64ths of a whole note
  int length = 0;    // to the next onset, a following rest included
  int sounding = 0;  // its own length, rests after it not counted
};

struct Syllable {
  std::string text;  // as sung, punctuation included
  std::string word;  // the bare word it belongs to
  int number = 0;    // in its line, from 1, holds not counted
  int in_word = 0;   // from 0
  int of_word = 1;   // the word's sung syllables
  SungNote note;
  Weight weight = Weight::off_beat;
  Stress stress = Stress::primary;
};

struct SungLine {
  int stanza = 0;  // from 1
  int number = 0;  // in its stanza, from 1
  std::string text;
  std::vector<Syllable> syllables;
  int last_pitch = 0;        // of its last note, holds included
  bool words_close = false;  // ends at a full stop or an exclamation, or ends the stanza
};

struct SungSong {
  int number = 0;
  const SongRecord* content = nullptr;
  int tonic = -1;  // pitch class; -1 when the key does not read
  bool minor = false;
  std::vector<SungLine> lines;  // stanza after stanza
  std::vector<SungNote> tune;   // the notes of one playing, onsets from the start of the tune
  double seconds = 0;           // one playing of the tune
  int stanzas = 1;
};

// The song's notes with their syllables; a problem when the melody or the words do not read.
Result<SungSong> sing(const SongRecord& content, int number);
// Every bare word the songs sing.
std::set<std::string> words_of(const std::vector<SungSong>& songs);
// Gives every syllable its stress.
void stress(SungSong& song, const Pronunciations& dictionary);

// The degree of the key (1 to 7) of a pitch; 0 for a note outside the scale.
int degree_of(const SungSong& song, int pitch);

enum class FaultKind {
  mis_stress,      // a weak syllable on a stronger place than a stressed neighbour in its line
  weak_downbeat,   // a weak syllable on the downbeat
  line_end,        // a line ends off 1, 3, 5 (2 only as a half close that leads on: after a
                   // comma, semicolon, colon or question, not at a full stop or the stanza's end)
  rising_fourth,   // the tune opens with the rising fourth from degree 5 to the tonic
  shared_run,      // six notes or more, in pitch and rhythm, as in another song
  shared_opening,  // the first four intervals of another song
  shared_range,    // lowest..highest as in more than six songs
};
inline constexpr int fault_kinds = 7;
std::string_view fault_kind_name(FaultKind kind);

struct Fault {
  FaultKind kind;
  int song = 0;
  std::string entry;   // how the song's table of allowed faults names it
  std::string detail;  // what a writer needs to find and mend it
};

// The faults of one song's words on its tune.
std::vector<Fault> song_faults(const SungSong& song);
// The faults between songs; a fault of two songs is the fault of each.
std::vector<Fault> catalogue_faults(const std::vector<SungSong>& songs);

struct SharedRun {
  int first_song = 0, second_song = 0;
  int length = 0;                         // notes
  int first_start = 0, second_start = 0;  // from 0, in each tune
};
inline constexpr int shortest_shared_run = 6;
std::vector<SharedRun> shared_runs(const std::vector<SungSong>& songs);
inline constexpr int most_rising_fourth_openings = 7;
inline constexpr int most_songs_sharing_a_range = 6;

// "O2D", "O3F+".
std::string pitch_name(int pitch);

}  // namespace velloran::singing
