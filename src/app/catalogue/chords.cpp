/*
 * Reads and writes chord symbols, spells out their notes, moves them between keys, and turns a
 * song's written chord lines into timed chords. For a song, the melody is timed first to give each
 * phrase's length; each line is then cut at its phrase's barlines, and every segment is shared
 * evenly among its tokens. Onsets in the result count from the start of their phrase, while error
 * messages place them in the whole song. One table of qualities serves reading, writing and
 * spelling, so a quality added there reaches all three.
 */
#include "app/catalogue/chords.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "app/catalogue/sung_words.h"

namespace velloran::app::catalogue {

namespace {

// An interval above the root: letters and semitones.
struct Interval {
  int steps;
  int semitones;
};

// The letter steps fix the spelling and the semitones the pitch: diminished_fifth above C is G
// flat, four letters up, and not F sharp.
constexpr Interval unison{0, 0}, second{1, 2}, minor_third{2, 3}, major_third{2, 4}, fourth{3, 5},
    diminished_fifth{4, 6}, fifth{4, 7}, augmented_fifth{4, 8}, sixth{5, 9}, minor_seventh{6, 10},
    major_seventh{6, 11};

struct QualityForm {
  ChordQuality quality;
  std::string_view suffix;
  // Chords of three notes leave the last slot empty, and chord_notes skips it.
  std::array<std::optional<Interval>, 4> notes;
};

// Major must stay first, since form_of falls back on the first row. Its empty suffix is what lets
// a bare root read as a major chord. The ninth of add9 is stored as a second because a NoteName
// carries no octave.
constexpr QualityForm quality_forms[] = {
    {ChordQuality::major, "", {unison, major_third, fifth}},
    {ChordQuality::minor, "m", {unison, minor_third, fifth}},
    {ChordQuality::seventh, "7", {unison, major_third, fifth, minor_seventh}},
    {ChordQuality::minor_seventh, "m7", {unison, minor_third, fifth, minor_seventh}},
    {ChordQuality::major_seventh, "maj7", {unison, major_third, fifth, major_seventh}},
    {ChordQuality::sixth, "6", {unison, major_third, fifth, sixth}},
    {ChordQuality::minor_sixth, "m6", {unison, minor_third, fifth, sixth}},
    {ChordQuality::sus2, "sus2", {unison, second, fifth}},
    {ChordQuality::sus4, "sus4", {unison, fourth, fifth}},
    {ChordQuality::seventh_sus4, "7sus4", {unison, fourth, fifth, minor_seventh}},
    {ChordQuality::diminished, "dim", {unison, minor_third, diminished_fifth}},
    {ChordQuality::augmented, "aug", {unison, major_third, augmented_fifth}},
    {ChordQuality::add9, "add9", {unison, major_third, fifth, second}},
};

const QualityForm& form_of(ChordQuality quality) {
  for (const QualityForm& form : quality_forms)
    if (form.quality == quality) return form;
  return quality_forms[0];
}

NoteName above(NoteName root, Interval interval) {
  const char letter = letter_above(root.letter, interval.steps);
  const int semitone = root.semitone() + interval.semitones;
  // The accidental is the distance from the letter's natural pitch, wrapped to 0..11 and then
  // folded to -5..6. A minor third above C lands on the letter E one semitone low: -1 wraps to 11
  // and folds back to -1, E flat.
  int alter = ((semitone - natural_semitone(letter)) % 12 + 12) % 12;
  if (alter > 6) alter -= 12;
  return {letter, alter};
}

// Gives one segment more than there are barlines, so a line without any comes back whole and an
// empty line gives one empty segment.
std::vector<std::string_view> segments_of(std::string_view line) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find(chord_barline, start);
    segments.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return segments;
    start = bar + chord_barline.size();
  }
}

int beat_length(Metre metre) {
  // Six-eight is counted in two dotted quarters, 24 sixty-fourths each; other metres count in
  // quarters of 16.
  return metre == Metre::six_eight ? whole_note * 3 / 8 : whole_note / 4;
}

