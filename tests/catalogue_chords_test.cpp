// The leaders' chords: the chord notation read into symbols placed in time, the keys that spell
// them, and each song's harmonisation judged as a church musician would judge it before handing it
// to a guitarist. Each rule is a function that names the song, bar and beat of every fault; the
// songs that have chords are checked against every rule, the rules against small tunes with known
// faults. Run them with `ctest --preset default -R Chord`.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/keys.h"
#include "app/catalogue/song_catalogue.h"
#include "app/catalogue/song_content.h"
#include "app/catalogue/sung_words.h"

namespace velloran::app::catalogue {
namespace {

// ---- Keys and the names of notes ---------------------------------------------------------------

TEST(ChordKeys, NamesReadAsLeadersTypeThem) {
  struct Case {
    std::string_view name;
    std::optional<std::string> key;  // as the catalogue names it
    int fifths;
  };
  const Case cases[] = {
      {"G major", "G major", 1},
      {"B flat major", "B flat major", -2},
      {"F sharp minor", "F sharp minor", 3},
      {"D", "D major", 2},
      {"Bb", "B flat major", -2},
      {"F#m", "F sharp minor", 3},
      {"E minor", "E minor", 1},
      {"c sharp MINOR", "C sharp minor", 4},
      {"  eb  ", "E flat major", -3},
      {"Gb major", "G flat major", -6},
      {"C# major", "C sharp major", 7},
      {"Fb major", std::nullopt, 0},  // eight flats
      {"H", std::nullopt, 0},
      {"D dorian", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<MusicalKey> key = key_named(c.name);
    ASSERT_EQ(key.has_value(), c.key.has_value()) << c.name;
    if (!key) continue;
    EXPECT_EQ(key->name(), *c.key) << c.name;
    EXPECT_EQ(key->fifths(), c.fifths) << c.name;
  }
  EXPECT_EQ(key_named("D", true)->name(), "D minor");
}

TEST(ChordKeys, NotesAreSpelledByTheirPlaceInTheKey) {
  struct Case {
    std::string_view key;
    int semitone;
    Motion motion;
    bool written_flat;
    std::string_view spelled;
  };
  const Case cases[] = {
      // The scale as the signature spells it.
      {"F major", 10, Motion::none, false, "Bb"},
      {"D major", 6, Motion::falling, false, "F#"},
      {"C sharp minor", 0, Motion::none, false, "B#"},  // its raised seventh
      {"F sharp major", 5, Motion::none, false, "E#"},
      // The raised sixth and seventh of a minor key, rising or falling.
      {"D minor", 1, Motion::falling, false, "C#"},
      {"D minor", 1, Motion::none, true, "C#"},
      {"D minor", 11, Motion::rising, false, "B"},
      {"G minor", 6, Motion::falling, false, "F#"},
      {"C minor", 11, Motion::none, false, "B"},
      {"E minor", 3, Motion::none, false, "D#"},
      // Other notes outside the key: a sharp rising, a flat falling, a white key natural.
      {"C major", 6, Motion::rising, false, "F#"},
      {"C major", 10, Motion::falling, false, "Bb"},
      {"C major", 8, Motion::rising, true, "Ab"},  // the music wrote a flat
      {"F major", 11, Motion::falling, false, "B"},
      {"G major", 3, Motion::none, false, "D#"},  // nowhere to go: the key's sharps
      {"B flat major", 6, Motion::none, false, "Gb"},
  };
  for (const Case& c : cases) {
    const NoteName name = spelled_in_key(*key_named(c.key), c.semitone, c.motion, c.written_flat);
    EXPECT_EQ(symbol_of(name), c.spelled) << c.key << ", semitone " << c.semitone;
  }
}

TEST(ChordKeys, MovingAKeyKeepsEveryNoteInItsPlace) {
  struct Case {
    std::string_view key;
    int semitones;
    std::string_view to;
    std::string_view note;
    std::string_view moved;
  };
  const Case cases[] = {
      {"D minor", 2, "E minor", "C#", "D#"},  // the leading note stays the leading note
      {"D minor", -1, "C sharp minor", "C#", "B#"}, {"C major", 1, "D flat major", "F#", "G"},
      {"C major", 6, "G flat major", "B", "F"},  // the tritone goes to the flats
      {"G major", -7, "C major", "D", "G"},         {"F major", 5, "B flat major", "E", "A"},
      {"E major", 11, "E flat major", "A#", "A"},   {"A minor", 4, "C sharp minor", "G#", "B#"},
  };
  for (const Case& c : cases) {
    const MusicalKey from = *key_named(c.key);
    const MusicalKey to = transposed_key(from, c.semitones);
    EXPECT_EQ(to.name(), c.to) << c.key << " " << c.semitones;
    EXPECT_EQ(symbol_of(moved_to_key(read_note_name(c.note)->first, from, to)), c.moved)
        << c.key << " " << c.note;
  }
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("A major")), -3);
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("F major")), 5);
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("F# major")), -6);
}

