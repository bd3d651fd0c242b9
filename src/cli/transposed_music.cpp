/*
 * Rewrites music strings in another key by following the octave through the phrases, turning each
 * note into an absolute pitch, shifting it and spelling it anew. The original octave commands are
 * dropped and new ones are written where the moved notes need them; lengths, tempo and other
 * commands are copied. One note out of range makes the whole call fail.
 */
#include "cli/transposed_music.h"

#include <cctype>

namespace velloran::cli {

namespace {

constexpr int letter_semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
// Indexed by pitch modulo 12. The black keys are spelled as sharps, so a flat comes out as the
// sharp of the same pitch.
constexpr std::string_view note_names[] = {"C",  "C+", "D",  "D+", "E",  "F",
                                           "F+", "G",  "G+", "A",  "A+", "B"};

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Reads the digits at `at` (after blanks); -1 for none.
int number_at(std::string_view text, std::size_t& at) {
  while (at < text.size() && blank(text[at])) ++at;
  int value = -1;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = (value < 0 ? 0 : value) * 10 + (text[at] - '0');
    // Capping after each digit keeps a long run of digits from overflowing the int.
    if (value > 65535) value = 65535;
    ++at;
  }
  return value;
}

}  // namespace

Result<std::vector<std::string>> transposed_phrases(std::span<const std::string_view> phrases,
                                                    int semitones) {
  std::vector<std::string> moved;
  int octave = 4;  // as the phrases set it
  for (std::string_view phrase : phrases) {
    if (phrase.find_first_of("Xx=") != std::string_view::npos)
      return Problem{"a music string with X or = references cannot be moved to another key"};
    std::string out;
    // Starts afresh for each phrase, so the first lettered note of each moved phrase is preceded
    // by its octave. `octave`, in contrast, carries over from phrase to phrase.
    int written_octave = -1;  // the octave the moved phrase has set, -1 before it sets one
    std::size_t at = 0;
    while (at < phrase.size()) {
      const char c = phrase[at];
      const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (command == 'O') {
        ++at;
        octave = number_at(phrase, at);
        continue;
      }
      if (c == '<' || c == '>') {
        // Steps beyond octave 0 or 6 have no effect: "<" in octave 0 stays at 0.
        octave = c == '<' ? std::max(octave - 1, 0) : std::min(octave + 1, 6);
        ++at;
        continue;
      }
      int pitch = -1;  // semitones above C of octave 0
      if (command >= 'A' && command <= 'G') {
        pitch = octave * 12 + letter_semitones[command - 'A'];
        ++at;
        // `at` moves past the blanks only when a sharp or flat follows; otherwise they are copied
        // later like other characters.
        std::size_t next = at;
        while (next < phrase.size() && blank(phrase[next])) ++next;
        if (next < phrase.size() && (phrase[next] == '#' || phrase[next] == '+')) {
          ++pitch;
          at = next + 1;
        } else if (next < phrase.size() && phrase[next] == '-') {
          // This may cross into the octave below: "C-" in octave 4 is 48 - 1 = 47, which is B of
          // octave 3.
          --pitch;
          at = next + 1;
        }
      } else if (command == 'N') {
        ++at;
        const int number = number_at(phrase, at);
        // N0 is a rest, so it is not shifted.
        if (number > 0) {
          const int shifted = number + semitones;
          if (shifted < 1 || shifted > 84)
            return Problem{"note N" + std::to_string(number) + " moved " +
                           std::to_string(semitones) + " semitones leaves the notes 1 to 84"};
          out += "N" + std::to_string(shifted);
        } else {
          out += "N0";
        }
        continue;
      } else if (command == 'M') {
        // Both characters are copied together, or the B of "MB" would be taken for a note.
        out += phrase.substr(at, 2);
        at += 2;
        continue;
      } else {
        out += c;
        ++at;
        continue;
      }
      const int shifted = pitch + semitones;
      if (shifted < 0 || shifted >= 7 * 12)
        return Problem{"a note moved " + std::to_string(semitones) +
                       " semitones leaves the speaker's octaves 0 to 6"};
      // "AB" in octave 4 moved up 2 gives pitches 59 and 61, written "O4BO5C+".
      if (shifted / 12 != written_octave) {
        written_octave = shifted / 12;
        out += "O" + std::to_string(written_octave);
      }
      out += note_names[shifted % 12];
    }
    moved.push_back(std::move(out));
  }
  return moved;
}

}  // namespace velloran::cli
