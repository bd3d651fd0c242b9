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

// LilyPond names a duration by its fraction of a whole note, so a quarter with one dot becomes
// "4.". The base must divide the whole note exactly.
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
  // Shifts -7 to 7 fifths onto 0 to 14, so no sharps or flats gives index 7, "c" or "a". Both
  // tables must keep this order. A key outside the range makes at() throw, a negative index having
  // wrapped to a huge one.
  const auto index = static_cast<std::size_t>(key.fifths + 7);
  return key.minor ? minors.at(index) : majors.at(index);
}

// A length that one dotted note can express is written that way; any other becomes the smallest
// unit multiplied, so 80 units of a 256-unit whole note give "256*80".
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
    // Inside a word the hyphen shows the melisma; an extender only after a word's last syllable.
    if (lyric.extended && lyric.syllabic != Syllabic::begin && lyric.syllabic != Syllabic::middle)
      text += " __";
    if (lyric.line_end) text += "\n   ";
  }
  return text;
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
  // One markup, so that it stays on the page with the music above it.
  return "  \\markup \\small \\column {\n    \\vspace #0.5\n    \\line { \\bold " +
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

// The capo line over a song's chords, or nothing.
std::string capo_note(const Score& score, const ChordPrinting& printing) {
  if (score.chords.empty() || printing.capo == 0) return {};
  return "Capo " + std::to_string(printing.capo) + ": chord shapes of " +
         app::catalogue::capo_key({score.key.tonic, score.key.minor}, printing.capo).name();
}

// The music of one song: the chord names over the staff, the melody, and every stanza's words
// under its notes (numbered where there are two or more).
std::string score_block(const Score& score, const ChordPrinting& printing) {
  std::string text = "  \\score {\n    <<\n";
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
  for (int stanza = 0; stanza < score.stanza_count; ++stanza) {
    text += "      \\new Lyrics \\lyricsto \"melody\" {\n";
    // A stanza is numbered only where there is another.
    if (score.stanza_count > 1)
      text += "        \\set stanza = " + lilypond_string(std::to_string(stanza + 1) + ".") + "\n";
    text += "       " + lyric_mode(score, static_cast<std::size_t>(stanza)) + "\n      }\n";
  }
  text += "    >>\n    \\layout { }\n  }\n";
  return text;
}

// The words printed below the music where no stanza is laid under its notes.
std::string unset_words(const Score& score, std::span<const std::string> lyric_lines) {
  if (score.stanza_count > 0 || lyric_lines.empty()) return {};
  return verse_markup({std::vector<std::string>(lyric_lines.begin(), lyric_lines.end())}, 1);
}

// The header, the score and the words of one song in a file of its own.
std::string song_body(const Score& score, std::span<const std::string> lyric_lines,
                      const ChordPrinting& printing) {
  std::string text;
  text += "  \\header {\n    title = " + lilypond_string(typographic(score.title)) + "\n";
  if (!score.reference.empty())
    text += "    subtitle = " + lilypond_string(typographic(score.reference)) + "\n";
  if (const std::string capo = capo_note(score, printing); !capo.empty())
    text += "    piece = " + lilypond_string(capo) + "\n";
  text += "  }\n";
  text += score_block(score, printing);
  text += unset_words(score, lyric_lines);
  text += passage_markup(score.number);
  return text;
}

// The reference a song is headed with: its own, or its passage's.
std::string heading_reference(const Score& score) {
  if (!score.reference.empty()) return score.reference;
  const std::optional<app::catalogue::SongPassage> passage =
      app::catalogue::song_passage(score.number);
  return passage ? std::string(passage->reference) : std::string();
}

// The label of a song's first page, for the contents' page numbers.
std::string song_label(int number) {
  return "#'song" + std::to_string(number);
}

// The song's heading in the book: its number and its title as the contents list them, the
// reference under it.
std::string book_heading(const Score& score, const ChordPrinting& printing) {
  std::string text = "  \\label " + song_label(score.number) + "\n";
  text +=
      "  \\markup \\column {\n    \\vspace #1.5\n    \\fill-line { \\line { \\bold \\fontsize #3 " +
      lilypond_string(std::to_string(score.number) + ". " + typographic(score.menu_title)) +
      " } }\n";
  if (const std::string reference = heading_reference(score); !reference.empty())
    text += "    \\fill-line { \\italic " + lilypond_string(typographic(reference)) + " }\n";
  if (const std::string capo = capo_note(score, printing); !capo.empty())
    text += "    \\fill-line { \\small " + lilypond_string(capo) + " }\n";
  text += "  }\n";
  return text;
}

