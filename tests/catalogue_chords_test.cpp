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
#include "harmony/chord_measure.h"

namespace velloran::app::catalogue {
namespace {

using harmony::chord_faults;
using harmony::Harmonised;

// Each line ends in a newline and an empty list gives an empty string, so comparing the result
// with "" checks that there are no faults and prints them all when there are some.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// ---- Keys and the names of notes ---------------------------------------------------------------

TEST(ChordKeys, NamesReadAsLeadersTypeThem) {
  // A row whose key is nullopt is a name that key_named must refuse; its fifths are then never
  // compared.
  struct Case {
    std::string_view name;
    std::optional<std::string> key;  // as the catalogue names it
    // Sharps count up and flats count down. A minor key has the signature of its relative major,
    // so F sharp minor gives 3 and E minor gives 1.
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
    // A mismatch ends the test here, because the checks below dereference both optionals. Once
    // past it the two agree, and the next line skips the names rightly refused.
    ASSERT_EQ(key.has_value(), c.key.has_value()) << c.name;
    if (!key) continue;
    EXPECT_EQ(key->name(), *c.key) << c.name;
    EXPECT_EQ(key->fifths(), c.fifths) << c.name;
  }
  // The second argument turns a bare letter into a minor key. The table above calls without it and
  // reads the same "D" as D major.
  EXPECT_EQ(key_named("D", true)->name(), "D minor");
}

TEST(ChordKeys, NotesAreSpelledByTheirPlaceInTheKey) {
  struct Case {
    std::string_view key;
    // Counted upwards from C, whatever the key: 10 is B flat or A sharp, 6 is F sharp or G flat.
    int semitone;
    Motion motion;
    // The flag tips a note outside the key towards its flat, so 8 in C major becomes Ab even when
    // rising. It does not override the raised seventh of a minor key: 1 in D minor stays C#.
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
    // The key is dereferenced unchecked, so every key in the table must be one that key_named
    // reads.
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
  // Along the circle of fifths each note moves as far as the signature does. C major to D flat
  // major goes from 0 to -5, so F#, six fifths above C, lands one fifth above it, on G. D minor to
  // C sharp minor goes from -1 to 4, which takes C# five fifths up to B#, not to C.
  const Case cases[] = {
      {"D minor", 2, "E minor", "C#", "D#"},  // the leading note stays the leading note
      {"D minor", -1, "C sharp minor", "C#", "B#"}, {"C major", 1, "D flat major", "F#", "G"},
      {"C major", 6, "G flat major", "B", "F"},  // the tritone goes to the flats
      {"G major", -7, "C major", "D", "G"},         {"F major", 5, "B flat major", "E", "A"},
      {"E major", 11, "E flat major", "A#", "A"},   {"A minor", 4, "C sharp minor", "G#", "B#"},
  };
  for (const Case& c : cases) {
    const MusicalKey from = *key_named(c.key);
    // The target key is worked out first, since its spelling (G flat rather than F sharp, for six
    // semitones up from C) decides how the note below is spelled.
    const MusicalKey to = transposed_key(from, c.semitones);
    EXPECT_EQ(to.name(), c.to) << c.key << " " << c.semitones;
    EXPECT_EQ(symbol_of(moved_to_key(read_note_name(c.note)->first, from, to)), c.moved)
        << c.key << " " << c.note;
  }
  // The distance is signed and takes the shorter way round: A lies 3 below C rather than 9 above,
  // and F lies 5 above rather than 7 below.
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("A major")), -3);
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("F major")), 5);
  // The tritone is equally far both ways and counts as down, giving -6, although transposed_key
  // also accepts 6 from C major and names that key G flat major.
  EXPECT_EQ(semitones_between(*key_named("C major"), *key_named("F# major")), -6);
}

// ---- Chord symbols ------------------------------------------------------------------------------

TEST(ChordSymbols, ReadWithTheirNotes) {
  struct Case {
    std::string_view symbol;
    std::vector<std::string_view> notes;  // empty: not a symbol
  };
  // Notes run upwards from the root, with an added ninth last. A bass that already belongs to the
  // chord leaves that order alone, so C/E still starts on C; a bass foreign to it goes in front,
  // so C/D starts on D.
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
    // An empty note list stands for a refusal, so this one comparison covers both the symbols that
    // must read and those that must not.
    ASSERT_EQ(chord.has_value(), !c.notes.empty()) << c.symbol;
    if (!chord) continue;
    // Writing the parsed chord out again must give the same text, which shows that the quality and
    // the slash bass survive the reading.
    EXPECT_EQ(symbol_of(*chord), c.symbol);
    std::vector<std::string> names;
    for (NoteName note : chord_notes(*chord)) names.push_back(symbol_of(note));
    // The vectors are compared in order, so a right set of notes in the wrong order also fails.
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
  // The shape is the moved chord taken down by the capo's frets. Em7 in G major moved by -2 is Dm7
  // in F major; with the capo at fret 3 the player fingers Bm7, three semitones lower, and it
  // sounds as Dm7.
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
    // The shape is taken from the moved chord and the new key, not from the chord as first
    // written.
    EXPECT_EQ(symbol_of(capo_shape(moved, to, c.capo)), c.shape) << c.key << " " << c.chord;
  }
}

// ---- The rules on small tunes ------------------------------------------------------------------

// Four bars of 4/4 from a quarter-note pickup: G | C B C D | E2 D C | B G A B | C2.
constexpr std::string_view pickup_tune = "T120O2G4O3C4O2B4O3C4D4E2D4C4O2B4G4A4B4O3C2.";
// Four whole bars of 4/4: C E G E | F A G2 | G F E D | C1
constexpr std::string_view bar_tune = "T120O2C4E4G4E4F4A4G2G4F4E4D4C1";

