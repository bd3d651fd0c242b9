/*
 * Sets a song's syllables and chords against its timed notes, phrase by phrase, as text or as
 * JSON. For text, the notes and chords are first moved into the key asked for, then columns_of
 * makes a Column for each note and rows_of aligns and wraps them. The move must come before
 * columns_of, where pitches turn into names and octaves. The layout stays in code page 437, one
 * byte per character, until utf8_of converts the finished block, so byte sizes serve as widths.
 * The JSON functions return bare values, indented to fit inside the object that song_json builds.
 */
#include "cli/song_setting.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/catalogue/chords.h"
#include "app/catalogue/sung_words.h"
#include "cli/song_text.h"

namespace velloran::cli {

namespace {

namespace catalogue = app::catalogue;

// An empty syllable stands for a rest or for a note past the last syllable; rows_of does not start
// a new line of the song at such a column.
struct Column {
  std::string chord;  // the chords that begin while this note sounds
  std::string note;
  std::string syllable;
  bool barline_before = false;
  bool line_ends = false;  // the last note of a line of the song
};

// Walks the notes once with `sung` as the index of the next syllable: a sounding note uses one up,
// a rest uses none. When the syllables run out first, the remaining notes keep an empty one.
std::vector<Column> columns_of(const std::vector<catalogue::TimedNote>& notes,
                               const catalogue::SungPhrase& syllables,
                               const catalogue::PhraseChords& chords,
                               const app::SongRecord& content) {
  std::vector<Column> columns;
  std::size_t sung = 0;
  int octave = -1;
  for (const catalogue::TimedNote& note : notes) {
    Column column;
    // Starting from octave -1 makes the first sounding note count as a change. After pitch 59
    // (octave 4), pitch 60 (octave 5) is a change and 62 is not; rests in between leave the octave
    // as it was.
    const bool octave_changes = !note.rest() && note.pitch / 12 != octave;
    column.note = catalogue::note_name(note, octave_changes);
    if (!note.rest()) {
      octave = note.pitch / 12;
      if (sung < syllables.size()) {
        column.line_ends = syllables[sung].line_ends;
        column.syllable = catalogue::underlay_of(syllables[sung++]);
      }
    }
    // The start of a phrase gets no barline even when it falls on the first beat of a bar.
    column.barline_before =
        note.onset > 0 && catalogue::place_in_bar(note.onset, content.metre, content.pickup) == 0;
    for (const catalogue::PlacedChord& chord : chords) {
      // The end of the note is exclusive, so a chord that begins exactly there goes to the next
      // note: a note at 16 of length 16 takes the onsets 16 to 31. Several chords on one note are
      // joined by spaces.
      if (chord.onset < note.onset || chord.onset >= note.onset + note.length) continue;
      if (!column.chord.empty()) column.chord += ' ';
      column.chord += catalogue::symbol_of(chord.chord);
    }
    columns.push_back(std::move(column));
  }
  // Syllables beyond the last note are shown too, so that a miscount can be seen.
  for (; sung < syllables.size(); ++sung) {
    columns.push_back({"", "?", catalogue::underlay_of(syllables[sung]), false, false});
  }
  return columns;
}

void trim(std::string& row) {
  // For a row of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
  // row is erased.
  row.erase(row.find_last_not_of(' ') + 1);
}

// Two rows, notes over syllables (three with the chords over them): a pair for each line of the
// song, its rests included, and a line broken again before a column that would pass `width`.
std::string rows_of(const std::vector<Column>& columns, std::size_t width, bool with_chords) {
  const std::string indent = "    ";
  std::string text;
  std::string chords = indent;
  std::string top = indent;
  std::string bottom = indent;
  // Writes the rows gathered so far and sets them back to the bare indent. The chord row is built
  // in either case but printed only on request.
  auto flush = [&] {
    trim(chords);
    trim(top);
    trim(bottom);
    if (with_chords) text += chords + "\n";
    text += top + "\n" + bottom + "\n";
    chords = top = bottom = indent;
  };
  bool line_ended = false;
  for (const Column& column : columns) {
    const std::string bar = column.barline_before ? "| " : "";
    // All three rows grow by bar + cell + 1 characters for each column, which keeps them aligned.
    // A note of 2, a syllable of 5 and a chord of 1 make a cell of 5.
    const std::size_t cell =
        std::max({column.note.size(), column.syllable.size(), column.chord.size()});
    // A rest after the last note of a line has no syllable, so it stays on that line; the break
    // waits for the next column that has one.
    const bool new_line = line_ended && !column.syllable.empty();
    // The first test keeps a column that is wider than `width` by itself from flushing an empty
    // pair; it is printed too long instead. The space after the cell is not counted, since trim
    // removes it at the end of a row.
    if (top.size() > indent.size() && (new_line || top.size() + bar.size() + cell > width)) {
      flush();
    }
    if (!column.syllable.empty()) line_ended = column.line_ends;
    chords += std::string(bar.size(), ' ') + column.chord +
              std::string(cell - column.chord.size() + 1, ' ');
    top += bar + column.note + std::string(cell - column.note.size() + 1, ' ');
    bottom += std::string(bar.size(), ' ') + column.syllable +
              std::string(cell - column.syllable.size() + 1, ' ');
  }
  if (top.size() > indent.size()) flush();
  return text;
}

}  // namespace

// The transposition for an empty key request is the song's own key, so both forms share the layout
// below.
std::string song_setting_text(const app::SongRecord& content, std::size_t width) {
  const Result<notation::Transposition> own = notation::transposition_of(content, {});
  if (!own) return "\nSung: " + own.problem().message + "\n";
  return song_setting_text(content, width, *own);
}

std::string song_setting_text(const app::SongRecord& content, std::size_t width,
                              const notation::Transposition& moved) {
  // Comes before the readers, so a song without words gives an empty string and not a heading or a
  // problem.
  if (content.sung.empty()) return {};
  const auto setting = catalogue::read_sung_words(content.sung, content.lyrics);
  auto notes = catalogue::timed_phrases(content.melody);
  auto chords = catalogue::song_chords(content);
  std::string text = "\nSung";
  if (!setting || !notes || !chords) {
    text += ": ";
    // The first reader to fail, in the order words, notes, chords, supplies the message.
    text += (!setting ? setting.problem() : !notes ? notes.problem() : chords.problem()).message;
    return text + "\n";
  }
  for (std::vector<catalogue::TimedNote>& phrase : *notes)
    for (catalogue::TimedNote& note : phrase)
      if (!note.rest()) note.pitch += moved.semitones;
  for (catalogue::PhraseChords& phrase : *chords)
    for (catalogue::PlacedChord& chord : phrase)
      chord.chord = catalogue::moved_to_key(chord.chord, moved.from, moved.to);
  text += " (";
  text += moved.to.name();
  // A move of -1 reads "moved 1 semitone down from" and the old key; a move of 0 leaves this part
  // out.
  if (moved.semitones != 0) {
    text += ", moved " + std::to_string(std::abs(moved.semitones)) + " semitone";
    text += std::abs(moved.semitones) == 1 ? "" : "s";
    text += moved.semitones > 0 ? " up from " : " down from ";
    text += moved.from.name();
  }
  text += ", ";
  switch (content.metre) {
    case catalogue::Metre::four_four:
      text += "4/4";
      break;
    case catalogue::Metre::three_four:
      text += "3/4";
      break;
    case catalogue::Metre::six_eight:
      text += "6/8";
      break;
  }
  text += "):\n";
  const catalogue::SungPhrase none;
  const catalogue::PhraseChords no_chords;
  for (std::size_t s = 0; s < setting->size(); ++s) {
    if (setting->size() > 1) {
      text += "  Stanza ";
      text += std::to_string(s + 1);
      text += s > 0 ? " (the tune again)\n" : "\n";
    }
    const std::vector<catalogue::SungPhrase>& stanza = (*setting)[s];
    for (std::size_t p = 0; p < notes->size(); ++p) {
      text += "  Phrase ";
      text += std::to_string(p + 1);
      text += "\n";
      // Whether there is a chord row is decided for the whole song, so phrases without a chord
      // keep the same layout as the others.
      text += rows_of(columns_of((*notes)[p], p < stanza.size() ? stanza[p] : none,
                                 p < chords->size() ? (*chords)[p] : no_chords, content),
                      width, !chords->empty());
    }
  }
  return utf8_of(text);
}

std::string song_setting_json(const app::SongRecord& content) {
  const auto setting = catalogue::read_sung_words(content.sung);
  if (!setting || setting->empty()) return "[]";
  std::string json = "[";
  for (std::size_t s = 0; s < setting->size(); ++s) {
    json += s == 0 ? "\n    [" : ",\n    [";
    const std::vector<catalogue::SungPhrase>& stanza = (*setting)[s];
    for (std::size_t p = 0; p < stanza.size(); ++p) {
      json += p == 0 ? "\n      [" : ",\n      [";
      for (std::size_t i = 0; i < stanza[p].size(); ++i) {
        if (i > 0) json += ", ";
        json += json_string(catalogue::underlay_of(stanza[p][i]));
      }
      json += "]";
    }
    json += "\n    ]";
  }
  return json + "\n  ]";
}

// Moves the chord names and leaves the onsets alone. Words that cannot be read or are not set
// still count as one stanza, so the chords are not lost.
std::string song_chords_json(const app::SongRecord& song, const notation::Transposition& moved) {
  const auto chords = catalogue::song_chords(song);
  const auto setting = catalogue::read_sung_words(song.sung);
  if (!chords || chords->empty()) return "[]";
  // The same chords for every stanza the words are sung in.
  const std::size_t stanzas = setting && !setting->empty() ? setting->size() : 1;
  std::string json = "[";
  for (std::size_t s = 0; s < stanzas; ++s) {
    json += s == 0 ? "\n    [" : ",\n    [";
    for (std::size_t p = 0; p < chords->size(); ++p) {
      json += p == 0 ? "\n      [" : ",\n      [";
      for (std::size_t i = 0; i < (*chords)[p].size(); ++i) {
        const catalogue::PlacedChord& placed = (*chords)[p][i];
        json += i == 0 ? "" : ", ";
        json += "{\"chord\": " +
                json_string(catalogue::symbol_of(
                    catalogue::moved_to_key(placed.chord, moved.from, moved.to))) +
                ", \"onset\": " + std::to_string(placed.onset) + "}";
      }
      json += "]";
    }
    json += "\n    ]";
  }
  return json + "\n  ]";
}

std::size_t output_width() {
  winsize size{};
  // A pipe, a failed query or a width of 20 or less, including a reported 0, gives 80; a width of
  // 21 is used as it is.
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20) {
    return size.ws_col;
  }
  return 80;
}

}  // namespace velloran::cli
