/*
 * Builds LilyPond source by joining strings. lilypond_song and lilypond_book both begin with the
 * version and paper settings and rely on song_body for each song. song_body takes the melody from
 * lilypond_notes and the first stanza from lyric_mode, then prints the other stanzas, or the plain
 * lyric lines when there are none, through verse_markup. Titles and words go through
 * lilypond_string, so that their quotes and backslashes cannot end a literal early.
 */
#include "cli/notation/lilypond.h"

#include <array>
#include <cctype>

namespace velloran::cli::notation {

namespace {

constexpr std::string_view version = "\\version \"2.24.0\"\n";

// Uses LilyPond's default Dutch names: B flat in octave 4 is "bes'", while E flat and A flat
// contract to "es" and "as".
std::string pitch_name(const Pitch& pitch) {
  std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(pitch.step))));
  if (pitch.alter > 0) name += "is";
  if (pitch.alter < 0) name += (pitch.step == 'E' || pitch.step == 'A') ? "s" : "es";
  // c is the octave below middle C, c' middle C.
  for (int octave = 3; octave < pitch.octave; ++octave) name += '\'';
  // At most one of the two octave loops runs; octave 2 gives one comma and octave 3 no mark.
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
    text += " " + lilypond_string(lyric.text);
    // A word sung as begin, middle, end comes out as "A" -- "ma" -- "zing"; the last syllable gets
    // no hyphen.
    if (lyric.syllabic == Syllabic::begin || lyric.syllabic == Syllabic::middle) text += " --";
    if (lyric.extended) text += " __";
    // Breaks the line in the generated source only; it has no effect on the engraving.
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
    // Tested for holds as well, since a line may end on a held note that adds no text of its own.
    if (lyric.line_end) {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified content, so it is cleared before the next line is
      // gathered.
      line.clear();
    }
  }
  // Keeps the words that follow the last marked line end.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Each verse is a column of lines beside its bold number, counted up from `first_number`. With no
// verses the result is empty, so no blank markup block is printed.
std::string verse_markup(const std::vector<std::vector<std::string>>& verses, int first_number) {
  if (verses.empty()) return {};
  std::string text = "  \\markup \\fill-line {\n    \\column {\n";
  int number = first_number;
  for (const auto& verse : verses) {
    text += "      \\line { \\bold " + lilypond_string(std::to_string(number++) + ".") +
            " \\column {\n";
    for (const std::string& line : verse) text += "        " + lilypond_string(line) + "\n";
    text += "      } }\n      \\vspace #0.6\n";
  }
  text += "    }\n  }\n";
  return text;
}

// The header, the score and the verses of one song, for a book part or a file of its own.
std::string song_body(const Score& score, std::span<const std::string> lyric_lines) {
  std::string text;
  text += "  \\header {\n    title = " + lilypond_string(score.title) + "\n";
  if (!score.reference.empty()) text += "    subtitle = " + lilypond_string(score.reference) + "\n";
  text += "  }\n";
  text += "  \\score {\n    <<\n";
  text += "      \\new Voice = \"melody\" {\n";
  text += "        \\clef treble \\key " + std::string(key_name(score.key)) +
          (score.key.minor ? " \\minor" : " \\major") + " \\time " +
          std::to_string(score.metre.beats) + "/" + std::to_string(score.metre.beat_type) +
          " \\tempo 4 = " + std::to_string(score.tempo) + "\n";
  text += "        " + lilypond_notes(score) + "\n      }\n";
  if (score.stanza_count > 0) {
    // \lyricsto finds the melody by the name given to the Voice above, so the two names must stay
    // equal.
    text += "      \\new Lyrics \\lyricsto \"melody\" {\n        \\set stanza = \"1.\"\n       ";
    text += lyric_mode(score, 0) + "\n      }\n";
  }
  text += "    >>\n    \\layout { indent = 0 }\n  }\n";
  std::vector<std::vector<std::string>> verses;
  // Starts at 1 because stanza 0 is already under the notes. A song of three stanzas prints two
  // verses here, numbered 2 and 3.
  for (int stanza = 1; stanza < score.stanza_count; ++stanza)
    verses.push_back(stanza_lines(score, static_cast<std::size_t>(stanza)));
  // The plain lines become one verse, numbered 1, with all of them in a single column.
  if (score.stanza_count == 0 && !lyric_lines.empty())
    verses.emplace_back(lyric_lines.begin(), lyric_lines.end());
  text += verse_markup(verses, score.stanza_count == 0 ? 1 : 2);
  return text;
}

// The two toc settings matter only where \table-of-contents is used, which is in the book.
constexpr std::string_view paper =
    "#(set-default-paper-size \"a4\")\n"
    "#(set-global-staff-size 19)\n"
    "\\paper {\n"
    "  print-page-number = ##t\n"
    "  tocTitleMarkup = \\markup \\huge \\fill-line { \\bold \"Contents\" }\n"
    "  tocItemMarkup = \\tocItemWithDotsMarkup\n"
    "}\n"
    "\\header { tagline = ##f }\n";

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
  // Must come before the first note, as it tells LilyPond how long the opening bar is; without it
  // the bar checks would fail.
  if (score.pickup_units > 0) text += "\\partial " + partial_of(score.pickup_units) + " ";
  const std::vector<Bar> bars = bars_of(score);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    for (const NotePiece& piece : bars[b].pieces) {
      const ScoreNote& note = score.notes[piece.note];
      text += note.pitch ? pitch_name(*note.pitch) : std::string("r");
      text += duration_name(piece.base_units, piece.dots);
      // The tie makes the pieces of a split note one sung note, so \lyricsto gives them one
      // syllable. A split rest is simply written as several rests.
      if (note.pitch && !piece.last) text += "~";
      text += ' ';
    }
    // Every bar but the last ends in a bar check, which makes LilyPond warn when the durations do
    // not add up; the last gets the final double bar.
    text += b + 1 == bars.size() ? "\\bar \"|.\"" : "|\n        ";
  }
  return text;
}

std::string lilypond_song(const Score& score, std::span<const std::string> lyric_lines) {
  std::string text(version);
  text += paper;
  text += "\\bookpart {\n" + song_body(score, lyric_lines) + "}\n";
  return text;
}

std::string lilypond_book(const std::string& title, std::span<const BookSong> songs) {
  std::string text(version);
  text += paper;
  text += "\\book {\n";
  // The contents list has a book part to itself, and since each book part starts on a new page,
  // the first song does not share its page.
  text += "  \\bookpart {\n    \\header { title = " + lilypond_string(title) + " }\n";
  text += "    \\markuplist \\table-of-contents\n  }\n";
  for (const BookSong& song : songs) {
    text += "  \\bookpart {\n";
    // The entry stands inside the song's own book part so that the contents list shows the page
    // where that song begins.
    text += "    \\tocItem \\markup " +
            lilypond_string(std::to_string(song.score.number) + ". " + song.score.menu_title) +
            "\n";
    text += song_body(song.score, song.lyric_lines);
    text += "  }\n";
  }
  text += "}\n";
  return text;
}

}  // namespace velloran::cli::notation
