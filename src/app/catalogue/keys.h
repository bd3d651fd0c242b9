#pragma once
// Keys and the names of notes in them: how a key spells the semitones of its scale and of the
// notes outside it, and how a song moves from one key to another with every note keeping its
// place in the scale (C sharp in D minor stays the leading note, as B sharp in C sharp minor).

#include <optional>
#include <string>
#include <string_view>

namespace velloran::app::catalogue {

// A note's name without its octave: a letter and the sharps (above 0) or flats (below) on it.
struct NoteName {
  char letter = 'C';  // 'A' to 'G'
  int alter = 0;      // -2 to 2
  // Semitones above C, 0 to 11.
  int semitone() const;
  friend bool operator==(const NoteName&, const NoteName&) = default;
};

// "C", "F#", "Bb", "Ebb", "G##": the form chord symbols use.
std::string symbol_of(NoteName name);
// "C sharp", "B flat": the form key names use.
std::string words_of(NoteName name);
// Reads "C", "F#", "Bb" from the start of `text`: the name and how many characters it took.
std::optional<std::pair<NoteName, std::size_t>> read_note_name(std::string_view text);
// The natural letter `steps` letters above `letter` (steps may be negative): 'C' + 2 is 'E'.
char letter_above(char letter, int steps);
// Semitones of the natural letter above C.
int natural_semitone(char letter);

struct MusicalKey {
  NoteName tonic;
  bool minor = false;
  // The key signature: sharps above 0, flats below.
  int fifths() const;
  // "B flat major", "F sharp minor".
  std::string name() const;
  friend bool operator==(const MusicalKey&, const MusicalKey&) = default;
};

// A key by its name: the catalogue's ("G major", "B flat major", "F sharp minor") and the short
// forms a leader types ("D", "Bb", "F#m", "E minor", "c sharp minor"), in any case. A name with no
// mode is major unless `minor_without_mode`. Keys of more than seven sharps or flats have none.
std::optional<MusicalKey> key_named(std::string_view name, bool minor_without_mode = false);

// The note on `degree` (0 the tonic, to 6) of the key's scale (the natural minor for minor keys).
NoteName scale_note(const MusicalKey& key, int degree);
// Where `name` stands in the key: its degree 0 to 6 if the scale spells it so; in a minor key the
// raised sixth and seventh count as degrees 5 and 6.
std::optional<int> degree_in_key(const MusicalKey& key, NoteName name);

// How a note moves on from where it stands: up or down to the next note of another pitch.
enum class Motion { none, rising, falling };

// The name of semitone `semitone` (0 to 11) in `key`: a note of the scale as the signature spells
// it; in a minor key the raised sixth and seventh as sharps (naturals where the signature flattens
// them); another chromatic note on a white key as a natural, on a black key as a sharp when it
// rises and a flat when it falls, a flat too where `written_flat` (the music says so), and with
// the key's own accidentals when it goes nowhere.
NoteName spelled_in_key(const MusicalKey& key, int semitone, Motion motion = Motion::none,
                        bool written_flat = false);

// The key `semitones` (-11 to 11) above `key`, of the same mode, with the fewer accidentals (a
// tie, six of each, goes to the flats).
MusicalKey transposed_key(const MusicalKey& key, int semitones);
// Semitones from `from` up or down to `to`, the nearer way (-6 to 5).
int semitones_between(const MusicalKey& from, const MusicalKey& to);
// `name`, read in key `from`, moved to the same place in key `to`: letters and semitones move by
// the interval between the tonics. A name that would need three sharps or flats is respelled.
NoteName moved_to_key(NoteName name, const MusicalKey& from, const MusicalKey& to);

}  // namespace velloran::app::catalogue
