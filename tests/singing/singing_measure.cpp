/*
 * Lays a song's words on its melody and reports where the two fit badly, and where songs of a
 * catalogue sound too much alike. sing pairs syllables with notes and weighs their places in the
 * bar; words_of collects the words, pronounce gets their stresses from espeak-ng, and stress
 * writes these onto the syllables. song_faults compares stress with weight, so stress has to run
 * before it. catalogue_faults needs the tunes alone, but of all the songs together, since it
 * compares them in pairs and groups. A SungSong keeps a pointer to the record it was made from,
 * which must outlive it.
 */
#include "singing/singing_measure.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/catalogue/keys.h"
#include "app/catalogue/sung_words.h"
#include "music/music_string.h"
#include "tool_run.h"

namespace velloran::singing {

namespace cat = app::catalogue;

// ---- Stress ----------------------------------------------------------------------------------

namespace {

// Sung in one syllable these carry no stress of their own, whatever the dictionary says of the
// word alone: articles, short prepositions and conjunctions, pronouns (the sense rarely stresses
// them; where it does, the line is set so) and auxiliaries.
const std::set<std::string>& function_words() {
  // Entries are matched against the result of bare_word, so they must be in lower case with
  // straight apostrophes.
  static const std::set<std::string> words = {
      "a",      "an",    "the",    "of",      "to",   "in",     "on",      "at",    "by",
      "for",    "from",  "with",   "as",      "like", "than",   "through", "and",   "but",
      "or",     "nor",   "so",     "if",      "that", "yet",    "when",    "since", "till",
      "i",      "you",   "he",     "she",     "it",   "we",     "they",    "me",    "him",
      "her",    "us",    "them",   "my",      "your", "his",    "its",     "our",   "their",
      "who",    "whom",  "whose",  "which",   "thee", "thou",   "thy",     "i'm",   "you're",
      "he's",   "it's",  "we're",  "they're", "i'll", "you'll", "he'll",   "we'll", "they'll",
      "i've",   "we've", "you've", "am",      "is",   "are",    "was",     "were",  "been",
      "be",     "has",   "have",   "had",     "can",  "could",  "will",    "would", "shall",
      "should", "may",   "might",  "must",    "do",   "does",   "did"};
  return words;
}

// Words whose stress espeak-ng gives otherwise than the sense they are sung in, syllable by
// syllable as sung; by song where another song sings the word in another sense (0: every song).
const std::map<std::pair<int, std::string>, std::vector<Stress>>& sung_sense_stresses() {
  // The key is a song number and a word as bare_word gives it. An entry for one song is looked up
  // before the function words, which is how "will" in song 22 keeps its stress; an entry under 0
  // comes after them, so it would not be reached for a function word sung in one syllable.
  static const std::map<std::pair<int, std::string>, std::vector<Stress>> words = {
      // "A-men" as a congregation sings it, not espeak's "a-MEN".
      {{0, "amen"}, {Stress::primary, Stress::secondary}},
      // The verb, "to pre-SENT yourself"; espeak gives the noun and the adjective ("things
      // PRES-ent", song 4).
      {{2, "present"}, {Stress::weak, Stress::primary}},
      // "bap-TIZ-ing", as Britain says it and as it is set; espeak gives "BAP-tiz-ing".
      {{0, "baptizing"}, {Stress::secondary, Stress::primary, Stress::weak}},
      // The noun, "Your WILL be done", not the auxiliary.
      {{22, "will"}, {Stress::primary}},
      // "WHAT-so-EV-er", as the dictionaries and the King James readers have it; espeak gives
      // "what-SO-ever".
      {{0, "whatsoever"}, {Stress::secondary, Stress::weak, Stress::primary, Stress::weak}},
  };
  return words;
}

// Judges by the first character alone, so a diphthong such as "aI" is one vowel and makes one
// syllable. Stress marks must be cut off first; a phoneme that was nothing but marks is then empty
// and is no vowel.
bool vowel_phoneme(std::string_view phoneme) {
  return !phoneme.empty() &&
         std::string_view("@3aAeEiIoOuUV0").find(phoneme[0]) != std::string_view::npos;
}

}  // namespace

// Reduces a word to the form used as a key: letters in lower case, with apostrophes and hyphens
// kept only inside it. "'Lord's.'" loses its full stop, then its outer quotes, and gives "lord's".
// Text without letters gives an empty word.
std::string bare_word(std::string_view text) {
  std::string word;
  for (char c : text) {
    // The casts matter because isalpha and tolower are undefined for a negative char.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-') {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (!word.empty() && (word.front() == '\'' || word.front() == '-')) word.erase(word.begin());
  while (!word.empty() && (word.back() == '\'' || word.back() == '-')) word.pop_back();
  return word;
}

// Gives one stress for each vowel phoneme, in order. From "b a p t 'aI z I N" the vowels are a,
// 'aI and I, so the result is weak, primary, weak.
std::vector<Stress> stresses_of_phonemes(std::string_view phonemes) {
  std::vector<Stress> stresses;
  // A mark is held until the next vowel takes it, so it may stand on its own or before a consonant
  // of the syllable.
  Stress mark = Stress::weak;
  std::istringstream in{std::string(phonemes)};
  std::string phoneme;
  while (in >> phoneme) {
    std::size_t k = 0;
    // The characters % and = are stepped over without changing the stress.
    for (; k < phoneme.size() && std::string_view("',%=").find(phoneme[k]) != std::string::npos;
         ++k) {
      if (phoneme[k] == '\'') mark = Stress::primary;
      // A secondary mark does not lower a primary one already waiting for the same vowel.
      if (phoneme[k] == ',' && mark != Stress::primary) mark = Stress::secondary;
    }
    if (!vowel_phoneme(std::string_view(phoneme).substr(k))) continue;
    stresses.push_back(mark);
    mark = Stress::weak;
  }
  return stresses;
}

bool espeak_installed() {
  return testing::tool_installed("espeak-ng");
}

// Writes the words to a temporary file, runs espeak-ng over it and pairs its lines with the words
// by position. This works because a std::set is walked in the same sorted order both times. Any
// failure comes back as a Problem, not as a partial dictionary.
Result<Pronunciations> pronounce(const std::set<std::string>& words) {
  // One word a line: espeak-ng pronounces each as a clause of its own, with its dictionary
  // stress.
  char path[] = "/tmp/velloran-words-XXXXXX";
  // mkstemp creates the file and writes its unique name into path. The descriptor is not needed
  // after that, since the stream below opens the file by name.
  const int fd = ::mkstemp(path);
  if (fd < 0) return Problem{"cannot make a file for the words"};
  ::close(fd);
  {
    // The inner block ends the stream's life, so the words are flushed to disk before espeak-ng
    // reads them.
    std::ofstream out(path);
    for (const std::string& word : words) out << word << "\n";
  }
  // The option -x prints phoneme names, -q keeps it silent, and --sep puts a space between
  // phonemes, which stresses_of_phonemes relies on to split them. With -l 200, lines shorter than
  // that end a clause.
  const testing::ToolResult run =
      testing::run_tool({"espeak-ng", "-q", "-x", "--sep= ", "-v", "en", "-l", "200", "-f", path});
  // Removed before the status is looked at, so the file goes after a failed run too.
  std::remove(path);
  if (run.status != 0) {
    return Problem{"espeak-ng failed (status " + std::to_string(run.status) + "): " + run.err};
  }
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  }
  // One line too many or too few would give later words the stresses of their neighbours, so the
  // whole result is refused.
  if (lines.size() != words.size()) {
    return Problem{"espeak-ng gave " + std::to_string(lines.size()) + " lines for " +
                   std::to_string(words.size()) + " words"};
  }
  Pronunciations dictionary;
  std::size_t k = 0;
  for (const std::string& word : words) dictionary[word] = stresses_of_phonemes(lines[k++]);
  return dictionary;
}

// Returns exactly as many stresses as there are sung syllables, and at least one, so stress can
// index the result by a syllable's place. The sources are tried in order: this song's entry, the
// function words for a single syllable, the entry for every song, then the dictionary.
std::vector<Stress> sung_stresses(int song, const std::string& word, int sung_syllables,
                                  const Pronunciations& dictionary) {
  const std::size_t n = static_cast<std::size_t>(std::max(sung_syllables, 1));
  std::vector<Stress> given;
  const auto& sense = sung_sense_stresses();
  if (const auto found = sense.find({song, word}); found != sense.end()) {
    given = found->second;
  } else if (n == 1 && function_words().contains(word)) {
    return {Stress::weak};
  } else if (const auto anywhere = sense.find({0, word}); anywhere != sense.end()) {
    given = anywhere->second;
  } else if (const auto known = dictionary.find(word); known != dictionary.end()) {
    given = known->second;
  }
  if (given.size() == n) return given;
  if (n == 1) {
    // A word sung on one syllable takes its strongest stress, and an unknown word counts as
    // stressed. This and the std::max below need the Stress enumerators to rise from weak to
    // primary.
    return {given.empty() ? Stress::primary : *std::max_element(given.begin(), given.end())};
  }
  std::vector<Stress> stresses(n, Stress::weak);
  if (given.empty()) {
    // With nothing known of a longer word, the stress is put on its first syllable.
    stresses[0] = Stress::primary;
    return stresses;
  }
  // espeak's syllables spread over the sung ones, first on first and last on last.
  for (std::size_t k = 0; k < given.size(); ++k) {
    // Rounds k * (n - 1) / (size - 1) to the nearest place, halves upward. Three given syllables
    // on two sung ones go to places 0, 1 and 1; two on three go to 0 and 2, leaving the middle
    // weak. A single given syllable is handled apart, as it would divide by zero.
    const std::size_t place =
        given.size() == 1 ? 0 : (k * (n - 1) * 2 + given.size() - 1) / ((given.size() - 1) * 2);
    // Where two syllables share a place the stronger stress wins, so weak, primary, weak sung on
    // two notes becomes weak, primary.
    stresses[place] = std::max(stresses[place], given[k]);
  }
  return stresses;
}

// ---- Places in the bar -----------------------------------------------------------------------

int weight_rank(Weight weight) {
  // The enumerator's own value is the rank, so the Weight enumerators must rise from the off-beat
  // to the downbeat for the comparison in song_faults to hold.
  return static_cast<int>(weight);
}

// The off-beat leaves the switch for the last return, and so would a new enumerator without a case
// of its own.
std::string_view weight_name(Weight weight) {
  switch (weight) {
    case Weight::downbeat:
      return "the downbeat";
    case Weight::mid_bar:
      return "the mid-bar beat";
    case Weight::beat:
      return "a beat";
    case Weight::off_beat:
      break;
  }
  return "an off-beat";
}

// The order of the tests gives a place its heaviest name. In 4/4 the half-note point is the
// mid-bar beat, a quarter in is a beat and an eighth in is an off-beat. In 6/8 the beat unit is
// the eighth, so an eighth in is a beat and three eighths in is the mid-bar. Other metres have no
// mid-bar beat: in 3/4 the half-note point is a plain beat.
Weight weight_of(int onset, Metre metre, int pickup) {
  const int place = cat::place_in_bar(onset, metre, pickup);
  if (place == 0) return Weight::downbeat;
  const int beat = metre == Metre::six_eight ? cat::whole_note / 8 : cat::whole_note / 4;
  const bool mid = metre == Metre::four_four   ? place == cat::whole_note / 2
                   : metre == Metre::six_eight ? place == cat::whole_note * 3 / 8
                                               : false;
  if (mid) return Weight::mid_bar;
  return place % beat == 0 ? Weight::beat : Weight::off_beat;
}

// ---- The song sung -----------------------------------------------------------------------------

namespace {

// A full stop or an exclamation closes the words; a comma, a semicolon, a colon or a question
// leads on to what follows, where a half close belongs.
bool closes(std::string_view text) {
  // Closing quotes and brackets are looked past, so "Lord.'" still ends in a full stop. Text made
  // of nothing else closes nothing.
  const std::size_t end = text.find_last_not_of("'\")");
  return end != std::string_view::npos && (text[end] == '.' || text[end] == '!');
}

}  // namespace

// Builds the tune as one run of notes, and the lines by pairing the syllables of a stanza's
// phrases with the notes of the same phrases. A melody or a setting that cannot be read returns a
// Problem naming the song.
Result<SungSong> sing(const SongRecord& content, int number) {
  SungSong song;
  song.number = number;
  song.content = &content;
  if (const auto key = cat::key_named(content.key)) {
    song.tonic = key->tonic.semitone();
    song.minor = key->minor;
  }
  auto phrases = cat::timed_phrases(content.melody);
  if (!phrases) return Problem{"song " + std::to_string(number) + ": " + phrases.problem().message};
  auto setting = cat::read_sung_words(content.sung, content.lyrics);
  if (!setting) return Problem{"song " + std::to_string(number) + ", " + setting.problem().message};

  // The notes of each phrase, each lasting to the next onset.
  std::vector<std::vector<SungNote>> notes;
  // Where the current phrase begins in the whole song. Onsets in notes count from their phrase, as
  // weight_of is given them, while those in tune have start added.
  int start = 0;
  for (const auto& phrase : *phrases) {
    std::vector<SungNote>& these = notes.emplace_back();
    for (const cat::TimedNote& t : phrase) {
      if (t.rest()) {
        // Lengthens the note before the rest. The loop below works out the other lengths again
        // from the onsets, so this addition lasts only for the final note of a phrase. A rest
        // before the first note has no note to join.
        if (!these.empty()) these.back().length += t.length;
        continue;
      }
      // The duration is stored twice: length is stretched below to the next onset, while the other
      // copy stays as written for shared_runs to compare.
      these.push_back({t.pitch, t.onset, t.length, t.length});
      song.tune.push_back({t.pitch, start + t.onset, t.length, t.length});
    }
    for (std::size_t i = 0; i + 1 < these.size(); ++i) {
      these[i].length = these[i + 1].onset - these[i].onset;
    }
    int end = 0;
    // Rests count here too, so a rest that closes a phrase still delays the next one.
    for (const cat::TimedNote& t : phrase) end = std::max(end, t.onset + t.length);
    start += end;
  }
  // Runs over the phrase borders, so the last note of one phrase lasts to the first note of the
  // next.
  for (std::size_t i = 0; i + 1 < song.tune.size(); ++i) {
    song.tune[i].length = song.tune[i + 1].onset - song.tune[i].onset;
  }

  // One state serves all the phrases, so what interpreting one phrase leaves in it is there for
  // the next.
  music::MusicState state;
  std::uint64_t ticks = 0;
  for (std::string_view phrase : content.melody) {
    for (const music::NoteEntry& entry : music::interpret_music(phrase, state).notes) {
      ticks += entry.sounding_ticks + entry.silent_ticks;
    }
  }
  // A tick lasts 2048 / 1193180 of a second, about 1.72 ms, so 10,000 ticks make roughly 17.2
  // seconds.
  song.seconds = static_cast<double>(ticks) * 2048.0 / 1193180.0;
  song.stanzas = static_cast<int>(setting->size());

  for (std::size_t s = 0; s < setting->size(); ++s) {
    int line_number = 0;
    // The open line and the open word live outside the loop over phrases, so both can run on from
    // one phrase into the next.
    SungLine line;
    std::vector<std::size_t> word_syllables;  // of the open word, in `line`
    std::string word_text;
    // How many syllables a word has is known only when it ends, so its syllables are filled in
    // afterwards: "li" and "fe" both get the word "life", places 0 and 1 of 2. It works through
    // indexes into the open line, so it must run before that line is moved away.
    auto close_word = [&] {
      const std::string word = bare_word(word_text);
      for (std::size_t k = 0; k < word_syllables.size(); ++k) {
        Syllable& syllable = line.syllables[word_syllables[k]];
        syllable.word = word;
        syllable.in_word = static_cast<int>(k);
        syllable.of_word = static_cast<int>(word_syllables.size());
      }
      word_syllables.clear();
      word_text.clear();
    };
    for (std::size_t p = 0; p < (*setting)[s].size() && p < notes.size(); ++p) {
      const cat::SungPhrase& phrase = (*setting)[s][p];
      for (std::size_t i = 0; i < phrase.size() && i < notes[p].size(); ++i) {
        const cat::SungSyllable& sung = phrase[i];
        const SungNote& note = notes[p][i];
        // A held note makes no new syllable, so a syllable sung over several notes keeps the
        // weight of its first.
        if (!sung.hold) {
          // Closes a word that was left open when the next syllable does not continue it.
          if (!sung.word_went_on && !word_syllables.empty()) close_word();
          Syllable syllable;
          syllable.text = std::string(sung.text);
          syllable.number = static_cast<int>(line.syllables.size()) + 1;
          syllable.note = note;
          syllable.weight = weight_of(note.onset, content.metre, content.pickup);
          // A space goes between words, but not before the first or inside a divided one.
          if (!line.text.empty() && !sung.word_went_on) line.text += ' ';
          line.text += sung.text;
          word_syllables.push_back(line.syllables.size());
          word_text += sung.text;
          line.syllables.push_back(syllable);
          if (!sung.word_goes_on) close_word();
        }
        // Set for held notes as well, so the end of a line is judged by the last note sung and not
        // by the note its last syllable began on.
        line.last_pitch = note.pitch;
        if (sung.line_ends) {
          // The indexes of an open word belong to this line and would mean nothing in the next.
          if (!word_syllables.empty()) close_word();
          line.stanza = static_cast<int>(s) + 1;
          line.number = ++line_number;
          line.words_close = line.syllables.empty() || closes(line.syllables.back().text);
          song.lines.push_back(std::move(line));
          line = SungLine{};
        }
      }
    }
    // Words left after the last phrase without an end-of-line mark still become a line.
    if (!word_syllables.empty()) close_word();
    if (!line.syllables.empty()) {
      line.stanza = static_cast<int>(s) + 1;
      line.number = ++line_number;
      song.lines.push_back(std::move(line));
    }
    // The last line of a stanza closes it, whatever its punctuation.
    if (!song.lines.empty()) song.lines.back().words_close = true;
  }
  return song;
}

std::set<std::string> words_of(const std::vector<SungSong>& songs) {
  std::set<std::string> words;
  for (const SungSong& song : songs) {
    for (const SungLine& line : song.lines) {
      for (const Syllable& syllable : line.syllables) {
        // An empty word would be a blank line in the file pronounce writes, which expects phonemes
        // back for each word.
        if (!syllable.word.empty()) words.insert(syllable.word);
      }
    }
  }
  return words;
}

void stress(SungSong& song, const Pronunciations& dictionary) {
  for (SungLine& line : song.lines) {
    for (Syllable& syllable : line.syllables) {
      // Looks up the whole word for each of its syllables and takes the one at its place.
      // close_word has set in_word below of_word, so the index stays inside the result.
      const std::vector<Stress> stresses =
          sung_stresses(song.number, syllable.word, syllable.of_word, dictionary);
      syllable.stress = stresses[static_cast<std::size_t>(syllable.in_word)];
    }
  }
}

// Gives the scale degree, 1 to 7, or 0 for a note outside the key or a song whose tonic is
// negative. The tables are indexed by semitones above the tonic; in minor, 8 and 9 are both degree
// 6, and 10 and 11 both degree 7.
int degree_of(const SungSong& song, int pitch) {
  static constexpr int major[12] = {1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7};
  // Natural minor, with the raised sixth and seventh.
  static constexpr int minor[12] = {1, 0, 2, 3, 0, 4, 0, 5, 6, 6, 7, 7};
  if (song.tonic < 0) return 0;
  // The remainder of a negative number is negative in C++, hence the added 12: pitch 5 under tonic
  // 7 gives -2, then 10.
  const int offset = ((pitch - song.tonic) % 12 + 12) % 12;
  return song.minor ? minor[offset] : major[offset];
}

// Writes a pitch as a music string would, with sharps whatever the key: 34 is octave 2, note 10,
// so "O2A+". The pitch must not be negative, as it indexes the table.
std::string pitch_name(int pitch) {
  static constexpr std::string_view letters[] = {"C",  "C+", "D",  "D+", "E",  "F",
                                                 "F+", "G",  "G+", "A",  "A+", "B"};
  return "O" + std::to_string(pitch / 12) + std::string(letters[pitch % 12]);
}

// ---- Faults ------------------------------------------------------------------------------------

std::string_view fault_kind_name(FaultKind kind) {
  switch (kind) {
    case FaultKind::mis_stress:
      return "mis-stress";
    case FaultKind::weak_downbeat:
      return "weak downbeat";
    case FaultKind::line_end:
      return "line end";
    case FaultKind::rising_fourth:
      return "rising fourth";
    case FaultKind::shared_run:
      return "shared run";
    case FaultKind::shared_opening:
      return "shared opening";
    case FaultKind::shared_range:
      return "shared range";
  }
  // Reached only by a kind without a case above.
  return "";
}

namespace {

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string place_of(const SungLine& line) {
  return "stanza " + std::to_string(line.stanza) + ", line " + std::to_string(line.number);
}

std::string syllable_place(const SungLine& line, const Syllable& syllable) {
  return place_of(line) + ", syllable " + std::to_string(syllable.number) + " " +
         quoted(syllable.text);
}

std::string_view stress_name(Stress stress) {
  return stress == Stress::weak ? "weak" : stress == Stress::primary ? "stressed" : "half-stressed";
}

std::string song_name(int number) {
  return "song " + std::to_string(number);
}

// The signed semitone steps between the first five notes, so a tune moved to another key gives the
// same list. A shorter tune gives fewer than four, which catalogue_faults leaves out.
std::vector<int> opening_intervals(const SungSong& song) {
  std::vector<int> intervals;
  for (std::size_t i = 1; i < song.tune.size() && intervals.size() < 4; ++i) {
    intervals.push_back(song.tune[i].pitch - song.tune[i - 1].pitch);
  }
  return intervals;
}

// A fourth is five semitones. In C major G to the C above qualifies, while C to F is the same
// interval but starts on degree 1. The size is tested first because both notes are read.
bool opens_with_rising_fourth(const SungSong& song) {
  return song.tune.size() >= 2 && degree_of(song, song.tune[0].pitch) == 5 &&
         song.tune[1].pitch - song.tune[0].pitch == 5;
}

std::string range_of(const SungSong& song) {
  int low = 1000, high = -1;
  for (const SungNote& note : song.tune) {
    low = std::min(low, note.pitch);
    high = std::max(high, note.pitch);
  }
  // The bounds start outside any expected pitch, so an empty tune must not reach pitch_name with
  // them.
  return song.tune.empty() ? "" : pitch_name(low) + ".." + pitch_name(high);
}

}  // namespace

// Checks syllables against their neighbours in the same line and against the downbeat, then the
// note each line ends on. A fault carries a short text without the song's name and a fuller one
// with the name and the line's words.
std::vector<Fault> song_faults(const SungSong& song) {
  std::vector<Fault> faults;
  const std::string name = song_name(song.number) + ", ";
  for (const SungLine& line : song.lines) {
    const auto& syllables = line.syllables;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
      const Syllable& here = syllables[i];
      // Counted once for each weak syllable that stands above a stressed neighbour: "all THE
      // day" is one fault.
      std::string above;
      // For the first syllable i - 1 wraps round to a huge number, which the bounds test below
      // rejects before it is used as an index.
      for (std::size_t j : {i - 1, i + 1}) {
        if (here.stress != Stress::weak || j >= syllables.size()) continue;
        if (syllables[j].stress == Stress::weak) continue;
        // Equal places are no fault: the weak syllable must stand on a heavier one than its
        // stressed neighbour.
        if (weight_rank(syllables[j].weight) >= weight_rank(here.weight)) continue;
        above += std::string(above.empty() ? "" : " and ") + quoted(syllables[j].text) + " (" +
                 std::string(stress_name(syllables[j].stress)) + ", on " +
                 std::string(weight_name(syllables[j].weight)) + ")";
      }
      if (!above.empty()) {
        faults.push_back(
            {FaultKind::mis_stress, song.number, "mis-stress: " + syllable_place(line, here),
             name + syllable_place(line, here) + " in " + quoted(line.text) + ": weak, on " +
                 std::string(weight_name(here.weight)) + ", above its neighbour " + above});
      }
      // Independent of the check above, so a weak syllable on the downbeat next to a stressed one
      // on a lighter place is reported as both kinds.
      if (here.stress == Stress::weak && here.weight == Weight::downbeat) {
        faults.push_back({FaultKind::weak_downbeat, song.number,
                          "weak downbeat: " + syllable_place(line, here),
                          name + syllable_place(line, here) + " in " + quoted(line.text) +
                              ": a weak syllable on the downbeat"});
      }
    }
    const int degree = degree_of(song, line.last_pitch);
    // The notes of the tonic chord are rest points. Degree 2 is accepted as well when the words
    // lead on: a line ending "love," may stop there, one ending "love." may not.
    const bool stable = degree == 1 || degree == 3 || degree == 5;
    const bool half_close = degree == 2 && !line.words_close;
    if (!stable && !half_close && !syllables.empty()) {
      const std::string on =
          degree == 0 ? "outside the key" : "on degree " + std::to_string(degree);
      faults.push_back(
          {FaultKind::line_end, song.number,
           "line end: " + place_of(line) + " " + quoted(syllables.back().text) + " " + on,
           name + place_of(line) + " " + quoted(line.text) + " ends " + on + " (" +
               pitch_name(line.last_pitch) + ")" + (degree == 2 ? ", where the words close" : "")});
    }
  }
  return faults;
}

