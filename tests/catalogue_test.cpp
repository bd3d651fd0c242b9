// The song catalogue: its fixed screens, and the words and tunes that the songs' own files supply.
//
// The screens are checked by drawing each song into a grid of cells the way the song screen draws
// it; the tunes by reading each phrase into notes and rests and judging them bar by bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "catalogue_tables.h"
#include "music/music_string.h"

namespace velloran::app {
namespace {

using catalogue::Metre;

using namespace catalogue_tables;

// Searches by number because custom songs leave gaps in the table. A null result means the song
// has no frame there, and callers must check for it before reading the box.
const Box* box_of(int number) {
  for (const Box& box : boxes) {
    if (box.number == number) return &box;
  }
  return nullptr;
}

// Returns null for a framed song, which widest_lyrics uses to choose between the two kinds. The
// pointer leads into the static list of custom_screens, so it can be kept.
const CustomScreen* custom_screen_of(int number) {
  for (const CustomScreen& screen : custom_screens()) {
    if (screen.number == number) return &screen;
  }
  return nullptr;
}

// ---- Drawing a song into cells ------------------------------------------------------------------

struct Cell {
  // An int rather than a char, so that the border codes above 127 compare as positive numbers.
  int code = ' ';
  TextAttribute colour = 0;
};

// Where a text (title, reference or lyric line) came out on the screen.
struct Shown {
  std::string what;  // "title", "reference", "lyric line k"
  Place place;
};

// The result of drawing one song. Faults are gathered in `problems` instead of stopping the
// drawing, so one run can report several, and `shown` lists the texts in the order they were
// drawn.
struct Drawing {
  std::array<std::array<Cell, 80>, 25> cells{};
  std::vector<Shown> shown;
  std::vector<std::string> problems;
  TextAttribute last_colour = 0;

  // Turns screen coordinates, which start at 1, into array indexes. It checks no bounds;
  // Painter::put does that before it calls.
  Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
};

// A pen that moves right along a single row in a single colour and does not wrap at the edge. It
// holds a reference to the drawing, which therefore has to outlive it.
class Painter {
 public:
  Painter(Drawing& drawing, int row, int column, TextAttribute colour)
      : drawing_(drawing), row_(row), column_(column), colour_(colour) {}

  void put(int code) {
    if (row_ < 1 || row_ > 25 || column_ < 1 || column_ > 80) {
      drawing_.problems.push_back("a character falls outside the screen at row " +
                                  std::to_string(row_) + ", column " + std::to_string(column_));
    } else {
      drawing_.at(row_, column_) = {code, colour_};
    }
    // The pen advances even when the character fell outside the screen, so column() still tells
    // the full width and later characters keep their proper columns.
    ++column_;
  }
  void text(std::string_view text) {
    // Where char is signed, a code above 127 would turn negative without the cast.
    for (char c : text) put(static_cast<unsigned char>(c));
  }
  void spaces(int count) {
    // A negative count draws nothing, and draw relies on this when a row is already wider than its
    // box.
    for (int i = 0; i < count; ++i) put(' ');
  }
  // Has to be called after the padding and before the text, because it records where the pen
  // stands as the cell of the first character.
  void note_shown(std::string what) {
    drawing_.shown.push_back({std::move(what), {row_, column_, colour_}});
  }
  int column() const { return column_; }

