/*
 * Turns catalogue records into tables, plain text, JSON and file names. The catalogue's texts are
 * in code page 437 and pass through utf8_of once, directly or inside json_string; a second pass
 * would translate the bytes of the UTF-8 characters again. The forms without a transposition look
 * up the song's own key and call the ones that take it. Lengths come from melody_ticks, which
 * interprets the phrases without playing them, with a fresh music state for each song.
 */
#include "cli/song_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli/song_setting.h"
#include "cli/transposed_music.h"
#include "platform/host/cp437.h"
#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::cli {

namespace {

// Widths count characters, not bytes: the columns line up on a UTF-8 terminal.
using platform::host::utf8_length;

// Pads the part of `line` from byte `start` on to `width` characters; a part that is already that
// long is left uncut.
void pad_to(std::string& line, std::size_t start, std::size_t width) {
  const std::size_t used = utf8_length(std::string_view(line).substr(start));
  if (used < width) line.append(width - used, ' ');
}

}  // namespace

std::uint64_t melody_ticks(std::span<const std::string_view> phrases, music::MusicState& state) {
  std::uint64_t ticks = 0;
  for (std::string_view phrase : phrases) {
    // `state` carries octave, tempo and the like from one phrase to the next, so the phrases must
    // be given in playing order.
    const music::Interpretation result = music::interpret_music(phrase, state);
    // The queue keeps the low word of a sounding part, so a note plays that long.
    for (const music::NoteEntry& note : result.notes)
      ticks += (note.sounding_ticks & 0xFFFFu) + note.silent_ticks;
    // Tested after the sum, so the notes returned along with the error still count.
    if (result.error) break;
  }
  return ticks;
}

std::string minutes_and_seconds_of(double seconds) {
  // Rounds before splitting, so 59.5 seconds become 60 and print as "1:00", not "0:60". Negative
  // times count as 0, and minutes run on past the hour: 3600 gives "60:00".
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

std::string minutes_and_seconds(std::uint64_t ticks) {
  return minutes_and_seconds_of(platform::seconds_of_player_ticks(ticks));
}

// The input must still be in code page 437. Each byte from 0x80 up becomes the UTF-8 form of its
// glyph, so the result can be longer than the input.
std::string utf8_of(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Control codes stay what they are; only the upper half needs a translation.
    if (code < 0x80) {
      out += c;
      continue;
    }
    char bytes[4];
    out.append(bytes, platform::host::encode_utf8(platform::host::glyph_of_cp437(code), bytes));
  }
  return out;
}

std::string song_table() {
  struct Row {
    std::string number, title, reference, length;
  };
  // The heading is an ordinary row, so its words count towards the column widths too.
  std::vector<Row> rows{{"#", "Title", "Reference", "Length"}};
  for (const app::SongRecord& song : app::song_catalogue()) {
    // As `play N` plays it: from the start settings.
    music::MusicState state;
    rows.push_back({std::to_string(song.number), utf8_of(song.menu_title), utf8_of(song.reference),
                    minutes_and_seconds(melody_ticks(song.melody, state))});
  }
  std::size_t number_width = 0, title_width = 0, reference_width = 0, length_width = 0;
  for (const Row& row : rows) {
    number_width = std::max(number_width, utf8_length(row.number));
    title_width = std::max(title_width, utf8_length(row.title));
    reference_width = std::max(reference_width, utf8_length(row.reference));
    length_width = std::max(length_width, utf8_length(row.length));
  }
  std::string table;
  for (const Row& row : rows) {
    // Numbers and lengths are padded on the left to line up at their right edge; titles and
    // references are padded on the right, with two spaces added as a gap.
    std::string line(number_width - utf8_length(row.number), ' ');
    line += row.number + "  ";
    // `start` is a byte offset, while pad_to counts the characters after it; the two differ as
    // soon as a title has a character outside ASCII.
    std::size_t start = line.size();
    line += row.title;
    pad_to(line, start, title_width + 2);
    start = line.size();
    line += row.reference;
    pad_to(line, start, reference_width + 2);
    line.append(length_width - utf8_length(row.length), ' ');
    line += row.length;
    table += line + "\n";
  }
  return table;
}