// ---- Chord symbols ------------------------------------------------------------------------------

TEST(ChordSymbols, ReadWithTheirNotes) {
  struct Case {
    std::string_view symbol;
    std::vector<std::string_view> notes;  // empty: not a symbol
  };
  const Case cases[] = {
      {"C", {"C", "E", "G"}},
      {"Am", {"A", "C", "E"}},
      {"G7", {"G", "B", "D", "F"}},
      {"F#m7", {"F#", "A", "C#", "E"}},
      {"Bbmaj7", {"Bb", "D", "F", "A"}},
      {"D6", {"D", "F#", "A", "B"}},
      {"Gm6", {"G", "Bb", "D", "E"}},
      {"Dsus2", {"D", "E", "A"}},
      {"Esus4", {"E", "A", "B"}},
      {"A7sus4", {"A", "D", "E", "G"}},
      {"Bdim", {"B", "D", "F"}},
      {"Caug", {"C", "E", "G#"}},
      {"Cadd9", {"C", "E", "G", "D"}},
      {"C/E", {"C", "E", "G"}},
      {"D/F#", {"D", "F#", "A"}},
      {"C/D", {"D", "C", "E", "G"}},
      {"Ebm", {"Eb", "Gb", "Bb"}},
      {"H", {}},
      {"c", {}},
      {"Cmaj", {}},
      {"C7b9", {}},
      {"C/", {}},
      {"C/E/G", {}},
      {"C#b", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::optional<ChordSymbol> chord = read_chord_symbol(c.symbol);
    ASSERT_EQ(chord.has_value(), !c.notes.empty()) << c.symbol;
    if (!chord) continue;
    EXPECT_EQ(symbol_of(*chord), c.symbol);
    std::vector<std::string> names;
    for (NoteName note : chord_notes(*chord)) names.push_back(symbol_of(note));
    EXPECT_EQ(names, std::vector<std::string>(c.notes.begin(), c.notes.end())) << c.symbol;
  }
}

TEST(ChordSymbols, MoveWithTheKeyAndTakeCapoShapes) {
  struct Case {
    std::string_view key;
    std::string_view chord;
    int semitones;  // to the new key
    std::string_view moved;
    int capo;  // in the new key
    std::string_view shape;
  };
  const Case cases[] = {
      {"C major", "D/F#", 2, "E/G#", 2, "D/F#"},
      {"D minor", "A7", 2, "B7", 2, "A7"},
      {"G major", "Em7", -2, "Dm7", 3, "Bm7"},
      {"C major", "Bb", 1, "Cb", 1, "Bb"},  // D flat major's flat seventh
      {"E major", "B7sus4", -1, "Bb7sus4", 1, "A7sus4"},
      {"F major", "C7", 5, "F7", 5, "C7"},
  };
  for (const Case& c : cases) {
    const MusicalKey from = *key_named(c.key);
    const MusicalKey to = transposed_key(from, c.semitones);
    const ChordSymbol moved = moved_to_key(*read_chord_symbol(c.chord), from, to);
    EXPECT_EQ(symbol_of(moved), c.moved) << c.key << " " << c.chord;
    EXPECT_EQ(symbol_of(capo_shape(moved, to, c.capo)), c.shape) << c.key << " " << c.chord;
  }
}

// ---- A song's harmonisation --------------------------------------------------------------------

// What the checks read of a song: the catalogue's fields, or a small tune made for a test.
struct Harmonised {
  int number = 0;
  std::string_view key;
  Metre metre = Metre::four_four;
  int pickup = 0;
  std::vector<std::string_view> melody;
  std::vector<std::string_view> chords;
  std::vector<OutsideKeyChord> outside_key;
};

Harmonised harmonised(const SongRecord& song) {
  return {song.number,
          song.key,
          song.metre,
          song.pickup,
          {song.melody.begin(), song.melody.end()},
          {song.chords.begin(), song.chords.end()},
          {song.outside_key.begin(), song.outside_key.end()}};
}

std::string song_name(const Harmonised& song) {
  return "song " + std::to_string(song.number);
}

// The song read whole: its notes, its chords, and each note with the chord sounding on it.
struct Reading {
  MusicalKey key;
  std::vector<std::vector<TimedNote>> phrases;
  std::vector<PhraseChords> chords;
  std::vector<int> phrase_starts;  // 64ths from the start of the song
  std::vector<std::string> problems;
};

Reading read_song(const Harmonised& song) {
  Reading reading;
  const std::optional<MusicalKey> key = key_named(song.key);
  if (!key) {
    reading.problems.push_back(song_name(song) + ": no key \"" + std::string(song.key) + "\"");
    return reading;
  }
  reading.key = *key;
  auto phrases = timed_phrases(song.melody);
  if (!phrases) {
    reading.problems.push_back(song_name(song) + ": " + phrases.problem().message);
    return reading;
  }
  reading.phrases = std::move(*phrases);
  std::vector<int> lengths;
  int start = 0;
  for (const std::vector<TimedNote>& notes : reading.phrases) {
    const int length = notes.empty() ? 0 : notes.back().onset + notes.back().length;
    lengths.push_back(length);
    reading.phrase_starts.push_back(start);
    start += length;
  }
  auto chords = read_chord_lines(song.chords, lengths, song.metre, song.pickup);
  if (!chords) {
    reading.problems.push_back(song_name(song) + ", " + chords.problem().message);
    return reading;
  }
  reading.chords = std::move(*chords);
  return reading;
}

// The chord sounding at `onset` of phrase `phrase`: the last one begun by then, in this phrase
// or an earlier one.
const PlacedChord* sounding_at(const Reading& reading, std::size_t phrase, int onset) {
  for (std::size_t p = phrase + 1; p-- > 0;) {
    const PhraseChords& chords = reading.chords[p];
    for (auto it = chords.rbegin(); it != chords.rend(); ++it)
      if (p < phrase || it->onset <= onset) return &*it;
  }
  return nullptr;
}

bool sounds_in(int pitch, const ChordSymbol& chord) {
  for (NoteName note : chord_notes(chord))
    if (note.semitone() == pitch % 12) return true;
  return false;
}

struct DownbeatCount {
  int notes = 0;
  int in_chord = 0;
  std::vector<std::string> outside;  // "bar 3, beat 1: E against Dm"
};

DownbeatCount count_downbeats(const Harmonised& song, const Reading& reading) {
  DownbeatCount count;
  for (std::size_t p = 0; p < reading.phrases.size(); ++p) {
    for (const TimedNote& note : reading.phrases[p]) {
      if (note.rest() || place_in_bar(note.onset, song.metre, song.pickup) != 0) continue;
      const PlacedChord* chord = sounding_at(reading, p, note.onset);
      if (!chord) continue;
      ++count.notes;
      if (sounds_in(note.pitch, chord->chord)) {
        ++count.in_chord;
        continue;
      }
      count.outside.push_back(
          moment_in_song(reading.phrase_starts[p] + note.onset, song.metre, song.pickup) + ": " +
          symbol_of(spelled_in_key(reading.key, note.pitch)) + " against " +
          symbol_of(chord->chord));
    }
  }
  return count;
}

// At least 80% of the notes on the first beat of a bar belong to the chord sounding there.
std::vector<std::string> downbeat_faults(const Harmonised& song, const Reading& reading) {
  const DownbeatCount count = count_downbeats(song, reading);
  if (count.notes == 0 || count.in_chord * 5 >= count.notes * 4) return {};
  std::string list;
  for (const std::string& note : count.outside) list += (list.empty() ? "" : "; ") + note;
  return {song_name(song) + ": " + std::to_string(count.in_chord) + " of " +
          std::to_string(count.notes) + " downbeat notes lie in their chord, fewer than 80% (" +
          list + ")"};
}

struct ChordAt {
  const PlacedChord* chord;
  std::size_t phrase;
};

// Every chord of the song that is written, in order.
std::vector<ChordAt> written_chords(const Reading& reading) {
  std::vector<ChordAt> chords;
  for (std::size_t p = 0; p < reading.chords.size(); ++p)
    for (const PlacedChord& chord : reading.chords[p])
      if (!chord.carried) chords.push_back({&chord, p});
  return chords;
}

std::string moment_of(const Harmonised& song, const Reading& reading, const ChordAt& at) {
  return moment_in_song(reading.phrase_starts[at.phrase] + at.chord->onset, song.metre,
                        song.pickup);
}

bool is_tonic(const ChordSymbol& chord, const MusicalKey& key) {
  if (chord.root != key.tonic || (chord.bass && *chord.bass != key.tonic)) return false;
  switch (chord.quality) {
    case ChordQuality::major:
      return true;  // in a minor key, a bright last chord
    case ChordQuality::major_seventh:
    case ChordQuality::sixth:
    case ChordQuality::add9:
      return !key.minor;
    case ChordQuality::minor:
    case ChordQuality::minor_sixth:
    case ChordQuality::minor_seventh:
      return key.minor;
    default:
      return false;
  }
}

// The song ends on the tonic, and the chord before it is on the fifth or the fourth degree.
std::vector<std::string> cadence_faults(const Harmonised& song, const Reading& reading) {
  std::vector<ChordAt> chords = written_chords(reading);
  if (chords.empty()) return {};
  const ChordAt last = chords.back();
  const std::string where = song_name(song) + ", " + moment_of(song, reading, last) + ": ";
  if (!is_tonic(last.chord->chord, reading.key))
    return {where + "the last chord " + symbol_of(last.chord->chord) + " is not the tonic of " +
            reading.key.name()};
  // The chord before is the last one of another root or quality.
  for (auto it = chords.rbegin() + 1; it != chords.rend(); ++it) {
    const ChordSymbol& before = it->chord->chord;
    if (before.root == last.chord->chord.root && before.quality == last.chord->chord.quality)
      continue;
    const int degree = (before.root.semitone() - reading.key.tonic.semitone() + 12) % 12;
    if (degree == 7 || degree == 5) return {};
    return {song_name(song) + ", " + moment_of(song, reading, *it) + ": " + symbol_of(before) +
            " before the last chord is neither V nor IV of " + reading.key.name()};
  }
  return {where + "the song has one chord only: no cadence closes it"};
}

// Where the chord leaves the key: the notes of it that are not in the key's scale (in a minor
// key its raised sixth and seventh count as in it).
std::vector<NoteName> notes_outside(const ChordSymbol& chord, const MusicalKey& key) {
  std::vector<NoteName> outside;
  for (NoteName note : chord_notes(chord))
    if (!degree_in_key(key, note)) outside.push_back(note);
  return outside;
}

// Every chord outside the key has its reason in `outside_key`, and `outside_key` names only such
// chords of the song.
std::vector<std::string> outside_key_faults(const Harmonised& song, const Reading& reading) {
  std::vector<std::string> faults;
  std::map<std::string, std::string_view> reasons;
  for (const OutsideKeyChord& entry : song.outside_key)
    reasons[std::string(entry.chord)] = entry.reason;
  std::set<std::string> named;
  for (const ChordAt& at : written_chords(reading)) {
    const std::string symbol = symbol_of(at.chord->chord);
    const std::vector<NoteName> outside = notes_outside(at.chord->chord, reading.key);
    if (outside.empty()) continue;
    named.insert(symbol);
    const auto reason = reasons.find(symbol);
    if (reason != reasons.end() && !reason->second.empty()) continue;
    std::string notes;
    for (NoteName note : outside) {
      notes += (notes.empty() ? "" : ", ") + symbol_of(note);
      const NoteName in_key = spelled_in_key(reading.key, note.semitone());
      if (degree_in_key(reading.key, in_key) && in_key != note)
        notes += " (" + symbol_of(in_key) + " in the key)";
    }
    faults.push_back(song_name(song) + ", " + moment_of(song, reading, at) + ": " + symbol +
                     " lies outside " + reading.key.name() + " (" + notes +
                     "): outside_key gives no reason for it");
    reasons[symbol] = "told";  // once for each chord
  }
  for (const OutsideKeyChord& entry : song.outside_key)
    if (!named.contains(std::string(entry.chord)))
      faults.push_back(song_name(song) + ": outside_key names " + std::string(entry.chord) +
                       ", which the song does not play outside " + reading.key.name());
  return faults;
}

std::vector<std::string> chord_faults(const Harmonised& song) {
  const Reading reading = read_song(song);
  if (!reading.problems.empty()) return reading.problems;
  std::vector<std::string> faults;
  for (auto rule : {downbeat_faults, cadence_faults, outside_key_faults})
    for (std::string& fault : rule(song, reading)) faults.push_back(std::move(fault));
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// ---- The rules on small tunes ------------------------------------------------------------------

// Four bars of 4/4 from a quarter-note pickup: G | C B C D | E2 D C | B G A B | C2.
constexpr std::string_view pickup_tune = "T120O2G4O3C4O2B4O3C4D4E2D4C4O2B4G4A4B4O3C2.";
// Four whole bars of 4/4: C E G E | F A G2 | G F E D | C1
constexpr std::string_view bar_tune = "T120O2C4E4G4E4F4A4G2G4F4E4D4C1";

Harmonised tune(std::string_view melody, int pickup, std::vector<std::string_view> chords,
                std::vector<OutsideKeyChord> outside_key = {}) {
  return {99,       "C major",         Metre::four_four,      pickup,
          {melody}, std::move(chords), std::move(outside_key)};
}

TEST(ChordLines, ReadIntoChordsWithTheirOnsets) {
  const std::vector<std::string_view> lines = {"- | C . G . | C . F . | G . . G7 | C",
                                               ". | Am . Dm/F G | C"};
  const std::vector<int> lengths = {256, 16 + 64 + 48};
  const auto read = read_chord_lines(lines, lengths, Metre::four_four, 16);
  ASSERT_TRUE(read) << read.problem().message;
  std::vector<std::string> placed;
  for (const PhraseChords& phrase : *read) {
    std::string line;
    for (const PlacedChord& chord : phrase)
      line +=
          std::to_string(chord.onset) + (chord.carried ? "~" : ":") + symbol_of(chord.chord) + " ";
    placed.push_back(line);
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"16:C 48:G 80:C 112:F 144:G 192:G7 208:C ",
                                              "0~C 16:Am 48:Dm/F 64:G 80:C "}));
  EXPECT_TRUE(read_chord_lines({}, lengths, Metre::four_four, 16)->empty());
  // 6/8: two tokens are the dotted quarters.
  const std::string_view six_eight[] = {"D A7 | D"};
  const std::vector<int> two_bars = {96};
  EXPECT_EQ((*read_chord_lines(six_eight, two_bars, Metre::six_eight, 0))[0][1].onset, 24);
}

