/*
 * Turns a song's written key, melody and chord lines into a Reading, then judges the chords and
 * gives each breach as a message naming the song. A Reading must come from read_song and have no
 * problems before it goes to the rules: they look up the chords by phrase index, and a failed read
 * leaves those lists short or empty. The downbeat rule follows the tune note by note, while the
 * cadence and key rules walk the list of written chords. No state is kept between calls; the song
 * and its Reading are passed along unchanged.
 */
#include "harmony/chord_measure.h"

#include <algorithm>
#include <map>
#include <set>

namespace velloran::harmony {

using namespace app::catalogue;

// The text is held as views, so what the record's key, melody and chords point to must outlive the
// result.
Harmonised harmonised(const app::SongRecord& song) {
  return {song.number,
          song.key,
          song.metre,
          song.pickup,
          {song.melody.begin(), song.melody.end()},
          {song.chords.begin(), song.chords.end()},
          {song.outside_key.begin(), song.outside_key.end()}};
}

namespace {

std::string song_name(const Harmonised& song) {
  return "song " + std::to_string(song.number);
}

}  // namespace

// Each step needs the one before it, so the first failure is recorded and ends the reading, with
// the later fields left at their defaults.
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
  // A phrase is as long as the end of its last note, and its start is the sum of the lengths
  // before it: phrases of 128, 64 and 128 start at 0, 128 and 192. An empty phrase has length 0
  // but still gets an entry, which keeps the indexes in step.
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

namespace {

// The chord sounding at `onset` of phrase `phrase`: the last one begun by then, in this phrase
// or an earlier one.
const PlacedChord* sounding_at(const Reading& reading, std::size_t phrase, int onset) {
  // The test comes before the decrement, so the unsigned index runs from `phrase` down to 0 and
  // stops without wrapping.
  for (std::size_t p = phrase + 1; p-- > 0;) {
    const PhraseChords& chords = reading.chords[p];
    // Searching from the back finds the latest chord first, which relies on each phrase's chords
    // being in order of onset. In an earlier phrase the last chord is taken whatever its onset, as
    // it began before this phrase did.
    for (auto it = chords.rbegin(); it != chords.rend(); ++it)
      if (p < phrase || it->onset <= onset) return &*it;
  }
  return nullptr;
}

// Only the pitch class counts, not the octave: pitches 40 and 52 both give 4.
bool sounds_in(int pitch, const ChordSymbol& chord) {
  for (NoteName note : chord_notes(chord))
    if (note.semitone() == pitch % 12) return true;
  return false;
}

}  // namespace

DownbeatCount count_downbeats(const Harmonised& song, const Reading& reading) {
  DownbeatCount count;
  for (std::size_t p = 0; p < reading.phrases.size(); ++p) {
    for (const TimedNote& note : reading.phrases[p]) {
      if (note.rest() || place_in_bar(note.onset, song.metre, song.pickup) != 0) continue;
      const PlacedChord* chord = sounding_at(reading, p, note.onset);
      // A note before the first chord has nothing to be measured against, so it counts neither for
      // nor against the share.
      if (!chord) continue;
      ++count.notes;
      if (sounds_in(note.pitch, chord->chord)) {
        ++count.in_chord;
        continue;
      }
      // Onsets count from the start of their phrase, so the phrase's start is added to name the
      // bar within the song.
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
  // The share is compared in whole numbers, with no rounding: 8 of 10 gives 40 >= 40 and passes, 7
  // of 10 gives 35 < 40 and fails. A song with no counted notes has no fault.
  if (count.notes == 0 || count.in_chord * 5 >= count.notes * 4) return {};
  std::string list;
  for (const std::string& note : count.outside) list += (list.empty() ? "" : "; ") + note;
  return {song_name(song) + ": " + std::to_string(count.in_chord) + " of " +
          std::to_string(count.notes) + " downbeat notes lie in their chord, fewer than 80% (" +
          list + ")"};
}

namespace {

// Points into the Reading it was taken from, which must stay alive and unchanged while this is
// used. The phrase index is kept because the chord's onset alone does not give its place in the
// song.
struct ChordAt {
  const PlacedChord* chord;
  std::size_t phrase;
};

// Every chord of the song that is written, in order.
std::vector<ChordAt> written_chords(const Reading& reading) {
  std::vector<ChordAt> chords;
  // Carried chords are left out here, though sounding_at and vocabulary still take them into
  // account.
  for (std::size_t p = 0; p < reading.chords.size(); ++p)
    for (const PlacedChord& chord : reading.chords[p])
      if (!chord.carried) chords.push_back({&chord, p});
  return chords;
}

std::string moment_of(const Harmonised& song, const Reading& reading, const ChordAt& at) {
  return moment_in_song(reading.phrase_starts[at.phrase] + at.chord->onset, song.metre,
                        song.pickup);
}

// A bass note other than the tonic rules the chord out, so C/E does not close a song in C. Any
// quality not listed is refused, even on the right root.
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

}  // namespace

// The song ends on the tonic, and the chord before it is on the fifth or the fourth degree.
std::vector<std::string> cadence_faults(const Harmonised& song, const Reading& reading) {
  std::vector<ChordAt> chords = written_chords(reading);
  if (chords.empty()) return {};
  const ChordAt last = chords.back();
  const std::string where = song_name(song) + ", " + moment_of(song, reading, last) + ": ";
  if (!is_tonic(last.chord->chord, reading.key))
    return {where + "the last chord " + symbol_of(last.chord->chord) + " is not the tonic of " +
            reading.key.name()};
  // The chord before is the last one on another root: a tonic's suspension resolving (Csus4 C)
  // is still the tonic.
  for (auto it = chords.rbegin() + 1; it != chords.rend(); ++it) {
    const ChordSymbol& before = it->chord->chord;
    if (before.root == last.chord->chord.root) continue;
    // Adding 12 keeps the difference from going negative: in G (7), a C chord (0) gives 5, the
    // fourth degree, and a D chord (2) gives 7, the fifth. Only the root is judged, not the
    // quality or the bass.
    const int degree = (before.root.semitone() - reading.key.tonic.semitone() + 12) % 12;
    if (degree == 7 || degree == 5) return {};
    return {song_name(song) + ", " + moment_of(song, reading, *it) + ": " + symbol_of(before) +
            " before the last chord is neither V nor IV of " + reading.key.name()};
  }
  // Reached when every written chord shares the last one's root, so a song of only Csus4 and C
  // ends here too.
  return {where + "the song has one chord only: no cadence closes it"};
}

namespace {

// Where the chord leaves the key: the notes of it that are not in the key's scale (in a minor
// key its raised sixth and seventh count as in it).
std::vector<NoteName> notes_outside(const ChordSymbol& chord, const MusicalKey& key) {
  std::vector<NoteName> outside;
  for (NoteName note : chord_notes(chord))
    if (!degree_in_key(key, note)) outside.push_back(note);
  return outside;
}

}  // namespace

// Every chord outside the key has its reason in `outside_key`, and `outside_key` names only such
// chords of the song.
std::vector<std::string> outside_key_faults(const Harmonised& song, const Reading& reading) {
  std::vector<std::string> faults;
  // Keyed by the chord's text, which must match symbol_of exactly; if a chord is listed twice, the
  // later reason wins.
  std::map<std::string, std::string_view> reasons;
  for (const OutsideKeyChord& entry : song.outside_key)
    reasons[std::string(entry.chord)] = entry.reason;
  std::set<std::string> named;
  for (const ChordAt& at : written_chords(reading)) {
    const std::string symbol = symbol_of(at.chord->chord);
    const std::vector<NoteName> outside = notes_outside(at.chord->chord, reading.key);
    if (outside.empty()) continue;
    // Noted before the reason is looked at, so a chord listed with an empty reason is reported
    // once for that and not again below as unplayed.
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
  // This also catches an entry for a chord the song does play but whose notes all lie in the key.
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

// A linear search keeps the order of first appearance, which a set would lose to sorting.
std::vector<std::string> vocabulary(const Reading& reading) {
  std::vector<std::string> symbols;
  for (const PhraseChords& phrase : reading.chords)
    for (const PlacedChord& chord : phrase) {
      const std::string symbol = symbol_of(chord.chord);
      if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
        symbols.push_back(symbol);
    }
  return symbols;
}

}  // namespace velloran::harmony
