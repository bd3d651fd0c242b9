#include "cli/notation/musicxml.h"

#include <array>
#include <map>
#include <string_view>

#include "cli/notation/xml_text.h"

namespace velloran::cli::notation {

namespace {

// The cases assume a whole note of 256 units and must change with that scale. Dots are not part of
// `base_units`: a dotted quarter arrives here as 64 and its dot is written separately.
std::string_view type_name(int base_units) {
  switch (base_units) {
    case 256:
      return "whole";
    case 128:
      return "half";
    case 64:
      return "quarter";
    case 32:
      return "eighth";
    case 16:
      return "16th";
    case 8:
      return "32nd";
    case 4:
      return "64th";
    case 2:
      return "128th";
    default:
      return "256th";
  }
}

std::string_view syllabic_name(Syllabic syllabic) {
  switch (syllabic) {
    case Syllabic::begin:
      return "begin";
    case Syllabic::middle:
      return "middle";
    case Syllabic::end:
      return "end";
    // Leaves the switch for the shared return at the end, which also serves a value outside the
    // enumeration.
    case Syllabic::single:
      break;
  }
  return "single";
}

// The alteration each step has in the key signature.
std::map<char, int> signature_alters(const Key& key) {
  // The letters stand in the order in which key signatures add them. Two fifths give F and C
  // sharp; minus three give B, E and A flat. A step missing from the map is natural.
  constexpr std::string_view sharps = "FCGDAEB";
  constexpr std::string_view flats = "BEADGCF";
  std::map<char, int> alters;
  for (int i = 0; i < key.fifths && i < 7; ++i) alters[sharps[static_cast<std::size_t>(i)]] = 1;
  for (int i = 0; i < -key.fifths && i < 7; ++i) alters[flats[static_cast<std::size_t>(i)]] = -1;
  return alters;
}

// How each piece of a bar is beamed, level by level ("begin", "continue", "end", "forward hook",
// "backward hook"; empty for none): eighths and shorter notes are beamed within a beat (a
// quarter, or a dotted quarter in 6/8), rests breaking the beam.
std::vector<std::array<std::string_view, 2>> beams_of(const Bar& bar, const Score& score) {
  // One entry for each piece, with level 0 for the eighth-note beam and level 1 for the
  // sixteenth-note beam.
  std::vector<std::array<std::string_view, 2>> beams(bar.pieces.size());
  // In units of a 256-unit whole note this is 96 for a beat type of 8 and 64 otherwise.
  const int beat = score.metre.beat_type == 8 ? 3 * units_per_whole / 8 : units_per_quarter;
  // Where each piece starts in its bar; a pickup bar is placed against the end of a full one.
  std::vector<int> starts;
  // A quarter-note pickup in 4/4 starts at 192 instead of 0, so its notes fall into the same beats
  // as at the end of a full bar.
  int at = bar.implicit ? score.metre.bar_units() - bar.units : 0;
  for (const NotePiece& piece : bar.pieces) {
    starts.push_back(at);
    at += piece.units;
  }
  auto beamable = [&](std::size_t i, int level) {
    // Compares the length without dots, so a dotted eighth takes the first beam but not the
    // second.
    const int longest = level == 0 ? units_per_whole / 8 : units_per_whole / 16;
    return score.notes[bar.pieces[i].note].pitch && bar.pieces[i].base_units <= longest;
  };
  // Level 0 must be finished first, because the hooks of level 1 depend on what it stored.
  for (int level = 0; level < 2; ++level) {
    std::size_t i = 0;
    while (i < bar.pieces.size()) {
      if (!beamable(i, level)) {
        ++i;
        continue;
      }
      // A run of beamable pieces within one beat (for the second level, within a run of the
      // first).
      std::size_t end = i + 1;
      // The integer division gives the number of the beat: with a beat of 64, starts 32 and 48
      // both lie in beat 0, while 64 opens beat 1 and ends the run.
      while (end < bar.pieces.size() && beamable(end, level) &&
             starts[end] / beat == starts[i] / beat)
        ++end;
      // A run of one gets no first-level beam, so the note keeps its flag. In a run of two the
      // loop for "continue" does nothing.
      if (end - i >= 2) {
        beams[i][level] = "begin";
        for (std::size_t k = i + 1; k + 1 < end; ++k) beams[k][level] = "continue";
        beams[end - 1][level] = "end";
      } else if (level == 1 && !beams[i][0].empty()) {
        // A lone sixteenth inside an eighth-note beam gets a short stub towards its neighbour:
        // forward when it opens the beam, as before a dotted eighth, and backward when it follows
        // one.
        beams[i][level] = beams[i][0] == "begin" ? "forward hook" : "backward hook";
      }
      i = end;
    }
  }
  // The second level only where the first runs.
  for (auto& levels : beams)
    if (levels[0].empty()) levels[1] = {};
  return beams;
}

class Writer {
 public:
  void open(std::string_view element, std::string_view attributes = {}) {
    indent();
    text_ += "<" + std::string(element) + (attributes.empty() ? "" : " ") +
             std::string(attributes) + ">\n";
    ++depth_;
  }
  void close(std::string_view element) {
    --depth_;
    indent();
    text_ += "</" + std::string(element) + ">\n";
  }
  void leaf(std::string_view element, std::string_view value, std::string_view attributes = {}) {
    indent();
    text_ += "<" + std::string(element) + (attributes.empty() ? "" : " ") +
             std::string(attributes) + ">" + xml_text(value) + "</" + std::string(element) + ">\n";
  }
  void empty(std::string_view element, std::string_view attributes = {}) {
    indent();
    text_ += "<" + std::string(element) + (attributes.empty() ? "" : " ") +
             std::string(attributes) + "/>\n";
  }
  void raw(std::string_view text) { text_ += text; }
  std::string take() { return std::move(text_); }