TEST(ChordLines, FaultsNameTheBarAndBeat) {
  struct Case {
    std::vector<std::string_view> lines;
    std::string problem;
  };
  const std::vector<int> lengths = {256, 16 + 64 + 48};
  const Case cases[] = {
      {{"- | C . G . | C . F . | G . . G7 | C", "C . | Hm . Dm/F G | C"},
       "bar 5, beat 1: \"Hm\" is no chord symbol"},
      {{"- | C . G | C . F . | G . . G7 | C", ". | C . | C"},
       "bar 1, beat 1: 3 tokens cannot split 64 64ths evenly"},
      {{"- | C . G . | C . F . | G . . G7 | C"}, "1 lines of chords for 2 phrases"},
      {{"- | C . G . | C . F . | G . . G7", ". | C . | C"},
       "phrase 1 (from bar 0, beat 4): 4 segments written where its barlines make 5"},
      {{". | C . G . | C . F . | G . . G7 | C", ". | C . | C"},
       "bar 0, beat 4: \".\" with no chord before it to go on"},
      {{"- | C . G . | C . F . | G . . G7 | C", "- | C . | C"},
       "bar 4, beat 4: \"-\" after a chord has sounded"},
      {{"- | C . G . | C . F . | G . . G7 | C", ". | C  | C ||"},
       "phrase 2 (from bar 4, beat 4): 5 segments written where its barlines make 3"},
      {{"- | C . G . | C . F . | G . . G7 | C", ". | C . | C . . . ."},
       "bar 6, beat 1: 5 tokens cannot split 48 64ths evenly"},
      {{"- | C . G . | C . F . | G . . G7 | C", ". | C . | "},
       "bar 6, beat 1: a segment with no chord or mark"},
  };
  for (const Case& c : cases) {
    const auto read = read_chord_lines(c.lines, lengths, Metre::four_four, 16);
    ASSERT_FALSE(read) << c.problem;
    EXPECT_TRUE(read.problem().message.starts_with(c.problem))
        << read.problem().message << "\nnot: " << c.problem;
  }
  const std::vector<int> three_four = {8 + 48 + 40};
  const std::string_view fifths[] = {"- | C . C . C | G"};
  EXPECT_EQ(read_chord_lines(fifths, three_four, Metre::three_four, 8).problem().message,
            "bar 1, beat 1: 5 tokens cannot split 48 64ths evenly");
  EXPECT_EQ(moment_in_song(8 + 48 + 24, Metre::three_four, 8), "bar 2, beat 2 + 1/8");
  EXPECT_EQ(moment_in_song(36, Metre::six_eight, 0), "bar 1, beat 2 + 3/16");
}