// One song of the book: its heading, its music and words and its passage, kept on one page.
std::string book_song(const Score& score, std::span<const std::string> lyric_lines,
                      const ChordPrinting& printing) {
  std::string text = book_heading(score, printing);
  text += "  \\noPageBreak\n" + score_block(score, printing);
  for (const std::string& part : {unset_words(score, lyric_lines), passage_markup(score.number)})
    if (!part.empty()) text += "  \\noPageBreak\n" + part;
  return text;
}

// A contents line: the song's number, its title (and reference), and its page.
std::string contents_line(const Score& score) {
  std::string line = "      \\fill-line { \\line { " +
                     lilypond_string(std::to_string(score.number) + ".") + " " +
                     lilypond_string(typographic(score.menu_title));
  if (const std::string reference = heading_reference(score); !reference.empty())
    line += " \\italic " + lilypond_string(typographic(reference));
  return line + " } \\page-ref " + song_label(score.number) + " \"00\" \"?\" }\n";
}

// An entry of the index: a title, or a first line of the words (in italics) where it is not
// the title, with its song's number and page.
struct IndexEntry {
  std::string text;
  bool first_line = false;
  int number = 0;
};

// How the index orders its entries: letters and digits alone, in small letters.
std::string index_key(const std::string& text) {
  std::string key;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ')
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// A line of words without the punctuation that ends it.
std::string without_closing_marks(std::string line) {
  while (!line.empty() && std::string_view(",;:.!?-").find(line.back()) != std::string_view::npos)
    line.pop_back();
  return line;
}

// The contents: the book's title, the songs by number with their references and pages, then an
// index of titles and first lines in alphabetical order.
std::string contents_markup(const std::string& title, std::span<const BookSong> songs) {
  std::vector<IndexEntry> index;
  for (const BookSong& song : songs) {
    index.push_back({song.score.menu_title, false, song.score.number});
    if (song.lyric_lines.empty()) continue;
    std::string first = without_closing_marks(song.lyric_lines.front());
    // A quotation's opening mark is not indexed.
    while (!first.empty() && (first.front() == '"' || first.front() == '\'')) first.erase(0, 1);
    if (index_key(first) != index_key(song.score.menu_title))
      index.push_back({first, true, song.score.number});
  }
  std::stable_sort(index.begin(), index.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return index_key(a.text) < index_key(b.text);
  });
  std::string text = "    \\markup \\column {\n      \\fill-line { \\bold \\fontsize #5 " +
                     lilypond_string(title) + " }\n      \\vspace #1.5\n" +
                     "      \\fill-line { \\bold \\large \"Contents\" }\n      \\vspace #0.5\n";
  for (const BookSong& song : songs) text += contents_line(song.score);
  text +=
      "    }\n    \\markup \\column {\n"
      "      \\fill-line { \\bold \\large \"Titles and first lines\" }\n"
      "      \\vspace #0.5\n";
  for (const IndexEntry& entry : index)
    text += "      \\fill-line { \\line { " + std::string(entry.first_line ? "\\italic " : "") +
            lilypond_string(typographic(entry.text)) + " } \\line { " +
            lilypond_string(std::to_string(entry.number) + ",") + " \\page-ref " +
            song_label(entry.number) + " \"00\" \"?\" } }\n";
  return text + "    }\n";
}

