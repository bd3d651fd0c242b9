/*
 * Turns a score and its lyric lines into one OpenLyrics XML song, built up as a single string. The
 * lead sheet supplies named sections, whose order becomes the verse order and whose lines become
 * verses with chord elements set between the words. The properties must be finished before the
 * lyrics, since text is only appended. Words and property values are escaped as they are added,
 * while chord elements go in as ready markup.
 */
#include "cli/notation/openlyrics.h"

#include <algorithm>
#include <array>

#include "cli/notation/lead_sheet.h"
#include "cli/notation/xml_text.h"

namespace velloran::cli::notation {

namespace {

namespace catalogue = app::catalogue;

// OpenLyrics' names for the chord qualities; a major chord has none.
std::string_view structure_of(catalogue::ChordQuality quality) {
  using catalogue::ChordQuality;
  switch (quality) {
    case ChordQuality::major:
      return "";
    case ChordQuality::minor:
      return "min";
    case ChordQuality::seventh:
      return "dom7";
    case ChordQuality::minor_seventh:
      return "min7";
    case ChordQuality::major_seventh:
      return "maj7";
    case ChordQuality::sixth:
      return "maj6";
    case ChordQuality::minor_sixth:
      return "min6";
    case ChordQuality::sus2:
      return "sus2";
    case ChordQuality::sus4:
      return "sus4";
    case ChordQuality::seventh_sus4:
      return "4-5-m7";
    // Spelt out as its intervals: fourth, fifth and minor seventh.
    case ChordQuality::diminished:
      return "dim";
    case ChordQuality::augmented:
      return "aug";
    case ChordQuality::add9:
      return "add9";
  }
  // Reached only by a value outside the cases above, which is then written like a major chord.
  return "";
}

// A note as OpenLyrics names it: a letter with at most one sharp or flat, or the double sharps
// of its theoretical keys (Fx, Cx, Gx); any other name by its sound, as a sharp.
std::string note_of(catalogue::NoteName name) {
  if (name.alter >= -1 && name.alter <= 1) return catalogue::symbol_of(name);
  if (name.alter == 2 && (name.letter == 'F' || name.letter == 'C' || name.letter == 'G'))
    return std::string(1, name.letter) + "x";
  // Indexed by semitones above C, so semitone() must give 0 to 11. D double sharp, for example,
  // sounds as E and is written "E".
  constexpr std::array<std::string_view, 12> by_sound = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};
  return std::string(by_sound[static_cast<std::size_t>(name.semitone())]);
}

std::string chord_element(const catalogue::ChordSymbol& chord) {
  std::string text = "<chord root=\"" + note_of(chord.root) + "\"";
  if (const std::string_view structure = structure_of(chord.quality); !structure.empty())
    text += " structure=\"" + std::string(structure) + "\"";
  if (chord.bass) text += " bass=\"" + note_of(*chord.bass) + "\"";
  return text + "/>";
}

// Splits the words at each chord's byte offset and puts the chord there: "Amazing grace" with a
// chord at 8 gives "Amazing ", the chord, then "grace". Offsets must not decrease or pass the end
// of the text, or the subtraction wraps or substr throws.
std::string line_content(const SheetLine& line) {
  std::string text;
  std::size_t at = 0;
  for (const SheetChord& chord : line.chords) {
    // Each stretch is escaped by itself after cutting, because escaping the whole line first would
    // shift the offsets. Two chords at one offset just have an empty stretch between them.
    text += xml_text(std::string_view(line.text).substr(at, chord.at - at));
    text += chord_element(chord.chord);
    at = chord.at;
  }
  return text + xml_text(std::string_view(line.text).substr(at));
}

// Only the value is escaped. Attributes are pasted straight after the name, so they must begin
// with a space and be valid markup already.
std::string element(std::string_view name, const std::string& value,
                    std::string_view attributes = {}) {
  return "    <" + std::string(name) + std::string(attributes) + ">" + xml_text(value) + "</" +
         std::string(name) + ">\n";
}

}  // namespace

std::string openlyrics_song(const Score& score, std::span<const std::string> lyric_lines,
                            const std::optional<app::catalogue::SongPassage>& passage,
                            const std::string& generator) {
  const std::vector<SheetSection> sections = lead_sheet(score, lyric_lines);
  std::string order;
  // A section that comes back is named again here, although its words are written once below.
  for (const SheetSection& section : sections) order += (order.empty() ? "" : " ") + section.name;
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song xmlns=\"" +
                     std::string(openlyrics_namespace) + "\" version=\"0.9\" createdIn=\"" +
                     xml_text(generator) + "\" chordNotation=\"english\">\n  <properties>\n";
  // The two extra spaces add to the four from element(), indenting the title inside its parent.
  text += "    <titles>\n  " + element("title", score.menu_title) + "    </titles>\n";
  // OpenLyrics counts beats a minute from 30 to 250; another tempo is given in words.
  if (score.tempo >= 30 && score.tempo <= 250)
    text += element("tempo", std::to_string(score.tempo), " type=\"bpm\"");
  else
    text +=
        element("tempo", std::to_string(score.tempo) + " quarter notes a minute", " type=\"text\"");
  text += element("key", key_symbol(score.key));
  text += element("timeSignature",
                  std::to_string(score.metre.beats) + "/" + std::to_string(score.metre.beat_type));
  text += element("verseOrder", order);
  // The score's own reference wins; the passage's stands in only when that is empty.
  const std::string reference = !score.reference.empty()
                                    ? score.reference
                                    : (passage ? std::string(passage->reference) : std::string());
  // Tested first so that an empty comments element is not written.
  if (!reference.empty() || passage) {
    text += "    <comments>\n";
    if (!reference.empty()) text += "  " + element("comment", reference);
    if (passage)
      text += "  " + element("comment", std::string(passage->reference) + " (" +
                                            std::string(app::catalogue::passage_translation) +
                                            "): " + std::string(passage->text));
    text += "    </comments>\n";
  }
  text += "  </properties>\n  <lyrics>\n";
  std::vector<std::string> written;
  for (const SheetSection& section : sections) {
    // The first section of a name supplies the verse; later ones of that name are skipped without
    // comparing their lines.
    if (std::find(written.begin(), written.end(), section.name) != written.end()) continue;
    written.push_back(section.name);
    text += "    <verse name=\"" + section.name + "\">\n      <lines>";
    // Breaks go between lines only, with no newline or indent, which would become part of the
    // words.
    for (std::size_t i = 0; i < section.lines.size(); ++i)
      text += (i > 0 ? "<br/>" : "") + line_content(section.lines[i]);
    text += "</lines>\n    </verse>\n";
  }
  return text + "  </lyrics>\n</song>\n";
}

}  // namespace velloran::cli::notation