TEST(ChordRules, FindTheFaultsOfSmallTunes) {
  struct Case {
    std::string_view what;
    Harmonised song;
    std::vector<std::string> faults;  // each the start of one fault, in order
  };
  const Case cases[] = {
      {"a sound harmonisation",
       tune(pickup_tune, 16, {"- | C . G . | C . F . | G . . G7 | C"}),
       {}},
      {"whole bars, I IV I V7 I",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . . . | C . . ."}),
       {}},
      {"a downbeat outside its chord",
       tune(bar_tune, 0, {"G . . . | Dm . C . | G7 . . . | C . . ."}),
       {"song 99: 3 of 4 downbeat notes lie in their chord, fewer than 80% (bar 1, beat 1: C "
        "against G)"}},
      {"a tune that stops on the dominant",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . . . | G . . ."}),
       {"song 99: 3 of 4 downbeat notes", "song 99, bar 4, beat 1: the last chord G is not"}},
      {"vi before the last chord",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . Am . | C . . ."}),
       {"song 99, bar 3, beat 3: Am before the last chord is neither V nor IV of C major"}},
      {"a plagal close", tune(bar_tune, 0, {"C . . . | F . C . | G7 . F . | C . . ."}), {}},
      {"a secondary dominant with no reason",
       tune(bar_tune, 0, {"C . A7 . | Dm . C . | G7 . . . | C . . ."}),
       {"song 99, bar 1, beat 3: A7 lies outside C major (C#): outside_key gives no reason"}},
      {"secondary dominants with their reasons",
       tune(bar_tune, 0, {"C . A7 . | Dm . C . | G7 . . . | C . . ."}, {{"A7", "V7 of ii"}}),
       {}},
      {"a reason for a chord in the key, and one for a chord not played",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . . . | C . . ."},
            {{"G7", "the dominant"}, {"E7", "V of vi"}}),
       {"song 99: outside_key names G7", "song 99: outside_key names E7"}},
      {"B flat major's fourth spelled as a sharp",
       tune(bar_tune, 0, {"C . . . | A#/F . C . | G7 . . . | C . . ."}),
       {"song 99, bar 2, beat 1: A#/F lies outside C major (A#, C## (D in the key), E# (F in the "
        "key))"}},
      {"a chord symbol that does not read",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . . . | Cmaj"}),
       {"song 99, bar 4, beat 1: \"Cmaj\" is no chord symbol"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = chord_faults(c.song);
    ASSERT_EQ(faults.size(), c.faults.size()) << c.what << ":\n" << joined(faults);
    for (std::size_t i = 0; i < faults.size(); ++i)
      EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << c.what << ":\n"
                                                      << faults[i] << "\nnot: " << c.faults[i];
  }
}

TEST(ChordRules, KeepTheRaisedNotesOfAMinorKeyInIt) {
  // A minor: E7 and its G sharp, D major's F sharp (the raised sixth) are in the key.
  Harmonised song = tune("T120O2A4O3C4E4C4O2B4G+4E2F+4G+4A4B4A1", 0,
                         {"Am . . . | E7 . . . | D . E . | Am . . ."});
  song.key = "A minor";
  EXPECT_EQ(joined(chord_faults(song)), "");
}

// ---- The songs ----------------------------------------------------------------------------------

// Every song that has chords passes every rule; a song whose `chords` is empty is not
// harmonised yet.
TEST(ChordRules, HoldForEverySongWithChords) {
  for (const SongRecord& song : song_catalogue()) {
    if (song.chords.empty()) continue;
    EXPECT_EQ(joined(chord_faults(harmonised(song))), "");
  }
}

}  // namespace
}  // namespace velloran::app::catalogue