 private:
  Drawing& drawing_;
  int row_;
  int column_;
  TextAttribute colour_;
};

// Lyric lines are numbered from 1. A number outside the song's lines is reported and drawn as an
// empty text, so the rest of the screen still gets drawn.
std::string_view lyric_line(std::span<const std::string_view> lyrics, int k, Drawing& drawing) {
  if (k < 1 || static_cast<std::size_t>(k) > lyrics.size()) {
    drawing.problems.push_back("lyric line " + std::to_string(k) + " does not exist");
    return {};
  }
  return lyrics[static_cast<std::size_t>(k - 1)];
}

// Draws a song the way the song screen does, with `lyrics` in place of the song's own lines.
Drawing draw(const SongRecord& song, std::span<const std::string_view> lyrics) {
  Drawing drawing;
  // Cells that nothing paints keep this blank in the clear colour, which is how the tests can tell
  // painted cells from untouched ones.
  for (auto& row : drawing.cells) row.fill({' ', song.clear_colour});
  if (song.layout == SongLayout::framed) {
    const int w = song.inner_width;
    int row = song.box_top;
    // Draws the top or bottom edge on the current row and then moves `row` on. After the top edge
    // of song 1 on row 4, `row` is 5, where the interior begins; its 12 rows bring the bottom edge
    // to row 17.
    auto border = [&](int left, int right) {
      Painter p(drawing, row++, song.box_left, song.box_colour);
      p.put(left);
      for (int i = 0; i < w; ++i) p.put(205);
      p.put(right);
    };
    border(201, 187);
    // A box row does not carry a lyric number, so the lyric rows take the lines in turn from the
    // first.
    int next_lyric = 1;
    for (const BoxRow& box_row : song.rows) {
      Painter p(drawing, row, song.box_left, song.box_colour);
      p.put(186);
      switch (box_row.kind) {
        case BoxRowKind::blank:
          break;
        case BoxRowKind::title:
          p.spaces(box_row.pad);
          p.note_shown("title");
          p.text(song.title);
          break;
        case BoxRowKind::reference:
          p.spaces(box_row.pad);
          p.note_shown("reference");
          p.text(song.reference);
          break;
        case BoxRowKind::lyric: {
          p.spaces(song.lyric_indent);
          const int k = next_lyric++;
          p.note_shown("lyric line " + std::to_string(k));
          p.text(lyric_line(lyrics, k, drawing));
          break;
        }
      }
      // Takes off the left border, leaving the interior cells filled so far. In song 1 the title
      // row has 23 spaces and 13 letters, which makes 36, so 59 - 36 = 23 spaces follow before the
      // right border.
      const int used = p.column() - song.box_left - 1;
      if (used > w) {
        drawing.problems.push_back("interior row on row " + std::to_string(row) + " holds " +
                                   std::to_string(used) + " cells, more than " + std::to_string(w));
      }
      // For a row that is too wide this adds no spaces, and the border lands to the right of its
      // proper column; the problem has been noted above.
      p.spaces(w - used);
      p.put(186);
      ++row;
    }
    border(200, 188);
    drawing.last_colour = song.box_colour;
    return drawing;
  }
  for (const ScreenStroke& stroke : song.strokes) {
    // A stroke brings its own row, column and colour, so it gets a fresh pen. Strokes are drawn in
    // order, and a later one overwrites an earlier one without a report here; stroke_problems
    // looks for overlaps.
    Painter p(drawing, stroke.row, stroke.column, stroke.colour);
    for (const StrokePiece& piece : stroke.content) {
      switch (piece.kind) {
        case StrokePiece::Kind::spaces:
          p.spaces(piece.count);
          break;
        case StrokePiece::Kind::character:
          p.put(piece.code);
          break;
        case StrokePiece::Kind::repeated:
          for (int i = 0; i < piece.count; ++i) p.put(piece.code);
          break;
        case StrokePiece::Kind::title:
          p.note_shown("title");
          p.text(song.title);
          break;
        case StrokePiece::Kind::reference:
          p.note_shown("reference");
          p.text(song.reference);
          break;
        case StrokePiece::Kind::lyric:
          // For a lyric piece `count` is the number of the line, not a number of cells.
          p.note_shown("lyric line " + std::to_string(piece.count));
          p.text(lyric_line(lyrics, piece.count, drawing));
          break;
        case StrokePiece::Kind::fill_to: {
          // The fill is measured from where the stroke starts, not from the screen's edge. A
          // stroke at column 10 with 6 cells drawn and a fill to 20 gets 14 more spaces and ends
          // at column 29.
          const int used = p.column() - stroke.column;
          if (used > piece.count) {
            drawing.problems.push_back("the stroke at row " + std::to_string(stroke.row) +
                                       ", column " + std::to_string(stroke.column) + " is " +
                                       std::to_string(used) + " cells before filling to " +
                                       std::to_string(piece.count));
          }
          p.spaces(piece.count - used);
          break;
        }
      }
    }
    // After the loop this is the colour of the last stroke, the one in force when the prompt
    // comes.
    drawing.last_colour = stroke.colour;
  }
  return drawing;
}

// How many cells a stroke covers.
int stroke_length(const SongRecord& song, const ScreenStroke& stroke,
                  std::span<const std::string_view> lyrics) {
  // Adds up the cells without drawing them, so its cases must keep step with those of draw; a new
  // kind of piece needs handling in both.
  int length = 0;
  for (const StrokePiece& piece : stroke.content) {
    switch (piece.kind) {
      case StrokePiece::Kind::spaces:
      case StrokePiece::Kind::repeated:
        length += piece.count;
        break;
      case StrokePiece::Kind::character:
        length += 1;
        break;
      case StrokePiece::Kind::title:
        length += static_cast<int>(song.title.size());
        break;
      case StrokePiece::Kind::reference:
        length += static_cast<int>(song.reference.size());
        break;
      case StrokePiece::Kind::lyric:
        // A line number that does not exist adds no cells here, as in draw; stroke_problems
        // reports it separately.
        if (piece.count >= 1 && static_cast<std::size_t>(piece.count) <= lyrics.size()) {
          length += static_cast<int>(lyrics[static_cast<std::size_t>(piece.count - 1)].size());
        }
        break;
      case StrokePiece::Kind::fill_to:
        // Filling widens a shorter stroke and leaves a longer one as it is: 6 cells filled to 20
        // make 20, while 23 cells stay 23.
        length = std::max(length, piece.count);
        break;
    }
  }
  return length;
}

// Stand-in words as long as each place allows, so that the screens can be judged before the
// songs' own words are written, and at their widest.
std::vector<std::string> widest_lyrics(const SongRecord& song) {
  std::vector<std::string> lines;
  if (const CustomScreen* screen = custom_screen_of(song.number)) {
    // Builds a string of `longest` letters x, one string per lyric line. A visible letter is used
    // so that the text can be told from blank cells.
    for (int longest : screen->longest) lines.emplace_back(static_cast<std::size_t>(longest), 'x');
  } else if (const Box* box = box_of(song.number)) {
    const auto count = std::count(box->rows.begin(), box->rows.end(), 'L');
    for (long i = 0; i < count; ++i) {
      // Leaves out the indent and one blank cell before the right border: 58 - 1 - 1 = 56 letters
      // for song 2.
      lines.emplace_back(static_cast<std::size_t>(box->inner_width - box->lyric_indent - 1), 'x');
    }
  }
  return lines;
}

// The views point into the strings of `lines`, so the caller has to keep that vector alive and
// unchanged while it uses them. The tests hold it in a named variable for this reason.
std::vector<std::string_view> views_of(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// Problems of the strokes of a custom song drawn with `lyrics`: strokes past the screen's edge,
// strokes on one row that overlap, lyric lines shown other than exactly once.
std::vector<std::string> stroke_problems(const SongRecord& song,
                                         std::span<const std::string_view> lyrics) {
  std::vector<std::string> problems;
  // For each screen row, the first and last columns of the strokes met so far, both ends included.
  std::map<int, std::vector<std::pair<int, int>>> spans_by_row;
  for (std::size_t i = 0; i < song.strokes.size(); ++i) {
    const ScreenStroke& stroke = song.strokes[i];
    const int length = stroke_length(song, stroke, lyrics);
    // The last column is included in the stroke: one that starts at column 20 with 48 cells ends
    // at 67.
    const int last = stroke.column + length - 1;
    const std::string name = "stroke " + std::to_string(i + 1) + " (row " +
                             std::to_string(stroke.row) + ", column " +
                             std::to_string(stroke.column) + ")";
    if (stroke.row < 1 || stroke.row > 25 || stroke.column < 1 || last > 80) {
      problems.push_back(name + " runs outside columns 1 to 80, to column " + std::to_string(last));
    }
    if (length == 0) problems.push_back(name + " shows nothing");
    for (const auto& [first, end] : spans_by_row[stroke.row]) {
      // Two spans share a cell when each starts no later than the other ends. Columns 10 to 19 and
      // 20 to 29 merely touch: 20 <= 19 is false, so they pass.
      if (stroke.column <= end && last >= first) {
        problems.push_back(name + " overlaps the stroke on columns " + std::to_string(first) +
                           " to " + std::to_string(end));
      }
    }
    // Added after the comparison, so a stroke is not compared with itself and an overlapping pair
    // is reported once, under the later stroke.
    spans_by_row[stroke.row].push_back({stroke.column, last});
  }
  // One element more than there are lines, so that line k is counted at index k; index 0 stays
  // unused.
  std::vector<int> times_shown(lyrics.size() + 1, 0);
  for (const ScreenStroke& stroke : song.strokes) {
    for (const StrokePiece& piece : stroke.content) {
      if (piece.kind != StrokePiece::Kind::lyric) continue;
      if (piece.count < 1 || static_cast<std::size_t>(piece.count) > lyrics.size()) {
        problems.push_back("a stroke shows lyric line " + std::to_string(piece.count) +
                           ", which the song does not have");
      } else {
        ++times_shown[static_cast<std::size_t>(piece.count)];
      }
    }
  }
  for (std::size_t k = 1; k < times_shown.size(); ++k) {
    // Catches a forgotten line (0 times) as well as one shown twice, neither of which the length
    // and overlap checks would notice.
    if (times_shown[k] != 1) {
      problems.push_back("lyric line " + std::to_string(k) + " is shown " +
                         std::to_string(times_shown[k]) + " times");
    }
  }
  return problems;
}

// Gives an empty string for an empty list, so it can be appended to a message whether or not there
// were problems.
std::string join(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += "\n  " + problem;
  return all;
}

// ---- Reading a phrase ---------------------------------------------------------------------------

// Durations in 64ths of a whole note, so that a dotted 32nd is whole.
constexpr int whole = 64;

// What is left of a phrase once the octave settings are worked into the pitches. The pitch is
// octave * 12 + semitone, so C of octave 2 is 24.
struct Event {
  bool rest;
  int pitch;     // semitones above C of octave 0; -1 for a rest
  int duration;  // 64ths of a whole note
};

// One command of a phrase with its number, sharp and dot, before octaves and durations are worked
// out.
struct Token {
  char command;  // 'A' to 'G', 'P', 'T' or 'O'
  bool sharp = false;
  // Also stays -1 when the number has more than three digits. Such a token has already been
  // reported, and events_of passes over it.
  int value = -1;  // the number after it, -1 when none
  bool dotted = false;
  // Counted from 0; the messages add 1 to it.
  std::size_t position = 0;
};

// Tokens are kept even when problems were found, so a faulty phrase can still be counted and
// judged as far as it was understood.
struct ReadPhrase {
  std::vector<Token> tokens;
  std::vector<std::string> problems;
};

// A length n means the nth part of a whole note. Every value divides 64, so durations come out as
// whole numbers, and 32 is the shortest that still does with a dot: 2 + 1 = 3.
constexpr int note_lengths[] = {1, 2, 4, 8, 16, 32};
constexpr int rest_lengths[] = {4, 8, 16, 32};
// Holds the tempos that occur in the table of melodies; a song with another tempo needs it added
// here too.
constexpr int tempos[] = {60, 70, 80, 100, 120};

template <std::size_t N>
bool one_of(int value, const int (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// Reads a phrase in the catalogue's restricted form, naming every element outside it.
ReadPhrase read_phrase(std::string_view text) {
  ReadPhrase read;
  auto problem = [&](std::size_t at, const std::string& what) {
    read.problems.push_back("at character " + std::to_string(at + 1) + ": " + what);
  };
  // An overlong phrase is reported once and then read to its end, so its other faults are named as
  // well.
  if (text.size() > 71) {
    read.problems.push_back(std::to_string(text.size()) + " characters, more than 71");
  }
  // The reading position, shared by the main loop and the `number` helper, which moves it past the
  // digits.
  std::size_t i = 0;
  // Reads the digits at the current position into token.value. With no digits, or more than three,
  // it reports and leaves the value at -1. A leading zero is reported too, but the number still
  // counts: the 04 in "C04" is read as 4.
  auto number = [&](Token& token) {
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) {
      problem(start, std::string("\"") + token.command + "\" without a number");
      return;
    }
    if (text[start] == '0') problem(start, "a number with a leading zero");
    // The limit also keeps std::stoi below from throwing on a number too large for an int.
    if (i - start > 3) {
      problem(start, "a number of " + std::to_string(i - start) + " digits");
      return;
    }
    token.value = std::stoi(std::string(text.substr(start, i - start)));
  };
  while (i < text.size()) {
    const char c = text[i];
    // The command letter is set first because `number` quotes it in its message.
    Token token{c};
    token.position = i;
    ++i;
    if (c >= 'A' && c <= 'G') {
      if (i < text.size() && text[i] == '+') {
        token.sharp = true;
        // The other letters take no sharp in this form. The sharp is recorded all the same and
        // reading goes on with the length, so "E+4" yields one problem and not several.
        if (c != 'A' && c != 'C' && c != 'F' && c != 'G') {
          problem(i, std::string("a sharp on ") + c);
        }
        ++i;
      }
      number(token);
      // A missing number has been reported already, and testing for -1 avoids a second message
      // about the same fault.
      if (token.value != -1 && !one_of(token.value, note_lengths)) {
        problem(token.position, "note length " + std::to_string(token.value));
      }
      if (i < text.size() && text[i] == '.') {
        token.dotted = true;
        ++i;
        // Extra dots are reported once and then skipped; left in place, the main loop would name
        // each of them again as a character that is not allowed.
        if (i < text.size() && text[i] == '.') problem(i, "a second dot");
        while (i < text.size() && text[i] == '.') ++i;
      }
    } else if (c == 'P') {
      number(token);
      if (token.value != -1 && !one_of(token.value, rest_lengths)) {
        problem(token.position, "rest length " + std::to_string(token.value));
      }
      // The dot is consumed after the report so that it is not reported a second time as an
      // unknown character.
      if (i < text.size() && text[i] == '.') {
        problem(i, "a dotted rest");
        while (i < text.size() && text[i] == '.') ++i;
      }
    } else if (c == 'T') {
      number(token);
      if (token.value != -1 && !one_of(token.value, tempos)) {
        problem(token.position, "tempo " + std::to_string(token.value));
      }
    } else if (c == 'O') {
      number(token);
      // Notes are meant to lie between C of octave 2 and G of octave 3, so no other octave is
      // needed.
      if (token.value != -1 && token.value != 2 && token.value != 3) {
        problem(token.position, "octave " + std::to_string(token.value));
      }
    } else {
      // One character is skipped and no token is made, so reading resumes at the next one. In
      // "O2>C4" the ">" is reported, and C4 is read as usual.
      problem(token.position, std::string("\"") + c + "\" is not allowed here");
      continue;
    }
    read.tokens.push_back(token);
  }
  return read;
}

// Octaves start at C while the letters start at A, hence A gives 9, B 11 and C 0. The letter has
// to be one of A to G, since it is used as an index unchecked.
constexpr int letter_semitone(char letter) {
  constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  return semitones[letter - 'A'];
}

// A quarter is 64 / 4 = 16, and its dot adds half of that, giving 24. A token without a number
// must not come here: its value of -1 would give a negative duration.
int duration_of(const Token& token) {
  const int base = whole / token.value;
  return token.dotted ? base + base / 2 : base;
}

// The events of one phrase, given the octave that earlier phrases left (-1: none set yet).
std::vector<Event> events_of(const ReadPhrase& read, int& octave,
                             std::vector<std::string>& problems) {
  std::vector<Event> events;
  for (const Token& token : read.tokens) {
    if (token.value == -1) continue;
    if (token.command == 'O') {
      // `octave` belongs to the caller, so a setting made in one phrase holds for the following
      // phrases until another replaces it.
      octave = token.value;
    } else if (token.command == 'P') {
      events.push_back({true, -1, duration_of(token)});
    } else if (token.command >= 'A' && token.command <= 'G') {
      if (octave == -1) {
        problems.push_back("a note at character " + std::to_string(token.position + 1) +
                           " before any octave is set");
      }
      const int semitone = letter_semitone(token.command) + (token.sharp ? 1 : 0);
      // A note without an octave is read as if in octave 0, so its pitch is not negative and later
      // checks can go on. After O2, "F+4" gives 2 * 12 + 5 + 1 = 30 with duration 16.
      events.push_back({false, std::max(octave, 0) * 12 + semitone, duration_of(token)});
    }
  }
  return events;
}

// `phrases` has an element for each phrase of the melody, even a faulty one, so an index here is
// the index in the song's own list.
struct ReadMelody {
  std::vector<std::vector<Event>> phrases;
  std::vector<std::string> problems;  // each names its phrase
};

std::string phrase_name(std::size_t index) {
  return "phrase " + std::to_string(index + 1);
}

// Reads every phrase of a melody and judges its elements: the catalogue's restricted form, the
// tempo only as the very first setting, the octave set before the first note.
ReadMelody read_melody(std::span<const std::string_view> melody) {
  ReadMelody result;
  // Declared outside the loop because the octave carries over from phrase to phrase, as it does
  // when the melody is played.
  int octave = -1;
  for (std::size_t p = 0; p < melody.size(); ++p) {
    const ReadPhrase read = read_phrase(melody[p]);
    std::vector<std::string> problems = read.problems;
    for (std::size_t t = 0; t < read.tokens.size(); ++t) {
      // Accepts a tempo solely as the first token of the first phrase: "O2T60C4" fails on t, and a
      // T that opens the second phrase fails on p.
      if (read.tokens[t].command == 'T' && (p != 0 || t != 0)) {
        problems.push_back("a tempo at character " + std::to_string(read.tokens[t].position + 1) +
                           " that is not the first setting of the melody");
      }
    }
    if (melody[p].empty()) problems.push_back("an empty phrase");
    result.phrases.push_back(events_of(read, octave, problems));
    // A phrase of nothing but rests is refused here. std::none_of is also true for an empty list,
    // so an empty phrase gets this message besides the one above.
    if (std::none_of(result.phrases.back().begin(), result.phrases.back().end(),
                     [](const Event& e) { return !e.rest; })) {
      problems.push_back("no note");
    }
    for (const std::string& problem : problems) {
      result.problems.push_back(phrase_name(p) + ": " + problem);
    }
  }
  return result;
}

// What the first phrase sets before its first note: tempo (0 if none), rests, then the octave.
std::string opening_problem(std::string_view first_phrase, int tempo, int rests) {
  // Spells both openings as short strings and compares them. Tempo 120 with one rest is expected
  // as "T120PO2N", and "T120O2P4C4" is found as "T120O2PN", which differs because the rest follows
  // the octave.
  const ReadPhrase read = read_phrase(first_phrase);
  // A tempo of 0 means that the melody sets none, so a T in the phrase then counts as a
  // difference.
  std::string expected = tempo ? "T" + std::to_string(tempo) : "";
  for (int i = 0; i < rests; ++i) expected += "P";
  expected += "O2N";
  std::string found;
  for (const Token& token : read.tokens) {
    if (token.command == 'T') {
      found += "T" + std::to_string(token.value);
    } else if (token.command == 'O') {
      found += "O" + std::to_string(token.value);
    } else {
      // Rests are counted without regard to their length. Reading stops at the first note, because
      // nothing after it belongs to the opening.
      found += token.command == 'P' ? 'P' : 'N';
      if (token.command != 'P') break;
    }
  }
  if (found == expected) return {};
  return "the melody opens " + found + ", not " + expected +
         " (T tempo, P rest, O octave, N the first note)";
}

// ---- The musical rules --------------------------------------------------------------------------

struct Key {
  std::string_view name;
  // A pitch class, counted in semitones above C from 0 to 11; the octave plays no part.
  int tonic;
  std::set<int> pitch_classes;  // scale, with the raised sixth and seventh in minor
};

// The sets hold pitch classes, so a flat is stored as the sharp that sounds the same: the 10 in F
// major is B flat, written A+. A minor key has nine members; A minor takes in 6 and 8, the raised
// F and G, beside its plain 5 and 7.
const std::vector<Key>& keys() {
  static const std::vector<Key> all = {
      {"C major", 0, {0, 2, 4, 5, 7, 9, 11}},        {"G major", 7, {7, 9, 11, 0, 2, 4, 6}},
      {"D major", 2, {2, 4, 6, 7, 9, 11, 1}},        {"A major", 9, {9, 11, 1, 2, 4, 6, 8}},
      {"F major", 5, {5, 7, 9, 10, 0, 2, 4}},        {"A minor", 9, {9, 11, 0, 2, 4, 5, 7, 6, 8}},
      {"E minor", 4, {4, 6, 7, 9, 11, 0, 2, 1, 3}},  {"B minor", 11, {11, 1, 2, 4, 6, 7, 9, 8, 10}},
      {"D minor", 2, {2, 4, 5, 7, 9, 10, 0, 11, 1}},
  };
  return all;
}

// The name has to match exactly, capital letter included. For an unknown name key_problems reports
// a single problem, and ending_problems leaves out its check of the tonic.
const Key* key_named(std::string_view name) {
  for (const Key& key : keys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// In 64ths, 4/4 lasts 64 while 3/4 and 6/8 both last 48, so checking the bars cannot tell those
// two apart.
int bar_length(Metre metre) {
  switch (metre) {
    case Metre::four_four:
      return whole;
    case Metre::three_four:
      return whole * 3 / 4;
    case Metre::six_eight:
      return whole * 6 / 8;
  }
  return whole;
}

std::vector<Event> notes_only(const std::vector<Event>& events) {
  std::vector<Event> notes;
  for (const Event& e : events) {
    if (!e.rest) notes.push_back(e);
  }
  return notes;
}

// Joins the notes of the phrases in order, which lets the last note of the whole melody be found
// even if the final phrase has none.
std::vector<Event> all_notes(const std::vector<std::vector<Event>>& phrases) {
  std::vector<Event> notes;
  for (const auto& phrase : phrases) {
    for (const Event& e : notes_only(phrase)) notes.push_back(e);
  }
  return notes;
}

// The note length a phrase uses most (the shorter one on a tie).
int typical_length(const std::vector<Event>& phrase) {
  std::map<int, int> count;
  for (const Event& e : notes_only(phrase)) ++count[e.duration];
  int best = 0;
  int best_count = 0;
  for (const auto& [duration, n] : count) {
    // The map runs from the shortest duration up, and the strict comparison keeps the first of
    // equals: two eighths and two quarters give the eighth. Rests are not counted, and a phrase
    // without notes gives 0.
    if (n > best_count) {
      best = duration;
      best_count = n;
    }
  }
  return best;
}

// Writes a pitch as it would be set in a phrase: 30 is O2F+, since 30 / 12 = 2 and 30 % 12 = 6.
// The pitch must not be negative, so rests cannot be named this way.
std::string pitch_name(int pitch) {
  static const char* const names[] = {"C",  "C+", "D",  "D+", "E",  "F",
                                      "F+", "G",  "G+", "A",  "A+", "B"};
  return std::string("O") + std::to_string(pitch / 12) + names[pitch % 12];
}

// Notes outside the key: at most one in twelve, each a passing note between steps.
std::vector<std::string> key_problems(const std::vector<std::vector<Event>>& phrases,
                                      std::string_view key_name) {
  const Key* key = key_named(key_name);
  // Without a scale there is nothing to compare with, so the unknown key is the one problem
  // returned.
  if (!key) return {"the key \"" + std::string(key_name) + "\" is not one the sharps allow"};
  std::vector<std::string> problems;
  int outside = 0;
  int notes = 0;
  int previous = -1;  // pitch of the note before, across phrases
  bool previous_outside = false;
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    const std::vector<Event> phrase_notes = notes_only(phrases[p]);
    for (std::size_t i = 0; i < phrase_notes.size(); ++i) {
      const int pitch = phrase_notes[i].pitch;
      const bool is_outside = !key->pitch_classes.contains(pitch % 12);
      // The 99 stands for "no note before" and is no step, so a melody that opens outside its key
      // is reported. A repeated note has interval 0 and does not count as a step either.
      const int interval = previous == -1 ? 99 : std::abs(pitch - previous);
      const bool by_step = interval == 1 || interval == 2;
      if (is_outside) {
        ++outside;
        if (!by_step) {
          problems.push_back(phrase_name(p) + ": " + pitch_name(pitch) + " (note " +
                             std::to_string(i + 1) + ") is outside " + std::string(key_name) +
                             " and not reached by a step");
        }
      }
      // Whether a passing note is left properly shows only at the next note, which is why the flag
      // is carried along, across the ends of phrases too.
      if (previous_outside && !by_step) {
        problems.push_back(phrase_name(p) + ": the note outside " + std::string(key_name) +
                           " before note " + std::to_string(i + 1) + " is not left by a step");
      }
      previous = pitch;
      previous_outside = is_outside;
      ++notes;
    }
  }
  // No later note exists to leave this one by a step, so the loop cannot report it.
  if (previous_outside) problems.push_back("the melody ends on a note outside its key");
  // Multiplying avoids fractions: one outside note among 12 passes (12 > 12 is false), while one
  // among 11 fails (12 > 11).
  if (outside * 12 > notes) {
    problems.push_back(std::to_string(outside) + " of " + std::to_string(notes) +
                       " notes lie outside " + std::string(key_name) + ", more than one in twelve");
  }
  return problems;
}

// A duration in words: "a dotted quarter", or in 64ths of a whole note when it has no name.
std::string length_name(int duration) {
  static const std::map<int, std::string> names = {
      {96, "a dotted whole"},   {64, "a whole"},   {48, "a dotted half"},   {32, "a half"},
      {24, "a dotted quarter"}, {16, "a quarter"}, {12, "a dotted eighth"}, {8, "an eighth"},
      {6, "a dotted 16th"},     {4, "a 16th"},     {3, "a dotted 32nd"},    {2, "a 32nd"}};
  const auto found = names.find(duration);
  // Remainders of a bar can have no single name, in which case 40 reads as "40/64 of a whole".
  return found == names.end() ? std::to_string(duration) + "/64 of a whole" : found->second;
}

// Judges each phrase on its own, so a phrase that falls short cannot be made up by the next one.
// Six quarters and a half last 128, two full bars of 4/4; in 3/4 the same phrase leaves 128 - 2 *
// 48 = 32, a half note too many.
std::vector<std::string> bar_problems(const std::vector<std::vector<Event>>& phrases, Metre metre) {
  std::vector<std::string> problems;
  const int bar = bar_length(metre);
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    int total = 0;
    for (const Event& e : phrases[p]) total += e.duration;
    if (total % bar != 0) {
      problems.push_back(phrase_name(p) + ": lasts " + std::to_string(total / bar) +
                         " whole bars and " + length_name(total % bar) +
                         " more (notes and rests together must fill whole bars)");
    }
  }
  return problems;
}

// The range is given as pitches, 24 to 43. Octave 3 may be written in a phrase, but its notes
// above G are refused by contour_problems.
constexpr int lowest_pitch = 2 * 12 + 0;   // O2 C
constexpr int highest_pitch = 3 * 12 + 7;  // O3 G

// Range, steps and leaps.
std::vector<std::string> contour_problems(const std::vector<std::vector<Event>>& phrases) {
  std::vector<std::string> problems;
  // Not reset between phrases, so the interval from the end of one phrase to the start of the next
  // is judged as well.
  int previous = -1;
  int intervals = 0;
  int steps = 0;
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    const std::vector<Event> phrase_notes = notes_only(phrases[p]);
    for (std::size_t i = 0; i < phrase_notes.size(); ++i) {
      const int pitch = phrase_notes[i].pitch;
      if (pitch < lowest_pitch || pitch > highest_pitch) {
        problems.push_back(phrase_name(p) + ": note " + std::to_string(i + 1) + ", " +
                           pitch_name(pitch) + ", lies outside O2C to O3G");
      }
      if (previous != -1) {
        const int leap = std::abs(pitch - previous);
        ++intervals;
        // A repeated note counts as a step here, unlike in key_problems, where it does not resolve
        // a passing note.
        if (leap <= 2) ++steps;
        // A full octave, 12 semitones, is still allowed.
        if (leap > 12) {
          problems.push_back(phrase_name(p) + ": a leap of " + std::to_string(leap) +
                             " semitones to note " + std::to_string(i + 1));
        }
      }
      previous = pitch;
    }
  }
  // Sixty percent in whole numbers: 3 steps of 5 intervals pass (30 < 30 is false), 5 of 9 fail
  // (50 < 54). A single note has no intervals and passes.
  if (steps * 10 < intervals * 6) {
    problems.push_back("only " + std::to_string(steps) + " of " + std::to_string(intervals) +
                       " intervals are steps or repeated notes, fewer than 60%");
  }
  return problems;
}

// Each phrase ends on a longer note; the melody on the tonic, at least a half note long.
std::vector<std::string> ending_problems(const std::vector<std::vector<Event>>& phrases,
                                         std::string_view key_name) {
  std::vector<std::string> problems;
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    const std::vector<Event> phrase_notes = notes_only(phrases[p]);
    // Reading the last note of an empty list would be undefined; read_melody reports a phrase
    // without notes.
    if (phrase_notes.empty()) continue;
    // Starts above the longest possible duration, a dotted whole of 96, so the first note replaces
    // it.
    int shortest = whole * 2;
    for (const Event& e : phrase_notes) shortest = std::min(shortest, e.duration);
    const int typical = typical_length(phrases[p]);
    const int last = phrase_notes.back().duration;
    // Both conditions are needed. A phrase of quarters alone ends on its typical length but also
    // on its shortest, and so it fails; a short last note is refused even when a still shorter one
    // occurs earlier.
    if (last < typical || last <= shortest) {
      problems.push_back(phrase_name(p) + ": ends on " + length_name(last) +
                         " note; it must be at least as long as the phrase's most common note (" +
                         length_name(typical) + ") and longer than its shortest (" +
                         length_name(shortest) + ")");
    }
  }
  const std::vector<Event> notes = all_notes(phrases);
  if (notes.empty()) return problems;
  const Key* key = key_named(key_name);
  // Compares without the octave, so the melody may end on the tonic in either octave.
  if (key && notes.back().pitch % 12 != key->tonic) {
    problems.push_back("the melody ends on " + pitch_name(notes.back().pitch) +
                       ", not on the tonic of " + std::string(key_name));
  }
  if (notes.back().duration < whole / 2) {
    problems.push_back("the last note is " + length_name(notes.back().duration) +
                       " note, shorter than a half note");
  }
  return problems;
}

// Rests only where a line of the tune ends: at the end of a phrase, after a long note, after
// another rest, or before the first note of the melody.
std::vector<std::string> rest_problems(const std::vector<std::vector<Event>>& phrases) {
  std::vector<std::string> problems;
  // Points at the event just before, note or rest, across phrase ends. It leads into `phrases`,
  // which does not change during the loop.
  const Event* previous = nullptr;
  int previous_typical = 0;
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    const std::vector<Event>& phrase = phrases[p];
    const int typical = typical_length(phrase);
    // Rests after this index close the phrase and are allowed. In a phrase without notes it stays
    // 0, so no rest there is judged.
    std::size_t last_note = 0;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
      if (!phrase[i].rest) last_note = i;
    }
    for (std::size_t i = 0; i < phrase.size(); ++i) {
      const Event& e = phrase[i];
      if (e.rest && i < last_note && previous && !previous->rest) {
        // A rest that opens a phrase follows a note of the phrase before, so that note is measured
        // by the typical length of its own phrase.
        const int before_typical = i == 0 ? previous_typical : typical;
        // "O2E4P4D4C2" shows the rule: the rest follows a quarter of 16, which is neither above
        // the typical 16 nor as long as a half, 32, so it is reported.
        const bool long_note =
            previous->duration > before_typical || previous->duration >= whole / 2;
        if (!long_note) {
          problems.push_back(phrase_name(p) + ": a rest (element " + std::to_string(i + 1) +
                             ") after " + length_name(previous->duration) +
                             " note, which ends no line of the tune");
        }
      }
      previous = &e;
    }
    previous_typical = typical;
  }
  return problems;
}