// Compares every pair of songs once and reports at most one run for each, the longest, if it
// reaches shortest_shared_run. The time taken grows with the product of the two tunes' lengths.
std::vector<SharedRun> shared_runs(const std::vector<SungSong>& songs) {
  std::vector<SharedRun> runs;
  for (std::size_t a = 0; a < songs.size(); ++a) {
    for (std::size_t b = a + 1; b < songs.size(); ++b) {
      const auto& x = songs[a].tune;
      const auto& y = songs[b].tune;
      // The longest run of notes alike in rhythm (each note's length) and in pitch, heard
      // relatively: the same steps in another key are the same tune.
      SharedRun best{songs[a].number, songs[b].number, 0, 0, 0};
      // Entry j + 1 holds the length of the run that ends at note j of the second tune; previous
      // is the same row for the note before in the first tune. Entry 0 stays 0.
      std::vector<int> previous(y.size() + 1, 0), current(y.size() + 1, 0);
      for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = 0; j < y.size(); ++j) {
          if (x[i].sounding != y[j].sounding) {
            // The rows are reused after the swap, so a mismatch has to clear the old value.
            current[j + 1] = 0;
            continue;
          }
          // Continues the run that ended one note earlier in both tunes if the step to this note
          // is alike. Pitches 24 26 28 against 31 33 35 in equal rhythm count 1, 2, 3; a different
          // step starts again at 1.
          const bool goes_on = i > 0 && j > 0 && previous[j] > 0 &&
                               x[i].pitch - x[i - 1].pitch == y[j].pitch - y[j - 1].pitch;
          current[j + 1] = goes_on ? previous[j] + 1 : 1;
          // Being strict, this keeps the first found of several runs of equal length.
          if (current[j + 1] > best.length) {
            best.length = current[j + 1];
            // Starts count from 0: a run of 3 that ends at i = 5 begins at 5 + 1 - 3 = 3.
            best.first_start = static_cast<int>(i) + 1 - best.length;
            best.second_start = static_cast<int>(j) + 1 - best.length;
          }
        }
        std::swap(previous, current);
      }
      if (best.length >= shortest_shared_run) runs.push_back(best);
    }
  }
  return runs;
}

