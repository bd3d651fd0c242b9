#pragma once
// A song as notation: its notes with their written lengths, pitches spelled in the song's key,
// the player ticks at which each one sounds and falls silent, and the syllables sung to it.
// Every file format of the songbook (MIDI, MusicXML, LilyPond) and the karaoke line read this
// one record, so they all agree with the player note for note.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/keys.h"
#include "app/catalogue/song_catalogue.h"
#include "platform/problem.h"

namespace velloran::cli::notation {

// Written lengths are counted in 256ths of a whole note, enough for a 64th with two dots.
inline constexpr int units_per_whole = 256;
inline constexpr int units_per_quarter = units_per_whole / 4;

// A pitch as a score writes it: C4 is middle C; the music strings' octave 2 is octave 4 here.
struct Pitch {
  char step = 'C';  // 'A' to 'G'
  int alter = 0;    // -1 flat, +1 sharp
  int octave = 4;
  int midi_key() const;
  friend bool operator==(const Pitch&, const Pitch&) = default;
};

enum class Syllabic { single, begin, middle, end };

// What one stanza sings on one note: a syllable, or the hold of the one before it.
struct Lyric {
  std::string text;  // UTF-8; empty for a hold
  Syllabic syllabic = Syllabic::single;
  bool hold = false;      // this note continues the previous note's syllable
  bool extended = false;  // the syllable goes on over the following note(s)
  bool line_end = false;  // the last note (syllable or hold) of a line of the song
  friend bool operator==(const Lyric&, const Lyric&) = default;
};

struct ScoreNote {
  std::optional<Pitch> pitch;  // none: a rest
  int units = 0;               // written length
  int phrase = 0;              // 0-based phrase of the melody it comes from
  std::uint64_t onset_tick = 0;
  std::uint32_t sounding_ticks = 0;
  std::uint32_t silent_ticks = 0;
  std::uint16_t tone_divisor = 0;  // the speaker's divisor while it sounds (its true pitch)
  // One per stanza; none where a stanza sings nothing on this note (rests, unsung notes).
  std::vector<std::optional<Lyric>> lyrics;
};

struct Metre {
  int beats = 4;
  int beat_type = 4;
  int bar_units() const { return beats * units_per_whole / beat_type; }
};

struct Key {
  int fifths = 0;  // sharps above 0, flats below
  bool minor = false;
  std::string name;  // "G major"
  app::catalogue::NoteName tonic;
};

// A chord of the leader's part and where it begins.
struct ScoreChord {
  int onset_units = 0;                // from the start of the score
  app::catalogue::ChordSymbol chord;  // spelled in the score's key
  bool carried = false;  // sounding on from the phrase before, restated where a phrase begins
};

// Where a score is moved from its song's own key: up or down so many semitones, or into a key
// named as a leader types it ("D", "E minor"; the nearer way).
struct KeyChoice {
  int semitones = 0;               // -11 to 11
  std::optional<std::string> key;  // instead of `semitones`
};

// A song's move from its own key into another.
struct Transposition {
  app::catalogue::MusicalKey from;
  app::catalogue::MusicalKey to;
  int semitones = 0;
};
// Fails for a key that does not read, or of the other mode than the song's.
Result<Transposition> transposition_of(const app::SongRecord& song, const KeyChoice& choice);

struct Score {
  int number = 0;
  std::string title;       // UTF-8, as the song's screen shows it
  std::string menu_title;  // UTF-8, as the index lists it
  std::string reference;   // UTF-8, possibly empty
  Key key;
  Metre metre;
  int tempo = 120;            // quarter notes a minute
  bool tempo_written = true;  // false: the song takes the tempo in force, 120 at first playing
  std::uint16_t whole_note_ticks = 1165;
  int pickup_units = 0;  // length of an incomplete first bar; 0 when the first bar is full
  int stanza_count = 0;
  std::vector<ScoreNote> notes;
  std::vector<ScoreChord> chords;  // none while the song is not harmonised
  std::uint64_t total_ticks = 0;
};

// The syllables of one stanza, one entry per sung note in order (rests skipped): what the
// song's sung words give, in the form the score needs.
using StanzaWords = std::vector<Lyric>;

// The score of `song` as it plays from the start settings (tempo 120 for songs that set none),
// with `stanzas` laid under its notes and its chords over them, in the key `choice` moves it
// to. Each note is spelled by its place in the key (a minor key's raised sixth and seventh as
// sharps or naturals, other notes outside the key by where they go, a flat where the music
// string writes one). Fails if a length or pitch has no written form or a stanza has more
// syllables than the melody has notes.
Result<Score> score_of(const app::SongRecord& song, const std::vector<StanzaWords>& stanzas,
                       const KeyChoice& choice = {});
// The score of `song` with the words the catalogue sings to it (none yet for some songs).
Result<Score> score_of(const app::SongRecord& song);
// The same in the key `choice` moves it to.
Result<Score> score_in_key(const app::SongRecord& song, const KeyChoice& choice);

// The key named in the catalogue ("F major", "B minor"); fails for a name it does not know.
Result<Key> key_named(const std::string& name);
// The key signature and name of `key`.
Key key_of(const app::catalogue::MusicalKey& key);

// A stretch of one note inside one bar: notes that cross a barline are cut into tied pieces,
// and a piece that no single (dotted) value can write is cut again.
struct NotePiece {
  std::size_t note = 0;  // index into Score::notes
  int units = 0;         // one written value: a power of two, possibly with dots
  int base_units = 0;    // the undotted value
  int dots = 0;
  bool first = true;  // the note starts here (its syllables go here)
  bool last = true;   // the note ends here
};

struct Bar {
  int number = 1;         // 0 for a pickup bar
  bool implicit = false;  // a pickup, shorter than the metre says
  int units = 0;
  std::vector<NotePiece> pieces;
};

std::vector<Bar> bars_of(const Score& score);

// A slur over a melisma: one syllable sung over notes of more than one pitch, from its note to
// the last note it is held over. Dashed where some stanza sings the notes otherwise.
struct Slur {
  std::size_t first = 0;  // index into Score::notes
  std::size_t last = 0;
  bool dashed = false;
  friend bool operator==(const Slur&, const Slur&) = default;
};
// The slurs of every stanza's melismas, in order; where two stanzas' melismas overlap without
// being the same, the earlier one is slurred.
std::vector<Slur> slurs_of(const Score& score);

// Text as a printed page sets it: straight double quotes as the opening and closing marks they
// stand for (“ ”), straight apostrophes as ’ (an opening single quote ‘ where a word begins with
// one, unless it stands for letters left out: ’tis). A syllable holds only one mark of a pair: the
// marks are told apart by what stands before them.
std::string typographic(const std::string& text);

// The beat of the metre in units: a quarter, or a dotted quarter in 6/8.
int beat_units(const Metre& metre);

// The metronome mark's figure: quarters a minute, or in 6/8 dotted quarters (rounded).
int metronome_figure(const Score& score);

// The written value of so many units, if a single note (up to two dots) can show it.
struct WrittenValue {
  int base_units = 0;
  int dots = 0;
};
std::optional<WrittenValue> written_value(int units);

}  // namespace velloran::cli::notation
