/*
 * Builds the whole song as one string: header directives first, then the sections that lead_sheet
 * returns, then the passage. Words and directive values go through plain, while the chord brackets
 * and section markers are added outside it, so only these keep their brackets and braces.
 */
#include "cli/notation/chordpro.h"

#include "cli/notation/lead_sheet.h"

namespace velloran::cli::notation {

namespace {

// Brackets and braces open chords and directives in ChordPro: the words keep none.
std::string plain(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == '{') c = '(';
    if (c == ']' || c == '}') c = ')';
    out += c;
  }
  return out;
}

std::string directive(std::string_view name, std::string_view value) {
  return "{" + std::string(name) + ": " + plain(value) + "}\n";
}

// Needs the chords in rising order of `at`, a byte offset into the line's text: a smaller one
// after a larger would wrap the unsigned length. "Freedom" with C at 4 gives "Free[C]dom"; two
// chords at one offset stand side by side.
std::string chord_line(const SheetLine& line) {
  std::string text;
  std::size_t at = 0;
  for (const SheetChord& chord : line.chords) {
    text += plain(std::string_view(line.text).substr(at, chord.at - at));
    text += "[" + app::catalogue::symbol_of(chord.chord) + "]";
    at = chord.at;
  }
  return text + plain(std::string_view(line.text).substr(at)) + "\n";
}

}  // namespace

std::string chordpro_song(const Score& score, std::span<const std::string> lyric_lines, int capo,
                          const std::optional<app::catalogue::SongPassage>& passage) {
  std::string text = directive("title", score.menu_title);
  // The score's own reference wins over the passage's; with neither, no subtitle is written.
  const std::string reference = !score.reference.empty()
                                    ? score.reference
                                    : (passage ? std::string(passage->reference) : std::string());
  if (!reference.empty()) text += directive("subtitle", reference);
  text += directive("key", key_symbol(score.key));
  text += directive(
      "time", std::to_string(score.metre.beats) + "/" + std::to_string(score.metre.beat_type));
  text += directive("tempo", std::to_string(score.tempo));
  if (capo > 0 && !score.chords.empty()) text += directive("capo", std::to_string(capo));
  // A repeated refrain is written out in full each time, since section names are not used here.
  for (const SheetSection& section : lead_sheet(score, lyric_lines, capo)) {
    const std::string_view part = section.kind == SectionKind::refrain ? "chorus" : "verse";
    text += "\n{start_of_" + std::string(part) + "}\n";
    for (const SheetLine& line : section.lines) text += chord_line(line);
    text += "{end_of_" + std::string(part) + "}\n";
  }
  if (passage)
    text += "\n" + directive("comment", std::string(passage->reference) + " (" +
                                            std::string(app::catalogue::passage_translation) +
                                            "): " + std::string(passage->text));
  return text;
}

}  // namespace velloran::cli::notation
