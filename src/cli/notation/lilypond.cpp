#include "cli/notation/lilypond.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "app/catalogue/passages.h"

namespace velloran::cli::notation {

namespace {

constexpr std::string_view version = "\\version \"2.24.0\"\n";

// A note's name without its octave: "c", "fis", "bes", "es", "cisis".
std::string step_name(char step, int alter) {
  std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(step))));
  for (int i = 0; i < alter; ++i) name += "is";
  for (int i = 0; i > alter; --i) name += (i == 0 && (step == 'E' || step == 'A')) ? "s" : "es";
  return name;
}

std::string pitch_name(const Pitch& pitch) {
  std::string name = step_name(pitch.step, pitch.alter);
  // c is the octave below middle C, c' middle C.
  for (int octave = 3; octave < pitch.octave; ++octave) name += '\'';
  for (int octave = 3; octave > pitch.octave; --octave) name += ',';
  return name;
}

std::string duration_name(int base_units, int dots) {
  std::string name = std::to_string(units_per_whole / base_units);
  name.append(static_cast<std::size_t>(dots), '.');
  return name;
}

std::string_view key_name(const Key& key) {
  constexpr std::array<std::string_view, 15> majors = {
      "ces", "ges", "des", "aes", "ees", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis"};
  constexpr std::array<std::string_view, 15> minors = {
      "aes", "ees", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis", "gis", "dis", "ais"};
  const auto index = static_cast<std::size_t>(key.fifths + 7);
  return key.minor ? minors.at(index) : majors.at(index);
}

std::string partial_of(int units) {
  if (const auto value = written_value(units)) return duration_name(value->base_units, value->dots);
  return std::to_string(units_per_whole) + "*" + std::to_string(units);
}

// The syllables of one stanza in lyric mode: "--" between the syllables of a word, "__" after a
// held syllable and "_" for each note it is held over.
std::string lyric_mode(const Score& score, std::size_t stanza) {
  std::string text;
  for (const ScoreNote& note : score.notes) {
    if (stanza >= note.lyrics.size() || !note.lyrics[stanza]) continue;
    const Lyric& lyric = *note.lyrics[stanza];
    if (lyric.hold) {
      text += " _";
      continue;
    }
    text += " " + lilypond_string(typographic(lyric.text));
    if (lyric.syllabic == Syllabic::begin || lyric.syllabic == Syllabic::middle) text += " --";
    if (lyric.extended) text += " __";
    if (lyric.line_end) text += "\n   ";
  }
  return text;
}

// A stanza as lines of words, one for each phrase: the syllables joined into their words.
std::vector<std::string> stanza_lines(const Score& score, std::size_t stanza) {
  std::vector<std::string> lines;
  std::string line;
  for (const ScoreNote& note : score.notes) {
    if (stanza >= note.lyrics.size() || !note.lyrics[stanza]) continue;
    const Lyric& lyric = *note.lyrics[stanza];
    if (!lyric.hold) {
      const bool joins = lyric.syllabic == Syllabic::middle || lyric.syllabic == Syllabic::end;
      if (!line.empty() && !joins) line += ' ';
      line += lyric.text;
    }
    if (lyric.line_end) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The verses printed below the music, numbered from `first_number` (none for a single verse).
std::string verse_markup(const std::vector<std::vector<std::string>>& verses, int first_number) {
  if (verses.empty()) return {};
  std::string text = "  \\markup \\fill-line {\n    \\column {\n";
  int number = first_number;
  const bool numbered = first_number > 1 || verses.size() > 1;
  for (const auto& verse : verses) {
    text += "      \\line { ";
    if (numbered) text += "\\bold " + lilypond_string(std::to_string(number++) + ".") + " ";
    text += "\\column {\n";
    for (const std::string& line : verse)
      text += "        " + lilypond_string(typographic(line)) + "\n";
    text += "      } }\n      \\vspace #0.6\n";
  }
  text += "    }\n  }\n";
  return text;
}

// The song's passage under its music, smaller than the words, with the translation's name.
std::string passage_markup(int number) {
  const std::optional<app::catalogue::SongPassage> passage = app::catalogue::song_passage(number);
  if (!passage) return {};
  return "  \\markup \\vspace #1\n  \\markup \\small \\column {\n    \\line { \\bold " +
         lilypond_string(std::string(passage->reference)) + " \\italic " +
         lilypond_string("(" + std::string(app::catalogue::passage_translation) + ")") +
         " }\n    \\wordwrap-string " + lilypond_string(std::string(passage->text)) + "\n  }\n";
}

// How LilyPond's chord mode writes a chord's quality.
std::string_view chord_modifier(app::catalogue::ChordQuality quality) {
  using app::catalogue::ChordQuality;
  switch (quality) {
    case ChordQuality::major:
      return "";
    case ChordQuality::minor:
      return ":m";
    case ChordQuality::seventh:
      return ":7";
    case ChordQuality::minor_seventh:
      return ":m7";
    case ChordQuality::major_seventh:
      return ":maj7";
    case ChordQuality::sixth:
      return ":6";
    case ChordQuality::minor_sixth:
      return ":m6";
    case ChordQuality::sus2:
      return ":sus2";
    case ChordQuality::sus4:
      return ":sus4";
    case ChordQuality::seventh_sus4:
      return ":sus4.7";
    case ChordQuality::diminished:
      return ":dim";
    case ChordQuality::augmented:
      return ":aug";
    case ChordQuality::add9:
      return ":9^7";
  }
  return "";
}

std::string chord_name(const app::catalogue::ChordSymbol& chord, const std::string& duration) {
  std::string name = step_name(chord.root.letter, chord.root.alter) + duration;
  name += chord_modifier(chord.quality);
  if (chord.bass) {
    app::catalogue::ChordSymbol plain = chord;
    plain.bass.reset();
    const auto notes = app::catalogue::chord_notes(plain);
    // A bass that is a note of the chord inverts it; another one is added below.
    const bool inverts = std::find(notes.begin(), notes.end(), *chord.bass) != notes.end();
    name += (inverts ? "/" : "/+") + step_name(chord.bass->letter, chord.bass->alter);
  }
  return name;
}

// So many units as written values, longest first.
std::vector<std::string> durations_of(int units) {
  std::vector<std::string> durations;
  while (units > 0) {
    int base = units_per_whole;
    while (base > units) base /= 2;
    if (const auto value = written_value(units)) {
      durations.push_back(duration_name(value->base_units, value->dots));
      break;
    }
    durations.push_back(duration_name(base, 0));
    units -= base;
  }
  return durations;
}

// The music of a ChordNames context: each chord from its onset to the next one, a skip before
// the first; with a capo, the shapes its player fingers.
std::string chord_music(const Score& score, int capo) {
  int total = 0;
  for (const ScoreNote& note : score.notes) total += note.units;
  const app::catalogue::MusicalKey key{score.key.tonic, score.key.minor};
  std::string text;
  int at = 0;
  for (std::size_t i = 0; i <= score.chords.size(); ++i) {
    const int end = i < score.chords.size() ? score.chords[i].onset_units : total;
    if (end > at) {
      for (const std::string& duration : durations_of(end - at)) {
        if (i == 0) {
          text += "s" + duration + " ";
          continue;
        }
        const app::catalogue::ChordSymbol& chord = score.chords[i - 1].chord;
        text +=
            chord_name(capo > 0 ? app::catalogue::capo_shape(chord, key, capo) : chord, duration) +
            " ";
      }
    }
    at = std::max(at, end);
  }
  return text;
}

// The header, the score and the verses of one song, for a book part or a file of its own.
std::string song_body(const Score& score, std::span<const std::string> lyric_lines,
                      const ChordPrinting& printing) {
  std::string text;
  text += "  \\header {\n    title = " + lilypond_string(typographic(score.title)) + "\n";
  if (!score.reference.empty())
    text += "    subtitle = " + lilypond_string(typographic(score.reference)) + "\n";
  if (!score.chords.empty() && printing.capo > 0)
    text +=
        "    piece = " +
        lilypond_string(
            "Capo " + std::to_string(printing.capo) + ": chord shapes of " +
            app::catalogue::capo_key({score.key.tonic, score.key.minor}, printing.capo).name()) +
        "\n";
  text += "  }\n";
  text += "  \\score {\n    <<\n";
  if (!score.chords.empty()) {
    const std::string music = chord_music(score, printing.capo);
    text +=
        "      \\new ChordNames \\chordmode {\n        \\set chordNameExceptions = "
        "#velloranChordExceptions\n        \\set majorSevenSymbol = \\markup { maj7 }\n"
        "        \\set chordChanges = ##t\n        " +
        music + "\n      }\n";
    if (printing.diagrams) text += "      \\new FretBoards \\chordmode { " + music + "}\n";
  }
  text += "      \\new Voice = \"melody\" {\n";
  // The holds of the words say where a syllable goes on, the slurs only show it: a slur of one
  // stanza's melisma must not take the other stanzas' syllables off its notes.
  text += "        \\set melismaBusyProperties = #'(melismaBusy completionBusy tieMelismaBusy)\n";
  text += "        \\clef treble \\key " + std::string(key_name(score.key)) +
          (score.key.minor ? " \\minor" : " \\major") + " \\time " +
          std::to_string(score.metre.beats) + "/" + std::to_string(score.metre.beat_type) +
          " \\tempo " + (score.metre.beat_type == 8 ? "4. = " : "4 = ") +
          std::to_string(metronome_figure(score)) + "\n";
  text += "        " + lilypond_notes(score) + "\n      }\n";
  if (score.stanza_count > 0) {
    text += "      \\new Lyrics \\lyricsto \"melody\" {\n";
    // A stanza is numbered only where there is another.
    if (score.stanza_count > 1) text += "        \\set stanza = \"1.\"\n";
    text += "       ";
    text += lyric_mode(score, 0) + "\n      }\n";
  }
  text += "    >>\n    \\layout { indent = 0 }\n  }\n";
  std::vector<std::vector<std::string>> verses;
  for (int stanza = 1; stanza < score.stanza_count; ++stanza)
    verses.push_back(stanza_lines(score, static_cast<std::size_t>(stanza)));
  if (score.stanza_count == 0 && !lyric_lines.empty())
    verses.emplace_back(lyric_lines.begin(), lyric_lines.end());
  text += verse_markup(verses, score.stanza_count == 0 ? 1 : 2);
  text += passage_markup(score.number);
  return text;
}

constexpr std::string_view paper =
    "#(set-default-paper-size \"a4\")\n"
    "#(set-global-staff-size 19)\n"
    "\\paper {\n"
    "  print-page-number = ##t\n"
    "  tocTitleMarkup = \\markup \\huge \\fill-line { \\bold \"Contents\" }\n"
    "  tocItemMarkup = \\tocItemWithDotsMarkup\n"
    "}\n"
    "\\header { tagline = ##f }\n";

// Chord names as the leaders' chord symbols write them where LilyPond's own differ.
constexpr std::string_view chord_definitions =
    "velloranChordExceptions = #(append (sequential-music-to-chord-exceptions\n"
    "  #{ <c f g bes>1-\\markup { \"7sus4\" } #} #t) ignatzekExceptions)\n";

std::string chord_setup(const ChordPrinting& printing) {
  std::string text(chord_definitions);
  if (printing.diagrams) text = "\\include \"predefined-guitar-fretboards.ly\"\n" + text;
  return text;
}

}  // namespace

std::string lilypond_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string lilypond_notes(const Score& score) {
  std::string text;
  if (score.pickup_units > 0) text += "\\partial " + partial_of(score.pickup_units) + " ";
  const std::vector<Bar> bars = bars_of(score);
  const std::vector<Slur> slurs = slurs_of(score);
  auto slur = slurs.begin();
  for (std::size_t b = 0; b < bars.size(); ++b) {
    for (const NotePiece& piece : bars[b].pieces) {
      const ScoreNote& note = score.notes[piece.note];
      const bool opens = slur != slurs.end() && piece.first && slur->first == piece.note;
      const bool closes = slur != slurs.end() && piece.last && slur->last == piece.note;
      if (opens && slur->dashed) text += "\\once \\slurDashed ";
      text += note.pitch ? pitch_name(*note.pitch) : std::string("r");
      text += duration_name(piece.base_units, piece.dots);
      if (note.pitch && !piece.last) text += "~";
      if (opens) text += "(";
      if (closes) {
        text += ")";
        ++slur;
      }
      text += ' ';
    }
    text += b + 1 == bars.size() ? "\\bar \"|.\"" : "|\n        ";
  }
  return text;
}

std::string lilypond_song(const Score& score, std::span<const std::string> lyric_lines,
                          const ChordPrinting& printing) {
  std::string text(version);
  text += paper;
  text += chord_setup(printing);
  text += "\\bookpart {\n" + song_body(score, lyric_lines, printing) + "}\n";
  return text;
}

std::string lilypond_book(const std::string& title, std::span<const BookSong> songs,
                          const ChordPrinting& printing) {
  std::string text(version);
  text += paper;
  text += chord_setup(printing);
  text += "\\book {\n";
  text += "  \\bookpart {\n    \\header { title = " + lilypond_string(title) + " }\n";
  text += "    \\markuplist \\table-of-contents\n  }\n";
  for (const BookSong& song : songs) {
    text += "  \\bookpart {\n";
    text += "    \\tocItem \\markup " +
            lilypond_string(std::to_string(song.score.number) + ". " +
                            typographic(song.score.menu_title)) +
            "\n";
    text += song_body(song.score, song.lyric_lines, printing);
    text += "  }\n";
  }
  text += "}\n";
  return text;
}

}  // namespace velloran::cli::notation