struct Counts {
  int notes = 0;
  int rests = 0;
};

Counts count_events(const std::vector<std::vector<Event>>& phrases) {
  Counts counts;
  for (const auto& phrase : phrases) {
    // The condition selects one of the two counters, and the increment then applies to the one
    // chosen; the brackets are needed for that.
    for (const Event& e : phrase) (e.rest ? counts.rests : counts.notes)++;
  }
  return counts;
}

// ---- The catalogue as a whole -------------------------------------------------------------------

TEST(SongCatalogue, HoldsTheSongsInMenuOrder) {
  const auto songs = song_catalogue();
  // Stops on a difference, because the loop indexes `entries` with positions of the catalogue's
  // list.
  ASSERT_EQ(songs.size(), std::size(entries));
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const SongRecord& song = songs[i];
    const Entry& entry = entries[i];
    SCOPED_TRACE("song " + std::to_string(entry.number));
    EXPECT_EQ(song.number, entry.number);
    // Comparing addresses shows that a lookup by number leads to the very element of the list and
    // not to a copy with equal contents.
    EXPECT_EQ(&song_record(entry.number), &song);
    EXPECT_EQ(song.menu_title, entry.menu_title);
    EXPECT_EQ(song.title, entry.title);
    EXPECT_EQ(song.reference, entry.reference);
    EXPECT_EQ(song.layout, entry.layout);
    EXPECT_EQ(song.clear_colour, entry.clear_colour);
    EXPECT_EQ(song.prompt_row, entry.prompt_row);
    // Again addresses, not words: the record has to refer to the same stored lines and phrases as
    // the song list entry at this position.
    EXPECT_EQ(song.lyrics.data(), catalogue::song_list[i]->lyrics.data());
    EXPECT_EQ(song.melody.data(), catalogue::song_list[i]->melody.data());
    EXPECT_FALSE(song.melody.empty());
    // Checked in one direction only. The index also holds texts that are no song's reference, such
    // as "Various".
    if (!song.reference.empty()) {
      EXPECT_NE(std::find(std::begin(scripture_index), std::end(scripture_index), song.reference),
                std::end(scripture_index))
          << "the reference \"" << song.reference << "\" is missing from the scripture index";
    }
    // A record must fill in the parts of its own layout and leave those of the other empty.
    if (song.layout == SongLayout::framed) {
      EXPECT_TRUE(song.strokes.empty());
    } else {
      EXPECT_TRUE(song.rows.empty());
      EXPECT_EQ(song.inner_width, 0);
    }
  }
  // The numbers just below and just above the valid range, 1 to song_count, must both be refused.
  EXPECT_THROW(song_record(0), std::out_of_range);
  EXPECT_THROW(song_record(song_count + 1), std::out_of_range);
}