// Finds what songs share with one another, and the one opening that is a fault by itself. A fault
// between two songs is entered under both, with the same detail, so it can be found from either.
std::vector<Fault> catalogue_faults(const std::vector<SungSong>& songs) {
  std::vector<Fault> faults;
  for (const SungSong& song : songs) {
    if (opens_with_rising_fourth(song)) {
      faults.push_back({FaultKind::rising_fourth, song.number,
                        "opens with the rising fourth from degree 5 to the tonic",
                        song_name(song.number) + " opens " + pitch_name(song.tune[0].pitch) +
                            " to " + pitch_name(song.tune[1].pitch) +
                            ", the rising fourth from degree 5 to the tonic"});
    }
  }
  for (const SharedRun& run : shared_runs(songs)) {
    const std::string detail =
        song_name(run.first_song) + " (notes " + std::to_string(run.first_start + 1) + " to " +
        std::to_string(run.first_start + run.length) + ") and " + song_name(run.second_song) +
        " (notes " + std::to_string(run.second_start + 1) + " to " +
        std::to_string(run.second_start + run.length) + ") share a run of " +
        std::to_string(run.length) + " notes in pitch and rhythm";
    for (auto [self, other] :
         {std::pair{run.first_song, run.second_song}, std::pair{run.second_song, run.first_song}}) {
      // The message says six in words and does not follow shortest_shared_run if that changes.
      faults.push_back({FaultKind::shared_run, self,
                        "shares a run of six notes or more with song " + std::to_string(other),
                        detail});
    }
  }
  for (std::size_t a = 0; a < songs.size(); ++a) {
    for (std::size_t b = a + 1; b < songs.size(); ++b) {
      const std::vector<int> intervals = opening_intervals(songs[a]);
      // Tunes with fewer than five notes are left out, so two very short openings are not taken
      // for a match.
      if (intervals.size() < 4 || intervals != opening_intervals(songs[b])) continue;
      std::string semitones;
      for (int i : intervals) semitones += (semitones.empty() ? "" : " ") + std::to_string(i);
      const std::string detail = song_name(songs[a].number) + " and " + song_name(songs[b].number) +
                                 " open with the same four intervals (" + semitones + ")";
      for (auto [self, other] : {std::pair{songs[a].number, songs[b].number},
                                 std::pair{songs[b].number, songs[a].number}}) {
        faults.push_back({FaultKind::shared_opening, self,
                          "opens with the first four intervals of song " + std::to_string(other),
                          detail});
      }
    }
  }
  std::map<std::string, std::vector<int>> ranges;
  // Songs are grouped by the text of their lowest and highest pitch, so the same span in another
  // key is a different range.
  for (const SungSong& song : songs) ranges[range_of(song)].push_back(song.number);
  for (const auto& [range, members] : ranges) {
    // Up to the limit a shared range is allowed; beyond it all the songs of the group are
    // reported, not just those over the limit.
    if (static_cast<int>(members.size()) <= most_songs_sharing_a_range) continue;
    std::string list;
    for (int n : members) list += (list.empty() ? "" : ", ") + std::to_string(n);
    for (int n : members) {
      faults.push_back({FaultKind::shared_range, n,
                        "range " + range + " shared by more than " +
                            std::to_string(most_songs_sharing_a_range) + " songs",
                        "the range " + range + " is that of " + std::to_string(members.size()) +
                            " songs: " + list});
    }
  }
  return faults;
}

}  // namespace velloran::singing