// "1/8", "3/16": a part of a whole note in lowest terms.
std::string fraction_of_whole(int sixty_fourths) {
  const int divisor = std::gcd(sixty_fourths, whole_note);
  return std::to_string(sixty_fourths / divisor) + "/" + std::to_string(whole_note / divisor);
}

}  // namespace

std::string_view quality_suffix(ChordQuality quality) {
  return form_of(quality).suffix;
}

std::string symbol_of(const ChordSymbol& chord) {
  std::string text = symbol_of(chord.root) + std::string(quality_suffix(chord.quality));
  if (chord.bass) text += "/" + symbol_of(*chord.bass);
  return text;
}

std::optional<ChordSymbol> read_chord_symbol(std::string_view text) {
  const auto root = read_note_name(text);
  if (!root) return std::nullopt;
  ChordSymbol chord{.root = root->first, .quality = ChordQuality::major, .bass = std::nullopt};
  text.remove_prefix(root->second);
  const std::size_t slash = text.find('/');
  // With no slash the count is npos, and substr then takes all the rest.
  const std::string_view suffix = text.substr(0, slash);
  bool known = false;
  for (const QualityForm& form : quality_forms) {
    // The whole suffix must match, so "maj7" is not taken for "m" with something left over.
    if (form.suffix == suffix) {
      chord.quality = form.quality;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  if (slash != std::string_view::npos) {
    const std::string_view bass = text.substr(slash + 1);
    const auto note = read_note_name(bass);
    // The bass must use up the text after the slash, so "C/Gm" is refused.
    if (!note || note->second != bass.size()) return std::nullopt;
    chord.bass = note->first;
  }
  return chord;
}

std::vector<NoteName> chord_notes(const ChordSymbol& chord) {
  std::vector<NoteName> notes;
  for (const std::optional<Interval>& interval : form_of(chord.quality).notes)
    if (interval) notes.push_back(above(chord.root, *interval));
  // A bass foreign to the chord goes in front. One that already belongs to it changes nothing, so
  // C/E still lists C first.
  if (chord.bass && std::find(notes.begin(), notes.end(), *chord.bass) == notes.end())
    notes.insert(notes.begin(), *chord.bass);
  return notes;
}

ChordSymbol moved_to_key(const ChordSymbol& chord, const MusicalKey& from, const MusicalKey& to) {
  ChordSymbol moved = chord;
  moved.root = moved_to_key(chord.root, from, to);
  if (chord.bass) moved.bass = moved_to_key(*chord.bass, from, to);
  return moved;
}

MusicalKey capo_key(const MusicalKey& key, int capo) {
  // A capo raises what is fingered by that many semitones, so the shapes belong to a key as far
  // below the sounding one.
  return transposed_key(key, -capo);
}

ChordSymbol capo_shape(const ChordSymbol& chord, const MusicalKey& key, int capo) {
  return moved_to_key(chord, key, capo_key(key, capo));
}

std::string moment_in_song(int onset, Metre metre, int pickup) {
  const int bar = bar_length(metre);
  // An onset inside the pickup is in bar 0, and the first full bar is bar 1. A place of 24 with a
  // beat of 16 reads as beat 2 + 1/8.
  const int number = onset < pickup ? 0 : (onset - pickup) / bar + 1;
  const int place = place_in_bar(onset, metre, pickup);
  const int beat = beat_length(metre);
  std::string text = "bar " + std::to_string(number) + ", beat " + std::to_string(place / beat + 1);
  if (place % beat != 0) text += " + " + fraction_of_whole(place % beat);
  return text;
}

Result<std::vector<PhraseChords>> read_chord_lines(std::span<const std::string_view> lines,
                                                   std::span<const int> phrase_lengths, Metre metre,
                                                   int pickup) {
  std::vector<PhraseChords> phrases;
  if (lines.empty()) return phrases;
  if (lines.size() != phrase_lengths.size())
    return Problem{std::to_string(lines.size()) + " lines of chords for " +
                   std::to_string(phrase_lengths.size()) + " phrases"};
  const int bar = bar_length(metre);
  // Kept from one phrase to the next and never cleared, so "." can carry a chord over a phrase's
  // start.
  std::optional<ChordSymbol> sounding;
  int phrase_start = 0;
  for (std::size_t p = 0; p < lines.size(); ++p) {
    const int length = phrase_lengths[p];
    std::vector<int> cuts{0};
    // Barlines are laid out afresh for each phrase. A length of 128 with a pickup of 16 and bars
    // of 64 gives cuts at 0, 16, 80 and 128, hence three segments. A barline right at the phrase's
    // end adds no cut.
    for (int barline = pickup > 0 ? pickup : bar; barline < length; barline += bar)
      cuts.push_back(barline);
    cuts.push_back(length);
    const std::vector<std::string_view> segments = segments_of(lines[p]);
    auto at = [&](int onset) { return moment_in_song(phrase_start + onset, metre, pickup); };
    // This must hold before the loop below, which reads cuts[s + 1] for every segment.
    if (segments.size() != cuts.size() - 1)
      return Problem{"phrase " + std::to_string(p + 1) + " (from " + at(0) + "): " +
                     std::to_string(segments.size()) + " segments written where its barlines " +
                     "make " + std::to_string(cuts.size() - 1)};
    PhraseChords& chords = phrases.emplace_back();
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const std::vector<std::string_view> tokens = space_separated(segments[s]);
      const int span = cuts[s + 1] - cuts[s];
      // Tested before the remainder is taken, which would otherwise divide by zero.
      if (tokens.empty()) return Problem{at(cuts[s]) + ": a segment with no chord or mark"};
      // Parts must be whole 64ths: four tokens split a span of 64 into 16 each, but three are
      // refused.
      if (span % static_cast<int>(tokens.size()) != 0)
        return Problem{at(cuts[s]) + ": " + std::to_string(tokens.size()) +
                       " tokens cannot split " + std::to_string(span) + " 64ths evenly"};
      const int part = span / static_cast<int>(tokens.size());
      for (std::size_t t = 0; t < tokens.size(); ++t) {
        const int onset = cuts[s] + static_cast<int>(t) * part;
        const std::string_view token = tokens[t];
        if (token == chord_goes_on) {
          if (!sounding) return Problem{at(onset) + ": \".\" with no chord before it to go on"};
          // A held chord gets an entry of its own only at the phrase's start, marked true, so the
          // phrase shows what sounds there. Later on, the entry before it simply lasts longer.
          if (onset == 0) chords.push_back({0, *sounding, true});
          continue;
        }
        if (token == no_chord) {
          // "-" is allowed only before the song's first chord.
          if (sounding)
            return Problem{at(onset) + ": \"-\" after a chord has sounded (\".\" holds it on)"};
          continue;
        }
        const std::optional<ChordSymbol> chord = read_chord_symbol(token);
        if (!chord)
          return Problem{at(onset) + ": \"" + std::string(token) +
                         "\" is no chord symbol (a root A-G with # or b, a quality of m, 7, m7, "
                         "maj7, 6, m6, sus2, sus4, 7sus4, dim, aug, add9 or none, then /bass)"};
        chords.push_back({onset, *chord, false});
        sounding = chord;
      }
    }
    phrase_start += length;
  }
  return phrases;
}

Result<std::vector<PhraseChords>> read_chords(std::span<const std::string_view> lines,
                                              std::span<const std::string_view> melody, Metre metre,
                                              int pickup) {
  // Returns before the melody is timed, so a song without chords cannot fail here over its melody.
  if (lines.empty()) return std::vector<PhraseChords>{};
  const auto phrases = timed_phrases(melody);
  if (!phrases) return phrases.problem();
  std::vector<int> lengths;
  // A phrase lasts until its last note ends, and one without notes has length 0.
  for (const std::vector<TimedNote>& notes : *phrases)
    lengths.push_back(notes.empty() ? 0 : notes.back().onset + notes.back().length);
  return read_chord_lines(lines, lengths, metre, pickup);
}

Result<std::vector<PhraseChords>> song_chords(const SongRecord& song) {
  auto chords = read_chords(song.chords, song.melody, song.metre, song.pickup);
  if (!chords)
    return Problem{"song " + std::to_string(song.number) + ", " + chords.problem().message};
  return chords;
}

}  // namespace velloran::app::catalogue