 private:
  void indent() { text_.append(static_cast<std::size_t>(depth_) * 2, ' '); }
  std::string text_;
  int depth_ = 0;
};

void write_attributes(Writer& out, const Score& score) {
  out.open("attributes");
  // With one division equal to one score unit, the durations of notes can be written as their
  // units without conversion.
  out.leaf("divisions", std::to_string(units_per_quarter));
  out.open("key");
  out.leaf("fifths", std::to_string(score.key.fifths));
  out.leaf("mode", score.key.minor ? "minor" : "major");
  out.close("key");
  out.open("time");
  out.leaf("beats", std::to_string(score.metre.beats));
  out.leaf("beat-type", std::to_string(score.metre.beat_type));
  out.close("time");
  out.open("clef");
  out.leaf("sign", "G");
  out.leaf("line", "2");
  out.close("clef");
  out.close("attributes");
}

void write_tempo(Writer& out, const Score& score) {
  out.open("direction", "placement=\"above\"");
  out.open("direction-type");
  out.open("metronome");
  // 6/8 is counted in dotted quarters, two thirds as many a minute as quarters.
  const bool compound = score.metre.beat_type == 8;
  out.leaf("beat-unit", "quarter");
  if (compound) out.empty("beat-unit-dot");
  out.leaf("per-minute", std::to_string(metronome_figure(score)));
  out.close("metronome");
  out.close("direction-type");
  out.empty("sound", "tempo=\"" + std::to_string(score.tempo) + "\"");
  out.close("direction");
}

void write_lyrics(Writer& out, const ScoreNote& note) {
  for (std::size_t stanza = 0; stanza < note.lyrics.size(); ++stanza) {
    if (!note.lyrics[stanza]) continue;
    const Lyric& lyric = *note.lyrics[stanza];
    const std::string number = "number=\"" + std::to_string(stanza + 1) + "\"";
    if (lyric.hold) {
      // The line of a held syllable runs on under this note.
      out.open("lyric", number);
      out.empty("extend", "type=\"continue\"");
      out.close("lyric");
      continue;
    }
    out.open("lyric", number);
    out.leaf("syllabic", syllabic_name(lyric.syllabic));
    out.leaf("text", typographic(lyric.text));
    if (lyric.extended) out.empty("extend", "type=\"start\"");
    out.close("lyric");
  }
}

// The kind of a chord as MusicXML names it, the text a notation program shows for it, and the
// degree added to a kind that has none of its own (the seventh of 7sus4, the ninth of add9; an
// added degree is counted from the dominant seventh chord).
struct HarmonyKind {
  std::string_view kind;
  std::string_view text;
  int added_degree = 0;
};

HarmonyKind harmony_kind(app::catalogue::ChordQuality quality) {
  using app::catalogue::ChordQuality;
  switch (quality) {
    case ChordQuality::major:
      return {"major", ""};
    case ChordQuality::minor:
      return {"minor", "m"};
    case ChordQuality::seventh:
      return {"dominant", "7"};
    case ChordQuality::minor_seventh:
      return {"minor-seventh", "m7"};
    case ChordQuality::major_seventh:
      return {"major-seventh", "maj7"};
    case ChordQuality::sixth:
      return {"major-sixth", "6"};
    case ChordQuality::minor_sixth:
      return {"minor-sixth", "m6"};
    case ChordQuality::sus2:
      return {"suspended-second", "sus2"};
    case ChordQuality::sus4:
      return {"suspended-fourth", "sus4"};
    case ChordQuality::seventh_sus4:
      return {"suspended-fourth", "7sus4", 7};
    case ChordQuality::diminished:
      return {"diminished", "dim"};
    case ChordQuality::augmented:
      return {"augmented", "aug"};
    case ChordQuality::add9:
      return {"major", "add9", 9};
  }
  return {"major", ""};
}

// A chord symbol over the note it begins on, `offset` divisions after the note's start.
void write_harmony(Writer& out, const app::catalogue::ChordSymbol& chord, int offset) {
  out.open("harmony");
  out.open("root");
  out.leaf("root-step", std::string(1, chord.root.letter));
  if (chord.root.alter != 0) out.leaf("root-alter", std::to_string(chord.root.alter));
  out.close("root");
  const HarmonyKind kind = harmony_kind(chord.quality);
  out.leaf("kind", kind.kind, "text=\"" + std::string(kind.text) + "\"");
  if (chord.bass) {
    out.open("bass");
    out.leaf("bass-step", std::string(1, chord.bass->letter));
    if (chord.bass->alter != 0) out.leaf("bass-alter", std::to_string(chord.bass->alter));
    out.close("bass");
  }
  if (kind.added_degree != 0) {
    out.open("degree");
    out.leaf("degree-value", std::to_string(kind.added_degree));
    out.leaf("degree-alter", "0");
    out.leaf("degree-type", "add");
    out.close("degree");
  }
  if (offset != 0) out.leaf("offset", std::to_string(offset));
  out.close("harmony");
}

std::string_view accidental_name(int alter) {
  switch (alter) {
    case 2:
      return "double-sharp";
    case 1:
      return "sharp";
    case -1:
      return "flat";
    case -2:
      return "flat-flat";
    default:
      return "natural";
  }
}

// What the score is and who made it, and its one part: the melody on a square lead.
void write_header(Writer& out, const Score& score, const std::string& software) {
  out.open("work");
  out.leaf("work-title", typographic(score.title));
  out.close("work");
  out.leaf("movement-title", typographic(score.title));
  out.open("identification");
  out.open("encoding");
  out.leaf("software", software);
  out.close("encoding");
  out.close("identification");
  // An A4 page (a staff space of 1.76 mm): with a page layout notation programs place the
  // credits on the page, and file them as title and subtitle by their types.
  out.open("defaults");
  out.open("scaling");
  out.leaf("millimeters", "7.05");
  out.leaf("tenths", "40");
  out.close("scaling");
  out.open("page-layout");
  out.leaf("page-height", "1685");
  out.leaf("page-width", "1191");
  out.open("page-margins", "type=\"both\"");
  out.leaf("left-margin", "85");
  out.leaf("right-margin", "85");
  out.leaf("top-margin", "85");
  out.leaf("bottom-margin", "85");
  out.close("page-margins");
  out.close("page-layout");
  out.close("defaults");
  out.open("credit", "page=\"1\"");
  out.leaf("credit-type", "title");
  out.leaf("credit-words", typographic(score.title),
           "default-x=\"595\" default-y=\"1600\" justify=\"center\" valign=\"top\" "
           "font-size=\"20\"");
  out.close("credit");
  if (!score.reference.empty()) {
    out.open("credit", "page=\"1\"");
    out.leaf("credit-type", "subtitle");
    out.leaf("credit-words", typographic(score.reference),
             "default-x=\"595\" default-y=\"1540\" justify=\"center\" valign=\"top\" "
             "font-size=\"12\"");
    out.close("credit");
  }
  out.open("part-list");
  out.open("score-part", "id=\"P1\"");
  out.leaf("part-name", "Melody");
  out.open("score-instrument", "id=\"P1-I1\"");
  out.leaf("instrument-name", "Square lead");
  out.close("score-instrument");
  out.open("midi-instrument", "id=\"P1-I1\"");
  out.leaf("midi-channel", "1");
  out.leaf("midi-program", "81");
  out.close("midi-instrument");
  out.close("score-part");
  out.close("part-list");
}

// One piece of a note (or rest) as a <note>: its pitch or rest, length, ties, the accidental where
// `signature` and the accidentals `in_force` in its bar do not give its alteration, its beams,
// and the words under it where the note begins.
// Where a slur begins or ends on a piece.
struct SlurMarks {
  bool start = false;
  bool stop = false;
  bool dashed = false;
};

void write_note(Writer& out, const NotePiece& piece, const ScoreNote& note,
                const std::map<char, int>& signature, std::map<std::pair<char, int>, int>& in_force,
                const std::array<std::string_view, 2>& beams, const SlurMarks& slur) {
  out.open("note");
  if (note.pitch) {
    out.open("pitch");
    out.leaf("step", std::string(1, note.pitch->step));
    if (note.pitch->alter != 0) out.leaf("alter", std::to_string(note.pitch->alter));
    out.leaf("octave", std::to_string(note.pitch->octave));
    out.close("pitch");
  } else {
    out.empty("rest");
  }
  out.leaf("duration", std::to_string(piece.units));
  const bool tied_from = note.pitch && !piece.first;
  const bool tied_to = note.pitch && !piece.last;
  if (tied_from) out.empty("tie", "type=\"stop\"");
  if (tied_to) out.empty("tie", "type=\"start\"");
  out.leaf("voice", "1");
  out.leaf("type", type_name(piece.base_units));
  for (int dot = 0; dot < piece.dots; ++dot) out.empty("dot");
  if (note.pitch) {
    const auto place = std::pair{note.pitch->step, note.pitch->octave};
    const auto signed_alter = signature.find(note.pitch->step);
    const int expected = in_force.contains(place)          ? in_force[place]
                         : signed_alter != signature.end() ? signed_alter->second
                                                           : 0;
    if (note.pitch->alter != expected && !tied_from) {
      out.leaf("accidental", accidental_name(note.pitch->alter));
    }
    in_force[place] = note.pitch->alter;
  }
  for (int level = 0; level < 2; ++level)
    if (!beams[static_cast<std::size_t>(level)].empty())
      out.leaf("beam", beams[static_cast<std::size_t>(level)],
               "number=\"" + std::to_string(level + 1) + "\"");
  if (tied_from || tied_to || slur.start || slur.stop) {
    out.open("notations");
    if (tied_from) out.empty("tied", "type=\"stop\"");
    if (tied_to) out.empty("tied", "type=\"start\"");
    if (slur.start)
      out.empty("slur", std::string("type=\"start\" number=\"1\"") +
                            (slur.dashed ? " line-type=\"dashed\"" : ""));
    if (slur.stop) out.empty("slur", "type=\"stop\" number=\"1\"");
    out.close("notations");
  }
  if (piece.first) write_lyrics(out, note);
  out.close("note");
}

}  // namespace

std::string musicxml_document(const Score& score, const std::string& software) {
  Writer out;
  out.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n");
  out.open("score-partwise", "version=\"4.0\"");
  write_header(out, score, software);

  out.open("part", "id=\"P1\"");
  const std::map<char, int> signature = signature_alters(score.key);
  const std::vector<Bar> bars = bars_of(score);
  int units = 0;  // where the next piece begins in the score
  std::size_t next_chord = 0;
  const std::vector<Slur> slurs = slurs_of(score);
  auto slur = slurs.begin();
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Bar& bar = bars[b];
    out.open("measure", "number=\"" + std::to_string(bar.number) + "\"" +
                            (bar.implicit ? " implicit=\"yes\"" : ""));
    if (b == 0) {
      write_attributes(out, score);
      write_tempo(out, score);
    }
    // Accidentals hold to the end of the bar, for the step in that octave.
    std::map<std::pair<char, int>, int> in_force;
    const auto beams = beams_of(bar, score);
    for (std::size_t p = 0; p < bar.pieces.size(); ++p) {
      const NotePiece& piece = bar.pieces[p];
      const ScoreNote& note = score.notes[piece.note];
      // The chords that begin while this piece sounds stand before it; one restated where a
      // phrase begins is sounding already.
      for (; next_chord < score.chords.size() &&
             score.chords[next_chord].onset_units < units + piece.units;
           ++next_chord) {
        const ScoreChord& chord = score.chords[next_chord];
        if (chord.carried) continue;
        write_harmony(out, chord.chord, chord.onset_units - units);  // a division is a unit
      }
      units += piece.units;
      SlurMarks marks;
      if (slur != slurs.end()) {
        marks.start = piece.first && slur->first == piece.note;
        marks.stop = piece.last && slur->last == piece.note;
        marks.dashed = slur->dashed;
      }
      write_note(out, piece, note, signature, in_force, beams[p], marks);
      if (marks.stop) ++slur;
    }
    if (b + 1 == bars.size()) {
      out.open("barline", "location=\"right\"");
      out.leaf("bar-style", "light-heavy");
      out.close("barline");
    }
    out.close("measure");
  }
  out.close("part");
  out.close("score-partwise");
  return out.take();
}

}  // namespace velloran::cli::notation