TEST(SongCatalogue, TitlesFollowTheMenuTitlesInCapitals) {
  // The songs whose titles depart from their menu titles by more than case, or are in mixed case.
  const std::set<int> departures = {5, 16, 17, 19};
  for (const SongRecord& song : song_catalogue()) {
    std::string upper(song.menu_title);
    // std::toupper is undefined for negative values other than EOF, which a signed char could
    // produce, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Works both ways: a title that departs without being listed fails, and so does a listed one
    // that has come to match its menu title.
    EXPECT_EQ(song.title == upper, !departures.contains(song.number)) << "song " << song.number;
  }
}

TEST(SongCatalogue, FramedBoxesStandWhereTheyBelong) {
  // Collects the extremes over all boxes: song 11 reaches lowest, 6 + 12 + 1 = 19, and song 1
  // furthest right, 12 + 59 + 1 = 72.
  int lowest_bottom = 0;
  int rightmost = 0;
  std::size_t framed = 0;
  for (const SongRecord& song : song_catalogue()) {
    if (song.layout != SongLayout::framed) continue;
    ++framed;
    SCOPED_TRACE("song " + std::to_string(song.number));
    const Box* box = box_of(song.number);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(song.box_top, box->top);
    EXPECT_EQ(song.box_left, box->left);
    EXPECT_EQ(song.inner_width, box->inner_width);
    EXPECT_EQ(song.box_colour, box->colour);
    EXPECT_EQ(song.lyric_indent, box->lyric_indent);
    // Spells the kinds of the interior rows with the letters of Box::rows, so one comparison
    // covers their number and their order.
    std::string pattern;
    int title_rows = 0;
    int reference_rows = 0;
    for (const BoxRow& row : song.rows) {
      switch (row.kind) {
        case BoxRowKind::blank:
          pattern += 'B';
          break;
        case BoxRowKind::title:
          pattern += 'T';
          ++title_rows;
          EXPECT_EQ(row.pad, box->title_pad);
          EXPECT_LE(row.pad + static_cast<int>(song.title.size()), song.inner_width);
          break;
        case BoxRowKind::reference:
          pattern += 'R';
          ++reference_rows;
          EXPECT_EQ(row.pad, box->reference_pad);
          EXPECT_LE(row.pad + static_cast<int>(song.reference.size()), song.inner_width);
          break;
        case BoxRowKind::lyric:
          pattern += 'L';
          break;
      }
    }
    EXPECT_EQ(pattern, box->rows);
    EXPECT_EQ(title_rows, 1);
    EXPECT_EQ(reference_rows, song.reference.empty() ? 0 : 1);
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'L'),
              entries[song.number - 1].lyric_lines);
    const int bottom = song.box_top + static_cast<int>(song.rows.size()) + 1;
    EXPECT_EQ(bottom, box->bottom);
    EXPECT_LT(bottom, song.prompt_row);
    lowest_bottom = std::max(lowest_bottom, bottom);
    rightmost = std::max(rightmost, song.box_left + song.inner_width + 1);
  }
  // Each framed song has found its box above, so equal counts also rule out a table row that
  // belongs to no framed song.
  EXPECT_EQ(framed, std::size(boxes));
  EXPECT_EQ(lowest_bottom, 19);
  EXPECT_EQ(rightmost, 72);
}

