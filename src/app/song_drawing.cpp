/*
 * Turns a song record into text on the console in one of two ways. A framed song is built row by
 * row as a double-lined box in a single colour; any other layout is a list of strokes, each with
 * its own position, colour and text pieces. Both ways assemble a whole line in memory before they
 * move the cursor and print it.
 */
#include "app/song_drawing.h"

#include "console/characters.h"
#include "console/text_screen.h"

namespace velloran::app {

namespace {

namespace box = console::box;
using console::Text;

void set_colour_of(TextAttribute colour) {
  console::set_colour(foreground_of(colour), background_of(colour));
}

// `width` covers the lead and the text but not what `line` already holds, such as the side border.
// With lead 4, a text of 10 and width 30, 16 spaces follow. A longer text is not cut; the test
// also keeps the unsigned subtraction from wrapping.
void append_padded(Text& line, int lead, std::string_view text, int width) {
  const std::size_t start = line.size();
  line.append(static_cast<std::size_t>(lead), ' ');
  line.append(text);
  const std::size_t used = line.size() - start;
  if (used < static_cast<std::size_t>(width)) line.append(width - used, ' ');
}

// The interior cells of one box row, between the two side borders.
void append_interior(Text& line, const SongRecord& song, const BoxRow& row, int& next_lyric) {
  switch (row.kind) {
    case BoxRowKind::blank:
      line.append(static_cast<std::size_t>(song.inner_width), ' ');
      break;
    case BoxRowKind::title:
      append_padded(line, row.pad, song.title, song.inner_width);
      break;
    case BoxRowKind::reference:
      append_padded(line, row.pad, song.reference, song.inner_width);
      break;
    case BoxRowKind::lyric:
      // Each lyric row takes the next lyric in order, so a song needs at least as many lyrics as
      // lyric rows.
      append_padded(line, song.lyric_indent, song.lyrics[static_cast<std::size_t>(next_lyric++)],
                    song.inner_width);
      break;
  }
}

// The box takes two rows more than song.rows: with box_top 3 and 10 rows, the borders stand on
// rows 3 and 14.
void draw_framed(const SongRecord& song) {
  const auto width = static_cast<std::size_t>(song.inner_width);
  Text line;
  line.reserve(width + 2);
  int row = song.box_top;

  set_colour_of(song.box_colour);
  line.assign(1, box::double_top_left)
      .append(width, box::double_horizontal)
      .push_back(box::double_top_right);
  console::move_cursor(row++, song.box_left);
  console::print_text(line);

  int next_lyric = 0;
  for (const BoxRow& box_row : song.rows) {
    line.assign(1, box::double_vertical);
    append_interior(line, song, box_row, next_lyric);
    line.push_back(box::double_vertical);
    console::move_cursor(row++, song.box_left);
    console::print_text(line);
  }

  line.assign(1, box::double_bottom_left)
      .append(width, box::double_horizontal)
      .push_back(box::double_bottom_right);
  console::move_cursor(row, song.box_left);
  console::print_text(line);
}

Text stroke_text(const SongRecord& song, const ScreenStroke& stroke) {
  Text text;
  for (const StrokePiece& piece : stroke.content) {
    switch (piece.kind) {
      case StrokePiece::Kind::spaces:
        text.append(static_cast<std::size_t>(piece.count), ' ');
        break;
      case StrokePiece::Kind::character:
        text.push_back(static_cast<char>(piece.code));
        break;
      case StrokePiece::Kind::repeated:
        text.append(static_cast<std::size_t>(piece.count), static_cast<char>(piece.code));
        break;
      case StrokePiece::Kind::title:
        text.append(song.title);
        break;
      case StrokePiece::Kind::reference:
        text.append(song.reference);
        break;
      case StrokePiece::Kind::lyric:
        // For a lyric, `count` is its number counted from 1.
        text.append(song.lyrics[static_cast<std::size_t>(piece.count - 1)]);
        break;
      // Here `count` is the length to reach, not a number of spaces to add: 12 characters filled
      // to 20 gain 8, and 20 or more gain none.
      case StrokePiece::Kind::fill_to:
        if (text.size() < static_cast<std::size_t>(piece.count)) {
          text.append(static_cast<std::size_t>(piece.count) - text.size(), ' ');
        }
        break;
    }
  }
  return text;
}

void draw_strokes(const SongRecord& song) {
  // Strokes are drawn in list order, so a later one covers an earlier one where they overlap.
  for (const ScreenStroke& stroke : song.strokes) {
    console::move_cursor(stroke.row, stroke.column);
    set_colour_of(stroke.colour);
    console::print_text(stroke_text(song, stroke));
  }
}

}  // namespace

void draw_song_screen(const SongRecord& song) {
  set_colour_of(song.clear_colour);
  console::clear_screen();
  if (song.layout == SongLayout::framed) {
    draw_framed(song);
  } else {
    draw_strokes(song);
  }
}

}  // namespace velloran::app