// Finds the screen row of each lyric line, then splits the lines wherever the rows do not follow
// on directly. The result holds views of the song's own text, which must outlive it.
std::vector<std::vector<std::string_view>> stanzas_of(const app::SongRecord& song) {
  // The screen row of each lyric line, 0 where none shows it.
  std::vector<int> rows(song.lyrics.size(), 0);
  if (song.layout == app::SongLayout::framed) {
    std::size_t line = 0;
    for (std::size_t r = 0; r < song.rows.size(); ++r)
      if (song.rows[r].kind == app::BoxRowKind::lyric && line < rows.size())
        rows[line++] = static_cast<int>(r) + 1;
  } else {
    // Here a lyric piece names its line itself, in `count`, starting at 1. If several strokes show
    // the same line, the last one sets its row.
    for (const app::ScreenStroke& stroke : song.strokes)
      for (const app::StrokePiece& piece : stroke.content)
        if (piece.kind == app::StrokePiece::Kind::lyric && piece.count >= 1 &&
            static_cast<std::size_t>(piece.count) <= rows.size())
          rows[static_cast<std::size_t>(piece.count) - 1] = stroke.row;
  }
  std::vector<std::vector<std::string_view>> stanzas;
  for (std::size_t k = 0; k < song.lyrics.size(); ++k) {
    // Lines on rows 5, 6 and 8 give two groups, the first two lines and the third. A step back up
    // the screen splits as well, but a line whose own row or whose predecessor's row is unknown
    // stays in the current group.
    const bool apart = k > 0 && rows[k] != 0 && rows[k - 1] != 0 && rows[k] != rows[k - 1] + 1;
    if (stanzas.empty() || apart) stanzas.emplace_back();
    stanzas.back().push_back(song.lyrics[k]);
  }
  return stanzas;
}

namespace {

// The sections of `show`, each ending in a newline; a blank line stands between two.
std::string heading_section(const app::SongRecord& song) {
  std::string text = utf8_of(song.title) + "\n";
  if (!song.reference.empty()) text += utf8_of(song.reference) + "\n";
  return text;
}

std::string words_section(const app::SongRecord& song) {
  std::string text;
  for (const auto& stanza : stanzas_of(song)) {
    if (!text.empty()) text += "\n";
    for (std::string_view line : stanza) text += utf8_of(line) + "\n";
  }
  return text;
}

// The phrases as the command plays them: moved into the key asked for.
std::vector<std::string> phrases_in_key(const app::SongRecord& song,
                                        const notation::Transposition& moved) {
  // A song in its own key keeps its strings as written: even a move of 0 would make
  // transposed_phrases respell flats as sharps and rewrite the octave commands.
  if (moved.semitones != 0)
    if (auto phrases = transposed_phrases(song.melody, moved.semitones)) return *phrases;
  return {song.melody.begin(), song.melody.end()};
}

std::string melody_section(const app::SongRecord& song, const notation::Transposition& moved) {
  std::string text = "Melody:\n";
  for (const std::string& phrase : phrases_in_key(song, moved))
    text += "  " + utf8_of(phrase) + "\n";
  return text;
}

// A failed lookup gives a default Transposition, so the callers have no error to pass on.
notation::Transposition own_key(const app::SongRecord& song) {
  const Result<notation::Transposition> own = notation::transposition_of(song, {});
  return own ? *own : notation::Transposition{};
}

// `indent` is that of the closing bracket; the items stand two spaces deeper. The caller writes
// whatever precedes the opening bracket. An empty list stays on one line as "[]".
std::string json_array(std::span<const std::string_view> items, const std::string& indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += (i == 0 ? "\n" : ",\n") + indent + "  ";
    out += json_string(items[i]);
  }
  return out + (items.empty() ? "]" : "\n" + indent + "]");
}

}  // namespace

std::string song_text(const app::SongRecord& song) {
  return song_text(song, own_key(song));
}

