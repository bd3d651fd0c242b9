#include "cli/notation/lead_sheet.h"

#include <cctype>
#include <map>
#include <optional>

namespace velloran::cli::notation {

namespace {

namespace catalogue = app::catalogue;

struct StanzaLine {
  std::size_t stanza = 0;
  SheetLine line;
  std::optional<catalogue::ChordSymbol> opening;  // sounding as its first syllable begins
};

// The lines of every stanza, each chord at its syllable: before it when the chord begins with
// the syllable or in the rest before it, after it when the chord begins while it is held.
std::vector<StanzaLine> sung_lines(const Score& score, int capo) {
  const catalogue::MusicalKey key{score.key.tonic, score.key.minor};
  auto shaped = [&](const catalogue::ChordSymbol& chord) {
    return capo > 0 ? catalogue::capo_shape(chord, key, capo) : chord;
  };
  std::vector<StanzaLine> lines;
  for (std::size_t stanza = 0; stanza < static_cast<std::size_t>(score.stanza_count); ++stanza) {
    StanzaLine line{stanza, {}, {}};
    std::optional<catalogue::ChordSymbol> sounding;
    std::vector<catalogue::ChordSymbol> waiting;  // begun in a rest: for the next syllable
    auto place = [&](std::vector<catalogue::ChordSymbol>& chords) {
      for (const catalogue::ChordSymbol& chord : chords) {
        line.line.chords.push_back({line.line.text.size(), chord});
        sounding = chord;
      }
      chords.clear();
    };
    std::size_t next_chord = 0;
    int onset = 0;
    for (const ScoreNote& note : score.notes) {
      std::vector<catalogue::ChordSymbol> with_note;
      std::vector<catalogue::ChordSymbol> under_note;  // begun while the note sounds on
      for (; next_chord < score.chords.size() &&
             score.chords[next_chord].onset_units < onset + note.units;
           ++next_chord)
        (score.chords[next_chord].onset_units <= onset ? with_note : under_note)
            .push_back(shaped(score.chords[next_chord].chord));
      onset += note.units;
      const Lyric* lyric =
          stanza < note.lyrics.size() && note.lyrics[stanza] ? &*note.lyrics[stanza] : nullptr;
      if (lyric == nullptr) {
        waiting.insert(waiting.end(), with_note.begin(), with_note.end());
        waiting.insert(waiting.end(), under_note.begin(), under_note.end());
        continue;
      }
      if (lyric->hold) {
        place(with_note);
      } else {
        const bool joins = lyric->syllabic == Syllabic::middle || lyric->syllabic == Syllabic::end;
        if (!line.line.text.empty() && !joins) line.line.text += ' ';
        if (line.line.text.empty()) line.opening = sounding;
        place(waiting);
        place(with_note);
        line.line.text += lyric->text;
      }
      place(under_note);
      if (lyric->line_end) {
        lines.push_back(std::move(line));
        line = {stanza, {}, {}};
      }
    }
    // Chords after the last syllable close the stanza's last line.
    if (!line.line.text.empty()) lines.push_back(std::move(line));
    if (!waiting.empty() && !lines.empty()) {
      SheetLine& last = lines.back().line;
      for (const catalogue::ChordSymbol& chord : waiting)
        last.chords.push_back({last.text.size(), chord});
    }
  }
  return lines;
}

// A section opens with the chord sounding there, and names a chord again only where it changes.
void restate_and_thin(SheetSection& section, const std::optional<catalogue::ChordSymbol>& opening) {
  std::optional<catalogue::ChordSymbol> sounding;
  for (std::size_t i = 0; i < section.lines.size(); ++i) {
    SheetLine& line = section.lines[i];
    if (i == 0 && opening && (line.chords.empty() || line.chords.front().at > 0))
      line.chords.insert(line.chords.begin(), {0, *opening});
    std::vector<SheetChord> changes;
    for (const SheetChord& chord : line.chords) {
      if (sounding && *sounding == chord.chord) continue;
      changes.push_back(chord);
      sounding = chord.chord;
    }
    line.chords = std::move(changes);
  }
}

// The words of a line as a refrain is recognised by: letters and digits, in lower case.
std::string words_key(const std::string& text) {
  std::string key;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || byte >= 0x80) key += static_cast<char>(std::tolower(byte));
    if (c == ' ' && !key.empty() && key.back() != ' ') key += ' ';
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

}  // namespace

std::string key_symbol(const Key& key) {
  return catalogue::symbol_of(key.tonic) + (key.minor ? "m" : "");
}

std::vector<SheetSection> lead_sheet(const Score& score, std::span<const std::string> lyric_lines,
                                     int capo) {
  std::vector<StanzaLine> lines = sung_lines(score, capo);
  if (lines.empty())
    for (const std::string& text : lyric_lines) lines.push_back({0, {text, {}}, std::nullopt});
  std::map<std::string, int> sung_times;
  std::vector<std::string> keys;
  for (const StanzaLine& line : lines) {
    keys.push_back(words_key(line.line.text));
    if (!keys.back().empty()) ++sung_times[keys.back()];
  }
  std::vector<SheetSection> sections;
  std::vector<std::optional<app::catalogue::ChordSymbol>> openings;
  std::size_t first_key = 0;  // of the current section's first line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool refrain = !keys[i].empty() && sung_times[keys[i]] > 1;
    const SectionKind kind = refrain ? SectionKind::refrain : SectionKind::verse;
    // A refrain sung twice running is two refrains; a new stanza is a new section.
    const bool starts = sections.empty() || sections.back().kind != kind ||
                        lines[i].stanza != lines[i - 1].stanza ||
                        (refrain && keys[i] == keys[first_key]);
    if (starts) {
      sections.push_back({kind, {}, {}});
      openings.push_back(lines[i].opening);
      first_key = i;
    }
    sections.back().lines.push_back(std::move(lines[i].line));
  }
  for (std::size_t i = 0; i < sections.size(); ++i) restate_and_thin(sections[i], openings[i]);
  // Names: verses in turn; a refrain keeps the name of an earlier one with the same lines.
  int verses = 0;
  std::vector<const SheetSection*> refrains;
  for (SheetSection& section : sections) {
    if (section.kind == SectionKind::verse) {
      section.name = "v" + std::to_string(++verses);
      continue;
    }
    for (const SheetSection* earlier : refrains)
      if (earlier->lines == section.lines) section.name = earlier->name;
    if (section.name.empty()) {
      section.name = "c" + std::to_string(refrains.size() + 1);
      refrains.push_back(&section);
    }
  }
  return sections;
}

}  // namespace velloran::cli::notation