// Every framed song drawn with lines as long as its box allows: each row is exactly as wide as
// the box, borders and interior in the box's colour, the rest of the screen as cleared.
TEST(SongCatalogue, FramedBoxesHoldTheirWidestLines) {
  for (const SongRecord& song : song_catalogue()) {
    if (song.layout != SongLayout::framed) continue;
    SCOPED_TRACE("song " + std::to_string(song.number));
    const auto lines = widest_lyrics(song);
    const auto views = views_of(lines);
    const Drawing drawing = draw(song, views);
    EXPECT_TRUE(drawing.problems.empty()) << join(drawing.problems);
    const int top = song.box_top;
    const int bottom = song.box_top + static_cast<int>(song.rows.size()) + 1;
    const int left = song.box_left;
    const int right = song.box_left + song.inner_width + 1;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = drawing.cells[row - 1][column - 1];
        const bool inside = row >= top && row <= bottom && column >= left && column <= right;
        // A fatal check ends the test at the first wrong cell; a box shifted by one column would
        // otherwise fill the report with messages from a grid of 2000 cells.
        ASSERT_EQ(cell.colour, inside ? song.box_colour : song.clear_colour)
            << "row " << row << ", column " << column;
        int code = ' ';
        if (inside) {
          const bool edge_row = row == top || row == bottom;
          const bool edge_column = column == left || column == right;
          if (edge_row && edge_column) {
            code = row == top ? (column == left ? 201 : 187) : (column == left ? 200 : 188);
          } else if (edge_row) {
            code = 205;
          } else if (edge_column) {
            code = 186;
          } else {
            // The colour has been checked already, and the characters inside depend on the texts,
            // so only borders and the surroundings are compared by code.
            continue;  // interior text
          }
        }
        ASSERT_EQ(cell.code, code) << "row " << row << ", column " << column;
      }
    }
    // The longest line ends one cell before the right border.
    for (const Shown& shown : drawing.shown) {
      if (shown.what.starts_with("lyric")) {
        EXPECT_EQ(shown.place.column + static_cast<int>(lines[0].size()), right - 1) << shown.what;
        EXPECT_EQ(drawing.cells[shown.place.row - 1][right - 2].code, ' ');
      }
    }
  }
}