std::string song_text(const app::SongRecord& song, const notation::Transposition& moved) {
  const std::string sections[] = {heading_section(song), words_section(song),
                                  melody_section(song, moved)};
  std::string text;
  for (const std::string& section : sections) {
    if (!text.empty()) text += "\n";
    text += section;
  }
  return text;
}

std::string json_string(std::string_view text) {
  // Converts here, so callers pass code page 437 text and must not call utf8_of first.
  const std::string utf8 = utf8_of(text);
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string song_json(const app::SongRecord& song) {
  return song_json(song, own_key(song));
}

std::string song_json(const app::SongRecord& song, const notation::Transposition& moved) {
  const std::vector<std::string> phrases = phrases_in_key(song, moved);
  // These views point into `phrases`, which therefore has to stay alive and unchanged until the
  // members are built.
  const std::vector<std::string_view> melody(phrases.begin(), phrases.end());
  std::string stanzas = "[";
  const auto groups = stanzas_of(song);
  for (std::size_t i = 0; i < groups.size(); ++i)
    stanzas += (i == 0 ? "\n    " : ",\n    ") + json_array(groups[i], "    ");
  stanzas += groups.empty() ? "]" : "\n  ]";
  // The members are printed in this order. Each value is finished JSON, already indented for its
  // place; the names are written without escaping, so they must not need any.
  const std::pair<std::string_view, std::string> members[] = {
      {"number", std::to_string(song.number)},   {"menu_title", json_string(song.menu_title)},
      {"title", json_string(song.title)},        {"reference", json_string(song.reference)},
      {"lyrics", json_array(song.lyrics, "  ")}, {"stanzas", stanzas},
      {"key", json_string(moved.to.name())},     {"melody", json_array(melody, "  ")},
      {"sung", song_setting_json(song)},         {"chords", song_chords_json(song, moved)},
  };
  std::string json = "{";
  for (std::size_t i = 0; i < std::size(members); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += "  \"" + std::string(members[i].first) + "\": " + members[i].second;
  }
  return json + "\n}\n";
}

std::string songs_json() {
  std::string json = "[";
  for (const app::SongRecord& song : app::song_catalogue()) {
    // A fresh state for each song keeps the octave or tempo left by one tune from changing the
    // length of the next.
    music::MusicState state;
    const std::uint64_t ticks = melody_ticks(song.melody, state);
    const double seconds =
        static_cast<double>(ticks) * platform::clocks_per_player_tick / platform::timer_clock_hz;
    char seconds_text[32];
    std::snprintf(seconds_text, sizeof seconds_text, "%.3f", seconds);
    // The comma is left out before the song numbered 1, so the catalogue has to begin with that
    // song and use the number once.
    json += song.number == 1 ? "\n" : ",\n";
    json += "  {\"number\": " + std::to_string(song.number) +
            ", \"menu_title\": " + json_string(song.menu_title) +
            ", \"title\": " + json_string(song.title) +
            ", \"reference\": " + json_string(song.reference) +
            ", \"length\": " + json_string(minutes_and_seconds(ticks)) +
            ", \"seconds\": " + seconds_text + "}";
  }
  return json + "\n]\n";
}

// Builds a name of lower-case ASCII letters, digits and dashes: number 7 with the menu title
// "Don't Look Back" gives "07-dont-look-back.wav".
std::string song_file_name(const app::SongRecord& song) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", song.number);
  std::string name = number;
  bool dash_due = false;
  for (char c : song.menu_title) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\'') continue;  // "Don't" -> "dont"
    if (code < 0x80 && std::isalnum(code)) {
      // A run of other characters becomes one dash, written when the next letter or digit arrives,
      // so none is left at the end. The check of the last character avoids a second dash right
      // after the number.
      if (dash_due && name.back() != '-') name += '-';
      dash_due = false;
      name += static_cast<char>(std::tolower(code));
    } else {
      dash_due = true;
    }
  }
  return name + ".wav";
}

}  // namespace velloran::cli
