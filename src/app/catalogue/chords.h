#pragma once
// The chords a leader plays: a song's `chords` lines (song_content.h says how they are written)
// read into chord symbols placed in time, phrase by phrase, and the symbols themselves: their
// notes, and the same chord moved to another key or shaped for a capo.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/keys.h"
#include "app/catalogue/song_content.h"
#include "platform/problem.h"

namespace velloran::app::catalogue {

// The chord before goes on.
inline constexpr std::string_view chord_goes_on = ".";
// No chord: only before the first chord of the song.
inline constexpr std::string_view no_chord = "-";
// Between the segments of a line, at its barlines.
inline constexpr std::string_view chord_barline = "|";

enum class ChordQuality {
  major,
  minor,
  seventh,
  minor_seventh,
  major_seventh,
  sixth,
  minor_sixth,
  sus2,
  sus4,
  seventh_sus4,
  diminished,
  augmented,
  add9,
};

struct ChordSymbol {
  NoteName root;
  ChordQuality quality = ChordQuality::major;
  std::optional<NoteName> bass;  // a slash chord's bass note
  friend bool operator==(const ChordSymbol&, const ChordSymbol&) = default;
};

// What follows the root: "", "m", "7", "m7", "maj7", "6", "m6", "sus2", "sus4", "7sus4", "dim",
// "aug", "add9".
std::string_view quality_suffix(ChordQuality quality);
// "G7", "D/F#", "Bbmaj7".
std::string symbol_of(const ChordSymbol& chord);
// Reads a whole symbol; nothing if `text` is not one.
std::optional<ChordSymbol> read_chord_symbol(std::string_view text);
// The chord's notes from the root up, spelled as the chord spells them (the seventh of G7 is F,
// of A7 G), with the bass note of a slash chord first when it is none of them.
std::vector<NoteName> chord_notes(const ChordSymbol& chord);
// The chord, read in key `from`, at the same place in key `to`.
ChordSymbol moved_to_key(const ChordSymbol& chord, const MusicalKey& from, const MusicalKey& to);
// The shape a guitarist fingers for `chord` of a song in `key` with a capo at fret `capo` (1 to
// 11): the chord `capo` semitones lower, spelled in the key the shapes make.
ChordSymbol capo_shape(const ChordSymbol& chord, const MusicalKey& key, int capo);
// The key whose shapes a capo at fret `capo` turns into `key`.
MusicalKey capo_key(const MusicalKey& key, int capo);

// A chord of a phrase and when it begins.
struct PlacedChord {
  int onset = 0;  // in 64ths of a whole note from the start of the phrase
  ChordSymbol chord;
  bool carried = false;  // sounding on from the phrase before: the line opens with "."
};
// A phrase's chords in time order; the first one sounds from its onset to the next one's.
using PhraseChords = std::vector<PlacedChord>;

// "bar 9, beat 3" for a moment `onset` 64ths into the song (bar 0 is a pickup). Beats are the
// quarter notes of 4/4 and 3/4 and the dotted quarters of 6/8; a moment between beats is given
// from the beat before it: "bar 2, beat 1 + 1/8".
std::string moment_in_song(int onset, Metre metre, int pickup);

// Reads a song's chord lines against its phrases' lengths (in 64ths, rests included): one line
// for each phrase, each cut at the barlines into segments that split evenly. No lines: the song
// is not harmonised yet, and has no chords. A problem names the bar and beat where it lies.
Result<std::vector<PhraseChords>> read_chord_lines(std::span<const std::string_view> lines,
                                                   std::span<const int> phrase_lengths, Metre metre,
                                                   int pickup);
// The same, the lengths taken from the melody as it plays.
Result<std::vector<PhraseChords>> read_chords(std::span<const std::string_view> lines,
                                              std::span<const std::string_view> melody, Metre metre,
                                              int pickup);

// The chords of `song`, phrase by phrase; none while it is not harmonised.
Result<std::vector<PhraseChords>> song_chords(const SongRecord& song);

}  // namespace velloran::app::catalogue