// Every custom song drawn with lines as long as their places allow.
TEST(SongCatalogue, CustomScreensShowEachTextInItsPlace) {
  std::size_t custom = 0;
  for (const SongRecord& song : song_catalogue()) {
    if (song.layout != SongLayout::custom) continue;
    ++custom;
    SCOPED_TRACE("song " + std::to_string(song.number));
    const CustomScreen* screen = custom_screen_of(song.number);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(song.strokes.size(), screen->strokes);
    // Needed before the places are walked through, and it ties the two tables together: the list
    // of places must agree with the number of lines in `entries`.
    ASSERT_EQ(screen->lyrics.size(),
              static_cast<std::size_t>(entries[song.number - 1].lyric_lines));
    const auto lines = widest_lyrics(song);
    const auto views = views_of(lines);
    // Run besides the drawing because an overlap leaves no trace in the cells, where the later
    // stroke simply covers the earlier one.
    const auto problems = stroke_problems(song, views);
    EXPECT_TRUE(problems.empty()) << join(problems);
    const Drawing drawing = draw(song, views);
    EXPECT_TRUE(drawing.problems.empty()) << join(drawing.problems);
    EXPECT_EQ(drawing.last_colour, screen->last_colour);

    // Grouped by name, so a text shown twice appears as one entry with two places.
    std::map<std::string, std::vector<Place>> shown;
    for (const Shown& s : drawing.shown) shown[s.what].push_back(s.place);
    // A fatal check inside a lambda leaves just the lambda, so a missing title does not keep the
    // other texts from being checked.
    auto expect_at = [&](const std::string& what, std::optional<Place> place) {
      const auto found = shown.find(what);
      if (!place) {
        EXPECT_EQ(found, shown.end()) << what << " is shown";
        return;
      }
      ASSERT_NE(found, shown.end()) << what << " is not shown";
      ASSERT_EQ(found->second.size(), 1u) << what << " is shown more than once";
      const Place& at = found->second[0];
      EXPECT_EQ(at.row, place->row) << what;
      EXPECT_EQ(at.column, place->column) << what;
      EXPECT_EQ(at.colour, place->colour) << what;
    };
    expect_at("title", screen->title);
    expect_at("reference", screen->reference);
    for (std::size_t k = 0; k < screen->lyrics.size(); ++k) {
      expect_at("lyric line " + std::to_string(k + 1), screen->lyrics[k]);
    }
    // Finds texts beyond the expected ones: song 19 must show 16 lyric lines and a title, 17 in
    // all.
    EXPECT_EQ(shown.size(),
              screen->lyrics.size() + (screen->title ? 1 : 0) + (screen->reference ? 1 : 0));
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // Compares the entire screen, so a gap between strokes shows up as a cell that kept the
        // clear colour's background.
        ASSERT_EQ(background_of(drawing.cells[row - 1][column - 1].colour),
                  custom_background(song.number, row, column))
            << "row " << row << ", column " << column;
      }
    }
  }
  EXPECT_EQ(custom, custom_screens().size());
}

TEST(SongCatalogue, SongFiveDrawsAnUnpaintedBox) {
  const SongRecord& song = song_record(5);
  const auto lines = widest_lyrics(song);
  const auto views = views_of(lines);
  const Drawing drawing = draw(song, views);
  const TextAttribute border = colour_of(4, 0);
  // The border runs along columns 15 and 68 and rows 3 and 16. The array counts from 0, so those
  // rows are cells[2] and cells[15].
  for (int column = 15; column <= 68; ++column) {
    const int top = column == 15 ? 201 : column == 68 ? 187 : 205;
    const int bottom = column == 15 ? 200 : column == 68 ? 188 : 205;
    EXPECT_EQ(drawing.cells[2][column - 1].code, top) << "column " << column;
    EXPECT_EQ(drawing.cells[15][column - 1].code, bottom) << "column " << column;
    EXPECT_EQ(drawing.cells[2][column - 1].colour, border);
    EXPECT_EQ(drawing.cells[15][column - 1].colour, border);
  }
  for (int row = 4; row <= 15; ++row) {
    for (int column : {15, 68}) {
      EXPECT_EQ(drawing.cells[row - 1][column - 1].code, 186) << "row " << row;
      EXPECT_EQ(drawing.cells[row - 1][column - 1].colour, border) << "row " << row;
    }
  }
  // The interior is not painted: the blank rows keep the clear colour.
  for (int row : {6, 11}) {
    for (int column = 16; column <= 67; ++column) {
      EXPECT_EQ(drawing.cells[row - 1][column - 1].colour, colour_of(7, 0));
    }
  }
}

// ---- Each song's words and tune -----------------------------------------------------------------

class SongContentTest : public ::testing::TestWithParam<int> {
 protected:
  const SongRecord& song() const { return song_record(GetParam()); }
  const SongRecord& content() const { return song_record(GetParam()); }
  // The parameter is the song's number, and the table is in number order from 1.
  const Melody& table_row() const { return melodies[GetParam() - 1]; }
};

