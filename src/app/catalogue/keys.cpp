/*
 * Spells notes in a key, reads key names and moves notes and keys to other pitches. A note is
 * handled as two numbers, its letter's place in the scale of C and its semitone; the letter is
 * settled first, and alter_for then finds the sharps or flats that make it sound right. Scale
 * notes are built this way, and the searches by name or by pitch try them degree by degree. Keys
 * are compared by their place on the circle of fifths, which also bounds what counts as a key.
 * Nothing is kept between calls.
 */
#include "app/catalogue/keys.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace velloran::app::catalogue {

namespace {

// Starts at C so that a letter's index here also indexes the semitone and fifths tables; the
// orders must stay matched.
constexpr std::string_view letters = "CDEFGAB";
constexpr std::array<int, 7> natural_semitones = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> major_steps = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minor_steps = {0, 2, 3, 5, 7, 8, 10};

// Expects a capital from A to G: any other character gives -1, which is no index into the tables.
int letter_index(char letter) {
  return static_cast<int>(letters.find(letter));
}

int modulo(int value, int divisor) {
  // The remainder of a negative number is negative in C++, so the divisor is added back: -1 by 12
  // gives 11.
  return ((value % divisor) + divisor) % divisor;
}

// The alteration that makes `letter` sound `semitone`, the nearer way round the octave.
int alter_for(char letter, int semitone) {
  // For B to sound semitone 0 the difference is -11, wrapped to 1: B sharp. For C to sound 11 it
  // is 11, turned into -1: C flat.
  const int difference = modulo(semitone - natural_semitone(letter), 12);
  return difference > 6 ? difference - 12 : difference;
}

// Where a tonic stands on the circle of fifths: C 0, G 1, F -1, F sharp 6.
int fifths_of_tonic(NoteName tonic) {
  constexpr std::array<int, 7> natural_fifths = {0, 2, 4, -1, 1, 3, 5};  // C D E F G A B
  // Each sharp moves a tonic seven fifths up and each flat seven down: B flat is 5 - 7 = -2.
  return natural_fifths[static_cast<std::size_t>(letter_index(tonic.letter))] + 7 * tonic.alter;
}

std::string lower(std::string_view text) {
  std::string result;
  for (char c : text) result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

int NoteName::semitone() const {
  return modulo(natural_semitone(letter) + alter, 12);
}

int natural_semitone(char letter) {
  return natural_semitones[static_cast<std::size_t>(letter_index(letter))];
}

char letter_above(char letter, int steps) {
  return letters[static_cast<std::size_t>(modulo(letter_index(letter) + steps, 7))];
}

std::string symbol_of(NoteName name) {
  std::string text(1, name.letter);
  text.append(static_cast<std::size_t>(std::abs(name.alter)), name.alter > 0 ? '#' : 'b');
  return text;
}

std::string words_of(NoteName name) {
  std::string text(1, name.letter);
  for (int i = 0; i < std::abs(name.alter); ++i) text += name.alter > 0 ? " sharp" : " flat";
  return text;
}

// Takes capitals only and at most one accidental, so "Ebb" gives E flat with 2 characters used and
// the second b left to the caller.
std::optional<std::pair<NoteName, std::size_t>> read_note_name(std::string_view text) {
  if (text.empty() || letters.find(text[0]) == std::string_view::npos) return std::nullopt;
  NoteName name{text[0], 0};
  std::size_t used = 1;
  if (used < text.size() && text[used] == '#') {
    name.alter = 1;
    ++used;
  } else if (used < text.size() && text[used] == 'b') {
    name.alter = -1;
    ++used;
  }
  return std::pair{name, used};
}

int MusicalKey::fifths() const {
  // A minor key shares the signature of the major key three fifths below its tonic's own: A minor
  // is 3 - 3 = 0.
  return fifths_of_tonic(tonic) - (minor ? 3 : 0);
}

std::string MusicalKey::name() const {
  return words_of(tonic) + (minor ? " minor" : " major");
}

std::optional<MusicalKey> key_named(std::string_view name, bool minor_without_mode) {
  // Must outlive `rest`, which is a view into it.
  const std::string text = lower(trimmed(name));
  if (text.empty() ||
      letters.find(static_cast<char>(std::toupper(text[0]))) == std::string_view::npos)
    return std::nullopt;
  MusicalKey key;
  key.tonic.letter = static_cast<char>(std::toupper(text[0]));
  std::string_view rest = std::string_view(text).substr(1);
  if (rest.starts_with('#')) {
    key.tonic.alter = 1;
    rest.remove_prefix(1);
  } else if (rest.starts_with('b')) {
    key.tonic.alter = -1;
    rest.remove_prefix(1);
  } else if (trimmed(rest).starts_with("sharp")) {
    key.tonic.alter = 1;
    rest = trimmed(rest).substr(5);
  } else if (trimmed(rest).starts_with("flat")) {
    key.tonic.alter = -1;
    rest = trimmed(rest).substr(4);
  }
  rest = trimmed(rest);
  if (rest.empty()) {
    key.minor = minor_without_mode;
  } else if (rest == "major" || rest == "maj") {
    key.minor = false;
  } else if (rest == "minor" || rest == "min" || rest == "m") {
    key.minor = true;
  } else {
    return std::nullopt;
  }
  // Turns away G sharp major, at 1 + 7 = 8 fifths.
  if (std::abs(key.fifths()) > 7) return std::nullopt;
  return key;
}

NoteName scale_note(const MusicalKey& key, int degree) {
  const auto& steps = key.minor ? minor_steps : major_steps;
  const char letter = letter_above(key.tonic.letter, degree);
  // May pass 11; alter_for wraps it. The third of D major is letter F at 2 + 4 = 6, hence F sharp.
  const int semitone = key.tonic.semitone() + steps[static_cast<std::size_t>(modulo(degree, 7))];
  return {letter, alter_for(letter, semitone)};
}

std::optional<int> degree_in_key(const MusicalKey& key, NoteName name) {
  for (int degree = 0; degree < 7; ++degree)
    if (scale_note(key, degree) == name) return degree;
  if (key.minor) {
    for (int degree : {5, 6}) {
      NoteName raised = scale_note(key, degree);
      ++raised.alter;
      if (raised == name) return degree;
    }
  }
  return std::nullopt;
}

NoteName spelled_in_key(const MusicalKey& key, int semitone, Motion motion, bool written_flat) {
  semitone = modulo(semitone, 12);
  for (int degree = 0; degree < 7; ++degree)
    if (const NoteName note = scale_note(key, degree); note.semitone() == semitone) return note;
  // Comes before the white keys: in G sharp minor semitone 7 is the raised seventh, F double
  // sharp, not G.
  if (key.minor) {
    for (int degree : {5, 6}) {
      NoteName raised = scale_note(key, degree);
      ++raised.alter;
      if (raised.semitone() == semitone) return raised;
    }
  }
  for (char letter : letters)
    if (natural_semitone(letter) == semitone) return {letter, 0};
  // A black key: the sharp of the white key below it, or the flat of the one above.
  NoteName sharp{'C', 1};
  // Only 1, 3, 6, 8 and 10 get this far, so a white key always lies one semitone below.
  for (char letter : letters)
    if (natural_semitone(letter) == semitone - 1) sharp.letter = letter;
  const NoteName flat{letter_above(sharp.letter, 1), -1};
  if (written_flat) return flat;
  switch (motion) {
    case Motion::rising:
      return sharp;
    case Motion::falling:
      return flat;
    case Motion::none:
      break;
  }
  return key.fifths() < 0 ? flat : sharp;
}

MusicalKey transposed_key(const MusicalKey& key, int semitones) {
  const int target = modulo(key.tonic.semitone() + semitones, 12);
  std::optional<MusicalKey> best;
  for (char letter : letters) {
    const int alter = alter_for(letter, target);
    // With single accidentals and seven fifths as limits, every pitch still has a candidate in
    // either mode, so `best` is set by the end.
    if (std::abs(alter) > 1) continue;
    const MusicalKey candidate{{letter, alter}, key.minor};
    if (std::abs(candidate.fifths()) > 7) continue;
    if (!best || std::abs(candidate.fifths()) < std::abs(best->fifths()) ||
        (std::abs(candidate.fifths()) == std::abs(best->fifths()) && candidate.fifths() < 0))
      best = candidate;
  }
  return *best;
}

int semitones_between(const MusicalKey& from, const MusicalKey& to) {
  const int up = modulo(to.tonic.semitone() - from.tonic.semitone(), 12);
  // A tritone goes down: 6 becomes -6.
  return up >= 6 ? up - 12 : up;
}

NoteName moved_to_key(NoteName name, const MusicalKey& from, const MusicalKey& to) {
  // May be negative, since letter_above wraps. From G major to B flat major it is 2 letters and 3
  // semitones, so F sharp becomes A.
  const int steps = letter_index(to.tonic.letter) - letter_index(from.tonic.letter);
  const int semitones = to.tonic.semitone() - from.tonic.semitone();
  const char letter = letter_above(name.letter, steps);
  const int semitone = modulo(name.semitone() + semitones, 12);
  const int alter = alter_for(letter, semitone);
  // D double sharp moved from C major to C sharp major would need three sharps on D; it becomes E
  // sharp, the scale's own note there.
  if (std::abs(alter) > 2) return spelled_in_key(to, semitone);
  return {letter, alter};
}

}  // namespace velloran::app::catalogue