// The whole melody is one phrase, so a caller passes one line of chords with it. The song number
// 99 and the key C major are what the expected faults name.
Harmonised tune(std::string_view melody, int pickup, std::vector<std::string_view> chords,
                std::vector<OutsideKeyChord> outside_key = {}) {
  // The fields are filled by position, so these values must keep the order in which Harmonised
  // declares its members.
  return {99,       "C major",         Metre::four_four,      pickup,
          {melody}, std::move(chords), std::move(outside_key)};
}

TEST(ChordLines, ReadIntoChordsWithTheirOnsets) {
  const std::vector<std::string_view> lines = {"- | C . G . | C . F . | G . . G7 | C",
                                               ". | Am . Dm/F G | C"};
  // Lengths are in 64ths, a 4/4 bar being 64. The first phrase is the pickup of 16, three whole
  // bars and 48 of the fourth; the second starts with the remaining 16, so that its first segment
  // completes bar 4.
  const std::vector<int> lengths = {256, 16 + 64 + 48};
  const auto read = read_chord_lines(lines, lengths, Metre::four_four, 16);
  ASSERT_TRUE(read) << read.problem().message;
  // Each chord becomes its onset, then "~" if carried over from the phrase before or ":" if
  // struck, then its symbol. Onsets start again from 0 in each phrase: in the second, "Am . Dm/F
  // G" begins at 16 and its tokens last 16 each, which puts Dm/F at 48 and G at 64.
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
  // No lines at all is a song without chords and reads as an empty result, whereas one line for
  // two phrases is a fault.
  EXPECT_TRUE(read_chord_lines({}, lengths, Metre::four_four, 16)->empty());
  // 6/8: two tokens are the dotted quarters.
  const std::string_view six_eight[] = {"D A7 | D"};
  // Two bars of 48. The first bar's two tokens take 24 each, so A7 starts at 24.
  const std::vector<int> two_bars = {96};
  EXPECT_EQ((*read_chord_lines(six_eight, two_bars, Metre::six_eight, 0))[0][1].onset, 24);
}

TEST(ChordLines, FaultsNameTheBarAndBeat) {
  struct Case {
    std::vector<std::string_view> lines;
    std::string problem;
  };
  const std::vector<int> lengths = {256, 16 + 64 + 48};
  // Bar 0 is the pickup. The second phrase begins at 256, which is 240 after the pickup: three
  // bars of 64 and 48 more, hence bar 4, beat 4.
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
    // Only the start of the message is compared, so an expected text may stop before the end of
    // the real one.
    EXPECT_TRUE(read.problem().message.starts_with(c.problem))
        << read.problem().message << "\nnot: " << c.problem;
  }
  // A pickup of 8, one 3/4 bar of 48 and a last bar of 40. Five tokens cannot share 48 evenly.
  const std::vector<int> three_four = {8 + 48 + 40};
  const std::string_view fifths[] = {"- | C . C . C | G"};
  EXPECT_EQ(read_chord_lines(fifths, three_four, Metre::three_four, 8).problem().message,
            "bar 1, beat 1: 5 tokens cannot split 48 64ths evenly");
  // 80 less the pickup of 8 is 72, one bar of 48 and 24 more. Beats are 16 long, so that is beat 2
  // and 8 64ths over, written 1/8.
  EXPECT_EQ(moment_in_song(8 + 48 + 24, Metre::three_four, 8), "bar 2, beat 2 + 1/8");
  // The beat of 6/8 is the dotted quarter of 24, so 36 is 12 64ths into beat 2, written 3/16.
  EXPECT_EQ(moment_in_song(36, Metre::six_eight, 0), "bar 1, beat 2 + 3/16");
}

TEST(ChordRules, FindTheFaultsOfSmallTunes) {
  struct Case {
    std::string_view what;
    Harmonised song;
    std::vector<std::string> faults;  // each the start of one fault, in order
  };
  // The downbeats of bar_tune are C, F, G and C. With G under bar 1 only three of four fit, 75%
  // against the 80% wanted. Ending on G breaks two rules at once, as the last C is outside the
  // chord too. An unreadable symbol is expected as the sole fault, with no other rule reporting on
  // that song.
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
      {"the tonic's suspension resolving after V",
       tune(bar_tune, 0, {"C . . . | F . C . | G7 . . . | Csus4 . C ."}),
       {}},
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
    // The counts must match before the loop indexes both lists together; a surplus fault fails
    // here as surely as a lacking one, and the whole list is printed.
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
  // tune() sets C major, where the G sharp of E7 and the F sharp of D would need reasons in
  // outside_key and Am would be no final chord. The key must therefore be changed before the rules
  // run.
  song.key = "A minor";
  EXPECT_EQ(joined(chord_faults(song)), "");
}

// ---- The songs ----------------------------------------------------------------------------------

// Every song is harmonised, for those who accompany it, and its chords pass every rule.
TEST(ChordRules, HoldForEverySong) {
  for (const SongRecord& song : song_catalogue()) {
    // Missing chords need a check of their own, since read_chord_lines takes an empty list without
    // a fault. EXPECT lets the loop go on, so one run reports on every song.
    EXPECT_FALSE(song.chords.empty()) << "song " << song.number << " has no chords";
    EXPECT_EQ(joined(chord_faults(harmony::harmonised(song))), "");
  }
}

}  // namespace
}  // namespace velloran::app::catalogue