TEST_P(SongContentTest, LyricLinesFitTheirPlaces) {
  const SongRecord& s = song();
  // Fatal, because the loop below uses k as an index into screen->longest.
  ASSERT_EQ(s.lyrics.size(), static_cast<std::size_t>(entries[s.number - 1].lyric_lines))
      << "song " << s.number << " has the wrong number of lyric lines";
  std::size_t longest = 0;
  for (std::size_t k = 0; k < s.lyrics.size(); ++k) {
    const std::string_view line = s.lyrics[k];
    const std::string name =
        "song " + std::to_string(s.number) + ", lyric line " + std::to_string(k + 1);
    EXPECT_FALSE(line.empty()) << name << " is empty";
    EXPECT_FALSE(!line.empty() && line.back() == ' ') << name << " ends in a space";
    EXPECT_FALSE(!line.empty() && line.front() == ' ') << name << " begins with a space";
    // The lower bound also rejects bytes above 127 where char is signed, since they are negative
    // there.
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c < 127; }))
        << name << " holds a character other than plain printable ASCII";
    const std::size_t last_letter = line.find_last_not_of(' ');
    longest = std::max(longest, last_letter == std::string_view::npos ? 0 : last_letter + 1);
    if (const CustomScreen* screen = custom_screen_of(s.number)) {
      // For a custom song the width is an upper limit; its lines may all be shorter.
      EXPECT_LE(line.size(), static_cast<std::size_t>(screen->longest[k]))
          << name << " is longer than its place allows";
    }
  }
  if (s.layout == SongLayout::framed) {
    // An exact match, so a box that is too roomy fails like one that is too tight. In song 1 the
    // longest line must have 59 - 1 - 1 = 57 characters.
    EXPECT_EQ(static_cast<int>(longest), s.inner_width - s.lyric_indent - 1)
        << "song " << s.number << ": the longest lyric line must fill the box to one space";
    const Drawing drawing = draw(s, s.lyrics);
    EXPECT_TRUE(drawing.problems.empty()) << "song " << s.number << join(drawing.problems);
  } else {
    const auto problems = stroke_problems(s, s.lyrics);
    EXPECT_TRUE(problems.empty()) << "song " << s.number << join(problems);
    const Drawing drawing = draw(s, s.lyrics);
    EXPECT_TRUE(drawing.problems.empty()) << "song " << s.number << join(drawing.problems);
  }
}

TEST_P(SongContentTest, MelodyUsesOnlyTheCataloguesElements) {
  const SongRecord& s = song();
  const Melody& row = table_row();
  // Not fatal, so with a wrong number of phrases the test still reports the faults within them and
  // the count of notes.
  EXPECT_EQ(s.melody.size(), row.phrases) << "song " << s.number << ": number of phrases";
  const ReadMelody read = read_melody(s.melody);
  EXPECT_TRUE(read.problems.empty()) << "song " << s.number << ":" << join(read.problems);
  // Guards the access to the first phrase just below.
  ASSERT_FALSE(s.melody.empty());
  const std::string opening = opening_problem(s.melody[0], row.tempo, row.opening_rests);
  EXPECT_TRUE(opening.empty()) << "song " << s.number << ", phrase 1: " << opening;
  const Counts counts = count_events(read.phrases);
  EXPECT_EQ(counts.notes, row.notes) << "song " << s.number << ": number of notes";
  EXPECT_EQ(counts.rests, row.rests) << "song " << s.number << ": number of rests";
}

TEST_P(SongContentTest, MelodyIsASingableTuneInItsKeyAndMetre) {
  const SongRecord& s = song();
  const ReadMelody read = read_melody(s.melody);
  std::vector<std::string> problems;
  // Runs all five judges before anything is reported, so a failing tune shows its faults together.
  for (const auto& found :
       {key_problems(read.phrases, content().key), bar_problems(read.phrases, content().metre),
        contour_problems(read.phrases), ending_problems(read.phrases, content().key),
        rest_problems(read.phrases)}) {
    problems.insert(problems.end(), found.begin(), found.end());
  }
  EXPECT_TRUE(problems.empty()) << "song " << s.number << " (" << content().key
                                << "):" << join(problems);
}

// The music interpreter itself lists what each phrase queues: it must accept every phrase and
// queue the notes and rests read above, each with the pitch and length read above.
TEST_P(SongContentTest, MelodyPlaysAsRead) {
  const SongRecord& s = song();
  const ReadMelody read = read_melody(s.melody);
  // One state serves the whole melody, in the way that read_melody carries its octave from phrase
  // to phrase.
  music::MusicState state;  // the settings at program start: songs 10 and 21 play at tempo 120
  Counts played;
  for (std::size_t p = 0; p < s.melody.size(); ++p) {
    const std::string name = "song " + std::to_string(s.number) + ", " + phrase_name(p);
    const music::Interpretation listed = music::interpret_music(s.melody[p], state);
    if (listed.error) {
      ADD_FAILURE() << name << ": the music interpreter refuses it at column "
                    << listed.error->column << ": " << listed.error->cause;
      // Nothing from a refused phrase is added to `played`, so the totals at the end can fail as a
      // consequence.
      continue;
    }
    for (const music::NoteEntry& entry : listed.notes) {
      (entry.tone_divisor == music::rest_divisor ? played.rests : played.notes)++;
    }
    // The lists are compared element by element below, which makes sense only when they are
    // equally long.
    if (p >= read.phrases.size() || listed.notes.size() != read.phrases[p].size()) {
      ADD_FAILURE() << name << ": the interpreter queues " << listed.notes.size()
                    << " entries, the checker reads "
                    << (p < read.phrases.size() ? read.phrases[p].size() : 0);
      continue;
    }
    for (std::size_t i = 0; i < listed.notes.size(); ++i) {
      const Event& e = read.phrases[p][i];
      const music::NoteEntry& entry = listed.notes[i];
      // Plain durations are powers of two and have a single bit set, while a dot adds a second: 16
      // & 15 is 0, but 24 & 23 is 16.
      const bool dotted = (e.duration & (e.duration - 1)) != 0;
      // Two thirds of a dotted duration is the plain one, 24 * 2 / 3 = 16, and 64 / 16 = 4 turns
      // it back into the written length by which the whole note is divided.
      const std::uint32_t base =
          state.whole_note_ticks / (whole / (dotted ? e.duration * 2 / 3 : e.duration));
      // Half is added after the division, so both roundings count: a base of 27 ticks becomes 27 +
      // 13 = 40.
      const std::uint32_t ticks = dotted ? base + base / 2 : base;
      // The table has one divisor per semitone of octave 0, and each octave higher halves it by a
      // shift. Pitch 30 takes element 6 shifted right by 2.
      const std::uint16_t divisor =
          e.rest ? music::rest_divisor
                 : static_cast<std::uint16_t>(music::note_divisor_table[e.pitch % 12] >>
                                              (e.pitch / 12));
      EXPECT_EQ(entry.tone_divisor, divisor) << name << ", element " << i + 1;
      // Compares the sum alone; how a length is split between sound and silence is left open.
      EXPECT_EQ(entry.sounding_ticks + entry.silent_ticks, ticks) << name << ", element " << i + 1;
    }
  }
  EXPECT_EQ(played.notes, table_row().notes) << "song " << s.number << ": notes queued";
  EXPECT_EQ(played.rests, table_row().rests) << "song " << s.number << ": rests queued";
}

// The end of Range is exclusive, hence the + 1 to take in the last song.
INSTANTIATE_TEST_SUITE_P(EverySong, SongContentTest, ::testing::Range(1, song_count + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::ostringstream name;
                           // The zero keeps the names in song order when sorted, and they use
                           // letters and digits only, as GoogleTest asks of parameter names.
                           name << "Song" << (info.param < 10 ? "0" : "") << info.param;
                           return name.str();
                         });

TEST(SongCatalogue, NoTwoSongsShareAPhrase) {
  // Maps the notes and rests of a phrase to the song and phrase where they first appeared.
  std::map<std::vector<std::pair<int, int>>, std::pair<int, std::size_t>> seen;
  for (const SongRecord& song : song_catalogue()) {
    const ReadMelody read = read_melody(song.melody);
    for (std::size_t p = 0; p < read.phrases.size(); ++p) {
      std::vector<std::pair<int, int>> key;
      // Phrases are compared by pitch and duration, not by their text, so a different way of
      // writing the octave does not hide a repeat, and a tempo setting makes no difference.
      for (const Event& e : read.phrases[p]) key.push_back({e.pitch, e.duration});
      // An insert leaves an existing entry alone, so later matches are all reported against the
      // first appearance.
      const auto [it, fresh] = seen.insert({key, {song.number, p}});
      // A song may repeat its own phrases; a match counts when the other song has a different
      // number.
      if (!fresh && it->second.first != song.number) {
        ADD_FAILURE() << "song " << song.number << ", " << phrase_name(p) << " is song "
                      << it->second.first << ", " << phrase_name(it->second.second);
      }
    }
  }
}

// ---- The checkers themselves, on phrases with known faults --------------------------------------