constexpr std::string_view paper =
    "#(set-default-paper-size \"a4\")\n"
    "#(set-global-staff-size 17)\n"
    "\\paper {\n"
    "  print-page-number = ##t\n"
    "  print-first-page-number = ##t\n"
    "  page-breaking = #ly:minimal-breaking\n"
    "  ragged-bottom = ##t\n"
    "  ragged-last-bottom = ##t\n"
    "  top-margin = 8\\mm\n"
    "  bottom-margin = 8\\mm\n"
    "  left-margin = 16\\mm\n"
    "  right-margin = 16\\mm\n"
    "  markup-system-spacing.padding = #1\n"
    "  system-system-spacing = #'((basic-distance . 10) (minimum-distance . 8) (padding . 0.5)\n"
    "    (stretchability . 60))\n"
    "  score-markup-spacing.padding = #2\n"
    "  markup-markup-spacing.padding = #1.5\n"
    "}\n"
    "\\header { tagline = ##f }\n"
    // Hyphens that stay visible where syllables are close, room between words, extenders long
    // enough to read as lines, chord names clear of the staff.
    "\\layout {\n"
    "  indent = 0\n"
    "  \\context { \\Lyrics\n"
    "    \\override LyricHyphen.minimum-distance = #1.2\n"
    "    \\override LyricHyphen.length = #0.8\n"
    "    \\override LyricSpace.minimum-distance = #1.4\n"
    "    \\override LyricExtender.minimum-length = #1.6\n"
    "    \\override LyricText.font-size = #0.3\n"
    "  }\n"
    "  \\context { \\ChordNames\n"
    "    \\override ChordName.font-size = #0.5\n"
    "    \\override VerticalAxisGroup.nonstaff-relatedstaff-spacing.padding = #1\n"
    "  }\n"
    "}\n";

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

// Other bytes pass unchanged, so UTF-8 text stays whole.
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
  const int bars_per_system = std::max(4, 4 * units_per_whole / score.metre.bar_units());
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
    // Systems of four bars of 4/4, five of the shorter bars of 3/4 and 6/8 (a pickup goes with
    // the first), so that the words have room.
    if (b + 1 == bars.size())
      text += "\\bar \"|.\"";
    else
      // (no break that would leave a last bar alone)
      text += bars[b].number > 0 && bars[b].number % bars_per_system == 0 && b + 2 < bars.size()
                  ? "| \\break\n        "
                  : "|\n        ";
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

namespace {

// About how tall a song stands in the book, in staff spaces: its heading, its systems with the
// chord names and a line for each stanza, its passage. LilyPond would rather squeeze three songs
// onto a page than start another, so the book says itself which songs share a page.
int estimated_height(const Score& score, std::span<const std::string> lyric_lines) {
  const std::vector<Bar> bars = bars_of(score);
  const int per_system = std::max(4, 4 * units_per_whole / score.metre.bar_units());
  const int full_bars = static_cast<int>(bars.size()) - (score.pickup_units > 0 ? 1 : 0);
  const int systems = (full_bars + per_system - 1) / per_system;
  const int system_height =
      9 + (score.chords.empty() ? 0 : 3) + 3 * std::max(1, score.stanza_count);
  int height = 10 + systems * system_height;
  if (score.stanza_count == 0) height += 3 * static_cast<int>(lyric_lines.size());
  if (const auto passage = app::catalogue::song_passage(score.number))
    height += 4 + 2 * static_cast<int>(passage->text.size() / 110 + 1);
  return height;
}

// The height of an A4 page between its margins at the book's staff size, in staff spaces.
constexpr int page_height = 175;

}  // namespace

std::string lilypond_book(const std::string& title, std::span<const BookSong> songs,
                          const ChordPrinting& printing) {
  std::string text(version);
  text += paper;
  text += chord_setup(printing);
  // In the book no song turns a page: its systems stay on the page where it begins.
  text +=
      "\\layout {\n  \\context { \\Score\n"
      "    \\override NonMusicalPaperColumn.page-break-permission = ##f\n  }\n}\n";
  text += "\\book {\n";
  text += "  \\bookpart {\n";
  text += contents_markup(title, songs);
  text += "  }\n  \\bookpart {\n";
  // Two songs to a page where both fit on it, else a page each.
  int on_page = 0;  // songs on the page
  int used = 0;
  for (const BookSong& song : songs) {
    const int height = estimated_height(song.score, song.lyric_lines);
    if (on_page > 0) {
      const bool shares = on_page == 1 && used + height <= page_height;
      text += shares ? "  \\noPageBreak\n" : "  \\pageBreak\n";
      if (!shares) on_page = used = 0;
    }
    text += book_song(song.score, song.lyric_lines, printing);
    ++on_page;
    used += height;
  }
  text += "  }\n}\n";
  return text;
}

}  // namespace velloran::cli::notation