TEST(MelodyCheckers, ReadThePermittedElementsAndNameTheRest) {
  struct Case {
    std::string_view phrase;
    bool valid;
  };
  const Case cases[] = {
      {"T120O2C4D4E8.F16G2", true},
      {"O3A+4C+4F+8G+8P4P8P16P32", true},
      {"C4", true},        // the octave may come from an earlier phrase
      {"O2C3", false},     // length 3
      {"O2C64", false},    // length 64
      {"O2C", false},      // no length
      {"O2C4..", false},   // two dots
      {"O2E+4", false},    // sharp on E
      {"O2D+4", false},    // sharp on D
      {"O2C#4", false},    // "#"
      {"O2B-4", false},    // flat
      {"O2P2", false},     // rest length 2
      {"O2P4.", false},    // dotted rest
      {"T90O2C4", false},  // tempo 90
      {"O4C4", false},     // octave 4
      {"O2c4", false},     // lower case
      {"O2C4 D4", false},  // blank
      {"O2C4,D4", false},  // separator
      {"L4O2C4", false},   // default length command
      {"MLO2C4", false},   // articulation command
      {"O2>C4", false},    // octave step
      {"O2N12", false},    // note number
      {"O2C04", false},    // leading zero
  };
  for (const Case& c : cases) {
    const auto problems = read_phrase(c.phrase).problems;
    // A faulty phrase needs at least one problem; how many is left open, since one mistake can
    // lead to several.
    EXPECT_EQ(problems.empty(), c.valid) << c.phrase << join(problems);
  }
  std::string long_phrase = "O2";
  while (long_phrase.size() < 72) long_phrase += "C8";
  EXPECT_EQ(long_phrase.size(), 72u);
  // Two characters for the octave and 35 notes of two make 72, one above the limit, and everything
  // else is in order, so the length is the sole problem.
  EXPECT_EQ(read_phrase(long_phrase).problems.size(), 1u);
  // Cuts at the end of a note. A length of 71 would leave a C without its number and fail for that
  // reason.
  long_phrase.resize(70);
  EXPECT_TRUE(read_phrase(long_phrase).problems.empty());

  // The second phrase sets no octave and passes because the first one did.
  EXPECT_TRUE(read_melody(std::vector<std::string_view>{"T60O2C4", "D4"}).problems.empty());
  EXPECT_EQ(read_melody(std::vector<std::string_view>{"O2T60C4"}).problems.size(), 1u);
  EXPECT_EQ(read_melody(std::vector<std::string_view>{"T60O2C4", "T60D4"}).problems.size(), 1u);
  EXPECT_EQ(read_melody(std::vector<std::string_view>{"C4"}).problems.size(), 1u);  // no octave

  EXPECT_EQ(opening_problem("T120P4O2C4", 120, 1), "");
  EXPECT_EQ(opening_problem("P4O2C4", 0, 1), "");
  EXPECT_EQ(opening_problem("O2C4", 0, 0), "");
  // Here the right parts stand in the wrong order, with the rest after the octave.
  EXPECT_NE(opening_problem("T120O2P4C4", 120, 1), "");
  EXPECT_NE(opening_problem("T100O2C4", 120, 0), "");
  EXPECT_NE(opening_problem("O2C4", 120, 0), "");
  EXPECT_NE(opening_problem("T120P4P4O2C4", 120, 1), "");
}

// Drops the reading problems, so a phrase meant to test one judge has to be well written. The
// events hold no views of the text, so they may outlive `melody`.
std::vector<std::vector<Event>> phrases_of(std::vector<std::string_view> melody) {
  return read_melody(melody).phrases;
}

TEST(MelodyCheckers, JudgeKeyBarsContourEndingsAndRests) {
  // A plain tune in C major, 4/4: two phrases of two bars each.
  const auto good = phrases_of({"T120O2E4D4C4D4E4E4E2", "D4D4E4D4C1"});
  EXPECT_TRUE(key_problems(good, "C major").empty()) << join(key_problems(good, "C major"));
  EXPECT_TRUE(bar_problems(good, Metre::four_four).empty());
  EXPECT_TRUE(contour_problems(good).empty());
  EXPECT_TRUE(ending_problems(good, "C major").empty()) << join(ending_problems(good, "C major"));
  EXPECT_TRUE(rest_problems(good).empty());

  EXPECT_FALSE(key_problems(good, "H major").empty());
  EXPECT_FALSE(ending_problems(good, "G major").empty());
  // Both phrases last 128, which leaves 32 over after two bars of 48.
  EXPECT_FALSE(bar_problems(good, Metre::three_four).empty());

  // F sharp in C major: a passing note between steps is fine once in twelve notes...
  const auto passing = phrases_of({"O2E4F4F+4G4A4G4F4E4D4E4D4C4C1"});
  // F+ lies a semitone from the F before it and from the G after it, and it is one of 13 notes, so
  // 12 > 13 is false.
  EXPECT_TRUE(key_problems(passing, "C major").empty()) << join(key_problems(passing, "C major"));
  // ...but not when leapt to or repeated, nor twice in twelve notes.
  EXPECT_FALSE(key_problems(phrases_of({"O2C4F+4G4A4G4F4E4D4E4D4C4C1"}), "C major").empty());
  // Two outside notes among 24 are within the quota (24 > 24 is false), so the repeated F+ is what
  // fails: an interval of 0 is no step.
  EXPECT_FALSE(
      key_problems(phrases_of({"O2G4F+4F+4G4A4G4F4E4D4E4D4C4D4E4F4G4A4G4F4E4D4E4D4C1"}), "C major")
          .empty());
  // All moves here are steps, so the quota alone is at fault: two outside notes among 12 give 24 >
  // 12.
  EXPECT_FALSE(key_problems(phrases_of({"O2F4F+4G4G+4A4G4F4E4D4E4D4C1"}), "C major").empty());
  // The raised seventh belongs to a minor key.
  EXPECT_TRUE(key_problems(phrases_of({"O2A4B4C4B4A4G+4A2"}), "A minor").empty());

  // Range, leaps and steps.
  EXPECT_FALSE(contour_problems(phrases_of({"O2C4D4E4O3A4G2"})).empty());    // O3A too high
  EXPECT_FALSE(contour_problems(phrases_of({"O2C4D4C4O3D4C2"})).empty());    // a leap of 14
  // Four leaps of 7 and two steps: 2 * 10 is less than 6 * 6.
  EXPECT_FALSE(contour_problems(phrases_of({"O2C4G4C4G4C4D4E2"})).empty());  // too few steps
  // Two octave leaps are allowed, and the other eight of the ten intervals are steps.
  EXPECT_TRUE(contour_problems(phrases_of({"O2C4O3C4O2C4D4E4F4G4F4E4D4C2"})).empty());

  // Endings: a phrase that ends on its typical length, a melody ending short or off the tonic.
  EXPECT_FALSE(ending_problems(phrases_of({"O2C4D4E4D4", "C4D4E4C2"}), "C major").empty());
  // The quarter is longer than the eighths and lies on the tonic, so the phrase rule holds; the
  // melody fails because 16 is less than a half note's 32.
  EXPECT_FALSE(ending_problems(phrases_of({"O2E8D8C4"}), "C major").empty());
  // Long enough at the end, but on D instead of C.
  EXPECT_FALSE(ending_problems(phrases_of({"O2E4D4E4D2"}), "C major").empty());
  EXPECT_TRUE(ending_problems(phrases_of({"O2E4D4E4C2"}), "C major").empty());

  // Rests: at the end of a line, not between two short notes.
  EXPECT_TRUE(rest_problems(phrases_of({"P4O2E4D4C2P4D4E4C2P4"})).empty());
  EXPECT_FALSE(rest_problems(phrases_of({"O2E4P4D4C2"})).empty());
  // The rest opens the second phrase, so the half note of the first phrase decides, and that is
  // long enough to end a line.
  EXPECT_TRUE(rest_problems(phrases_of({"O2E4D4C2", "P4D4E4C2"})).empty());

  // Bars: 6/8 with a pickup that the last bar gives back.
  EXPECT_TRUE(bar_problems(phrases_of({"O2C8E4E8G4E8C4.E8D8"}), Metre::six_eight).empty());
  // Without the final D8 the phrase lasts 88, and 88 - 48 leaves 40 where a full bar needs 48;
  // with it the total is 96, two bars.
  EXPECT_FALSE(bar_problems(phrases_of({"O2C8E4E8G4E8C4.E8"}), Metre::six_eight).empty());
}

}  // namespace
}  // namespace velloran::app
