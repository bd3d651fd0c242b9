// The 27 songs as constant data: the screen of each song is fixed here, its words and tune come
// from songs/NN-*.cpp.

#include "app/catalogue/song_catalogue.h"

#include <array>
#include <stdexcept>

#include "app/catalogue/song_content.h"
#include "console/characters.h"

namespace velloran::app {
namespace {

using Kind = StrokePiece::Kind;

namespace box = console::box;

// ---- Interior rows of the framed songs, top to bottom ----------------------------------------

constexpr BoxRow B{BoxRowKind::blank};
// A lyric row carries no line number, unlike a Kind::lyric piece, so a table below settles only
// how many lyric rows there are and where they stand.
constexpr BoxRow L{BoxRowKind::lyric};
// The pad is hand-set data, not a computed centring. Song 1's 23 equals (59 - 13) / 2 for its
// 13-character title in an inner width of 59, but song 2 has 21 where the same sum, (58 - 12) / 2,
// gives 23. Recomputing the pads would shift some titles.
constexpr BoxRow T(int pad) {
  return {BoxRowKind::title, pad};
}
constexpr BoxRow R(int pad) {
  return {BoxRowKind::reference, pad};
}

// Each table belongs to the framed song of the same number and is named again in that song's
// record below. A table has an R row exactly when the record's reference is not empty, so the two
// must change together.
constexpr BoxRow rows_01[] = {B, T(23), R(24), B, L, L, L, L, L, L, L, B};
constexpr BoxRow rows_02[] = {B, T(21), R(20), B, L, L, L, L, B};
constexpr BoxRow rows_03[] = {B, T(17), R(17), B, L, L, L, L, B};
constexpr BoxRow rows_04[] = {B, T(15), R(17), B, L, L, L, L, L, L, L, L, L, B};
constexpr BoxRow rows_07[] = {B, T(20), R(20), B, L, L, L, L, B};
constexpr BoxRow rows_08[] = {B, T(11), B, L, L, L, L, L, B};
constexpr BoxRow rows_09[] = {B, T(19), R(18), B, L, L, L, L, L, L, B};
constexpr BoxRow rows_10[] = {B, T(1), R(4), B, L, L, L, L, L, B};
constexpr BoxRow rows_11[] = {B, T(17), R(12), B, L, L, L, L, L, L, L, B};
// Song 12 has no reference. A second blank row stands in that place, so its words start on the
// fifth interior row, as in the songs that have a reference.
constexpr BoxRow rows_12[] = {B, T(14), B, B, L, L, L, L, L, L, L, L, B};
constexpr BoxRow rows_14[] = {B, T(16), R(16), B, L, L, L, L, B};
constexpr BoxRow rows_15[] = {B, T(16), B, L, L, L, L, B};
constexpr BoxRow rows_16[] = {B, T(16), B, L, L, L, L, B};
constexpr BoxRow rows_17[] = {B, T(14), R(16), B, L, L, L, L, B};
constexpr BoxRow rows_18[] = {B, T(13), B, L, L, L, L, B};
constexpr BoxRow rows_20[] = {B, T(8), R(10), B, L, L, L, L, L, L, L, L, B};
constexpr BoxRow rows_21[] = {B, T(22), B, L, L, L, L, B};
constexpr BoxRow rows_22[] = {B, T(14), B, L, L, L, L, L, L, L, L, B};
constexpr BoxRow rows_23[] = {B, T(8), B, L, L, L, L, B};
constexpr BoxRow rows_25[] = {B, T(17), B, L, L, L, L, B};
constexpr BoxRow rows_26[] = {B, T(13), B, L, L, L, L, L, B};

// ---- Contents of the strokes of the custom songs -----------------------------------------------

constexpr StrokePiece title_text[] = {{Kind::title}};
// The strokes receive their pieces as spans, which own nothing, so the pieces are named constants
// at namespace scope and outlive every use of the records.
constexpr StrokePiece reference_text[] = {{Kind::reference}};
constexpr StrokePiece vertical_border[] = {{Kind::character, 0, box::double_vertical}};
// One corner, 52 bars and one corner make 54 cells. Drawn from column 15 they end at column 68,
// where song 5 puts its right-hand border.
constexpr StrokePiece song_05_top[] = {{Kind::character, 0, box::double_top_left},
                                       {Kind::repeated, 52, box::double_horizontal},
                                       {Kind::character, 0, box::double_top_right}};
constexpr StrokePiece song_05_bottom[] = {{Kind::character, 0, box::double_bottom_left},
                                          {Kind::repeated, 52, box::double_horizontal},
                                          {Kind::character, 0, box::double_bottom_right}};
// The number in each name is the count of spaces, chosen to fit one particular gap in a layout
// below. A changed width needs a new constant, since several songs may share one.
constexpr StrokePiece spaces_4[] = {{Kind::spaces, 4}};
constexpr StrokePiece spaces_6[] = {{Kind::spaces, 6}};
constexpr StrokePiece spaces_12[] = {{Kind::spaces, 12}};
constexpr StrokePiece spaces_16[] = {{Kind::spaces, 16}};
constexpr StrokePiece spaces_23[] = {{Kind::spaces, 23}};
constexpr StrokePiece spaces_29[] = {{Kind::spaces, 29}};
constexpr StrokePiece spaces_43[] = {{Kind::spaces, 43}};
constexpr StrokePiece spaces_52[] = {{Kind::spaces, 52}};
constexpr StrokePiece spaces_80[] = {{Kind::spaces, 80}};
// The fill length counts from the start of the stroke, not from the screen's left edge. This
// stroke starts at column 27, so 37 cells end at column 63, the panel's right edge, and the
// 30-character title is followed by 7 cells of fill.
constexpr StrokePiece song_19_title[] = {{Kind::title}, {Kind::fill_to, 37}};

// Song 19 sets this bound: its panel has 20 rows from 3 to 22, of which 4 are blank, leaving 16
// lines. A custom song with more lines needs a larger value, or its index runs past the tables
// below.
constexpr int most_lyric_lines = 16;

// lyric_text[k - 1]: lyric line k alone.
constexpr auto lyric_text = [] {
  // The table is filled at compile time and has static storage, so a stroke can point at one entry
  // of it. Line numbers count from 1 and entries from 0, hence the k - 1.
  std::array<std::array<StrokePiece, 1>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k) pieces[k - 1] = {{{Kind::lyric, k}}};
  return pieces;
}();

// spaced_lyric_text[k - 1]: one space, then lyric line k (song 27's lines at column 1).
constexpr auto spaced_lyric_text = [] {
  std::array<std::array<StrokePiece, 2>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k)
    pieces[k - 1] = {{{Kind::spaces, 1}, {Kind::lyric, k}}};
  return pieces;
}();

// song_19_lyric_text[k - 1]: a row of song 19's panel holding lyric line k.
constexpr auto song_19_lyric_text = [] {
  std::array<std::array<StrokePiece, 3>, most_lyric_lines> pieces{};
  for (int k = 1; k <= most_lyric_lines; ++k) {
    // The fill to 43 cells paints the row from column 21 to column 63 whatever the length of the
    // line, so the panel keeps a straight right edge.
    pieces[k - 1] = {{{Kind::spaces, 2}, {Kind::lyric, k}, {Kind::fill_to, 43}}};
  }
  return pieces;
}();

// Collects the strokes of one song in drawing order; the list must come out exactly N long.
template <std::size_t N>
struct StrokeList {
  std::array<ScreenStroke, N> strokes{};
  // Strokes added so far, and so also the index of the next free place.
  std::size_t size = 0;

  constexpr void add(int row, int column, TextAttribute colour,
                     std::span<const StrokePiece> content) {
    // The lists are built in constant expressions, where reaching a throw is a compile error. A
    // wrong count therefore stops the build and never throws at run time.
    if (size == N) throw "more strokes than the list holds";
    strokes[size++] = {row, column, colour, content};
  }
  constexpr std::array<ScreenStroke, N> done() const {
    // Without this check a short list would end in value-initialised strokes, which would pass as
    // real ones.
    if (size != N) throw "fewer strokes than the list holds";
    return strokes;
  }
};

// Song 5: an unpainted box, borders in 4 on 0 and text in 9 on 0.
constexpr auto song_05_strokes = [] {
  constexpr TextAttribute border = colour_of(4, 0);
  constexpr TextAttribute text = colour_of(9, 0);
  // 44 is 2 horizontal borders, 2 side borders on each of 12 rows, the title, the reference, and 2
  // strokes for each of 8 lyric rows: 2 + 24 + 2 + 16.
  StrokeList<44> list;
  list.add(3, 15, border, song_05_top);
  int line = 1;
  for (int row = 4; row <= 15; ++row) {
    list.add(row, 15, border, vertical_border);
    if (row == 4) {
      list.add(4, 39, text, title_text);
    } else if (row == 5) {
      list.add(5, 36, text, reference_text);
    } else if (row != 6 && row != 11) {
      list.add(row, 16, border, spaces_4);
      list.add(row, 20, text, lyric_text[line++ - 1]);
    }
    list.add(row, 68, border, vertical_border);
  }
  list.add(16, 15, border, song_05_bottom);
  return list.done();
}();

// Song 6: no box, all in 3 on 0.
constexpr auto song_06_strokes = [] {
  constexpr TextAttribute text = colour_of(3, 0);
  StrokeList<9> list;
  list.add(5, 25, text, title_text);
  list.add(6, 32, text, reference_text);
  for (int line = 1; line <= 7; ++line) list.add(7 + line, 24, text, lyric_text[line - 1]);
  return list.done();
}();

// Song 13: no box, all in 13 on 0, three groups of lines.
constexpr auto song_13_strokes = [] {
  constexpr TextAttribute text = colour_of(13, 0);
  // Rows 11 and 15 are skipped, giving groups of 4, 3 and 2 lines. The table needs one row for
  // each of the 9 lines in the loop below.
  constexpr int line_rows[] = {7, 8, 9, 10, 12, 13, 14, 16, 17};
  StrokeList<11> list;
  list.add(4, 37, text, title_text);
  list.add(5, 33, text, reference_text);
  for (int line = 1; line <= 9; ++line) {
    list.add(line_rows[line - 1], 15, text, lyric_text[line - 1]);
  }
  return list.done();
}();

// Song 19: a light grey panel at columns 21 to 63, rows 1 to 22, black text.
constexpr auto song_19_strokes = [] {
  constexpr TextAttribute grey = colour_of(7, 7);
  constexpr TextAttribute text = colour_of(0, 7);
  StrokeList<23> list;
  list.add(1, 21, grey, spaces_43);
  // Row 2 is painted in two parts, 6 grey cells at columns 21 to 26 and then the title stroke of
  // 37, because the two differ in colour. Together they make the panel's 43.
  list.add(2, 21, grey, spaces_6);
  list.add(2, 27, text, song_19_title);
  int line = 1;
  for (int row = 3; row <= 22; ++row) {
    // The blank rows part the 16 lines into four groups of four: rows 4 to 7, 9 to 12, 14 to 17
    // and 19 to 22.
    if (row == 3 || row == 8 || row == 13 || row == 18) {
      list.add(row, 21, text, spaces_43);
    } else {
      list.add(row, 21, text, song_19_lyric_text[line++ - 1]);
    }
  }
  return list.done();
}();

// Song 24: a light grey panel at columns 17 to 68, rows 2 to 22, framed by black.
constexpr auto song_24_strokes = [] {
  constexpr TextAttribute black = colour_of(7, 0);
  constexpr TextAttribute grey = colour_of(7, 7);
  constexpr TextAttribute text = colour_of(1, 7);
  // 63 is 4 full black rows, 2 side margins on each of 21 rows, 1 stroke for row 2, 2 for row 3, 1
  // for row 4, and 13 lyric lines.
  StrokeList<63> list;
  list.add(1, 1, black, spaces_80);
  int line = 1;
  for (int row = 2; row <= 22; ++row) {
    // The black margins cut the panel out of a grey screen: the song's record clears to colour 7
    // as background, so most panel rows need no grey stroke of their own. With another clear
    // colour the panel would lose its ground.
    list.add(row, 1, black, spaces_16);
    if (row == 2) {
      list.add(2, 17, grey, spaces_52);
    } else if (row == 3) {
      list.add(3, 17, grey, spaces_23);
      list.add(3, 40, text, title_text);
    } else if (row == 4) {
      list.add(4, 39, text, reference_text);
    } else if (row != 5 && row != 9 && row != 13 && row != 18 && row != 22) {
      list.add(row, 19, text, lyric_text[line++ - 1]);
    }
    // 12 cells from column 69 reach column 80, the last of the row, and leave columns 17 to 68 to
    // the panel.
    list.add(row, 69, black, spaces_12);
  }
  for (int row = 23; row <= 25; ++row) list.add(row, 1, black, spaces_80);
  return list.done();
}();

// Song 27: a blue screen, lines across the whole width at three indents, black rows at the foot.
constexpr auto song_27_strokes = [] {
  constexpr TextAttribute band = colour_of(7, 1);
  constexpr TextAttribute text = colour_of(10, 1);
  constexpr TextAttribute black = colour_of(7, 0);
  constexpr int line_rows[] = {5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21};
  constexpr int line_columns[] = {1, 6, 1, 11, 1, 6, 1, 11, 1, 6, 1, 11};
  StrokeList<19> list;
  list.add(1, 1, band, spaces_80);
  list.add(2, 1, band, spaces_29);
  list.add(2, 30, text, title_text);
  list.add(3, 37, text, reference_text);
  for (int line = 1; line <= 12; ++line) {
    const int column = line_columns[line - 1];
    // A line at column 1 takes the variant with a leading space, so its words begin at column 2.
    // The two tables hold arrays of different lengths, so both branches are converted to a span to
    // give the conditional one type.
    list.add(line_rows[line - 1], column, text,
             column == 1 ? std::span<const StrokePiece>(spaced_lyric_text[line - 1])
                         : std::span<const StrokePiece>(lyric_text[line - 1]));
  }
  for (int row = 23; row <= 25; ++row) list.add(row, 1, black, spaces_80);
  return list.done();
}();

// ---- The records
// ---------------------------------------------------------------------------------

constexpr TextAttribute grey_on_black = colour_of(7, 0);

// The records fill this by position, and the first three members are all int, so reordering them
// would still compile but misplace the boxes.
struct Geometry {
  int box_top;
  int box_left;
  int inner_width;
  TextAttribute box_colour;
  int lyric_indent;
  std::span<const BoxRow> rows;
};

// Strokes, words and melody keep their defaults here. The prompt row is 25 unless given; song 1
// alone passes 24.
constexpr SongRecord framed(int number, std::string_view menu_title, std::string_view title,
                            std::string_view reference, Geometry g, int prompt_row = 25) {
  return {.number = number,
          .menu_title = menu_title,
          .title = title,
          .reference = reference,
          .clear_colour = grey_on_black,
          .layout = SongLayout::framed,
          .box_top = g.box_top,
          .box_left = g.box_left,
          .inner_width = g.inner_width,
          .box_colour = g.box_colour,
          .lyric_indent = g.lyric_indent,
          .rows = g.rows,
          .prompt_row = prompt_row};
}

// The clear colour is a parameter here, while framed songs use grey on black, because songs 24 and
// 27 count on it for the ground behind their strokes. The box fields, rows and prompt row keep
// their defaults.
constexpr SongRecord custom(int number, std::string_view menu_title, std::string_view title,
                            std::string_view reference, TextAttribute clear_colour,
                            std::span<const ScreenStroke> strokes) {
  return {.number = number,
          .menu_title = menu_title,
          .title = title,
          .reference = reference,
          .clear_colour = clear_colour,
          .layout = SongLayout::custom,
          .strokes = strokes};
}

// Everything but the words and the tunes, which live in other files and join on first use.
constexpr std::array<SongRecord, song_count> screens = {
    framed(1, "Chosen People", "CHOSEN PEOPLE", "1 Peter 2:9",
           {4, 12, 59, colour_of(5, 7), 1, rows_01}, 24),
    framed(2, "Do Your Best", "DO YOUR BEST", "2 Timothy 2:15",
           {5, 12, 58, colour_of(5, 7), 1, rows_02}),
    framed(3, "Don't Be Afraid", "DON'T BE AFRAID", "Philippians 1:28",
           {4, 14, 54, colour_of(14, 6), 2, rows_03}),
    framed(4, "For I Am Convinced", "FOR I AM CONVINCED", "Romans 8:38-39",
           {3, 18, 46, colour_of(13, 1), 1, rows_04}),
    custom(5, "Freedom!", "FREEDOM", "Galatians 5:1", grey_on_black, song_05_strokes),
    custom(6, "God Has Made Us What We Are", "GOD HAS MADE US WHAT WE ARE", "Ephesians 2:10",
           grey_on_black, song_06_strokes),
    framed(7, "Good Sense", "GOOD SENSE", "Matthew 7:6", {5, 16, 52, colour_of(14, 6), 1, rows_07}),
    framed(8, "I Can Talk To Jesus", "I CAN TALK TO JESUS", "",
           {5, 21, 41, colour_of(1, 3), 1, rows_08}),
    framed(9, "In Conclusion", "IN CONCLUSION", "Philippians 4:8",
           {3, 16, 50, colour_of(15, 1), 1, rows_09}),
    framed(10, "Live A Life Of Love", "LIVE A LIFE OF LOVE", "Ephesians 5:2",
           {7, 29, 22, colour_of(15, 4), 1, rows_10}),
    framed(11, "Look Up!", "LOOK UP!", "Mark 13:26-27, 33",
           {6, 20, 42, colour_of(11, 1), 1, rows_11}),
    framed(12, "More Than Conquerors", "MORE THAN CONQUERORS", "",
           {3, 17, 46, colour_of(11, 5), 1, rows_12}),
    custom(13, "One Body", "ONE BODY", "Ephesians 4:4-6", grey_on_black, song_13_strokes),
    framed(14, "Peace, Love, Grace", "PEACE, LOVE, GRACE", "Ephesians 6:23-24",
           {4, 16, 54, colour_of(7, 4), 1, rows_14}),
    framed(15, "Prayer Is", "PRAYER IS", "", {5, 19, 43, colour_of(1, 3), 1, rows_15}),
    framed(16, "Prepare To Die", "PREPARE TO DIE!", "", {5, 17, 49, colour_of(11, 5), 1, rows_16}),
    framed(17, "Submit To One Another", "Submit to One Another", "Ephesians 5:20-21",
           {4, 15, 52, colour_of(7, 4), 1, rows_17}),
    framed(18, "The Battle Is The Lord's", "THE BATTLE IS THE LORD'S", "",
           {6, 16, 50, colour_of(11, 5), 1, rows_18}),
    custom(19, "The Cherokee Psalm", "THE CHEROKEE PSALM (PSALM 121)", "", grey_on_black,
           song_19_strokes),
    framed(20, "The Great Commission", "THE GREAT COMMISSION", "Matthew 28:19-20",
           {4, 23, 37, colour_of(10, 1), 2, rows_20}),
    framed(21, "The Lord Has Won!", "THE LORD HAS WON!", "",
           {4, 11, 59, colour_of(11, 5), 1, rows_21}),
    framed(22, "The Lord's Prayer", "THE LORD'S PRAYER", "",
           {4, 17, 47, colour_of(1, 3), 1, rows_22}),
    framed(23, "The Prayer Song", "THE PRAYER SONG", "", {5, 24, 32, colour_of(1, 3), 1, rows_23}),
    custom(24, "The Word", "THE WORD", "John 1:1-5", colour_of(1, 7), song_24_strokes),
    framed(25, "We Claim The Lost", "WE CLAIM THE LOST", "",
           {5, 14, 56, colour_of(1, 3), 1, rows_25}),
    framed(26, "We Shout The Victory", "WE SHOUT THE VICTORY", "",
           {4, 18, 47, colour_of(11, 5), 1, rows_26}),
    custom(27, "You Must Be Born Again", "YOU MUST BE BORN AGAIN", "John 3:3-8", colour_of(10, 1),
           song_27_strokes),
};

// This compares the counts only. The order of song_contents must also match the order of the
// records, since the two are joined by position.
static_assert(catalogue::song_contents.size() == song_count);

}  // namespace

std::span<const SongRecord> song_catalogue() {
  // Built on first use, never during static initialisation, so the songs' own files are ready.
  static const std::array<SongRecord, song_count> songs = [] {
    // The constexpr table cannot be changed, so the words and tunes go into a copy. The static
    // local is initialised once, even when several threads make the first call.
    std::array<SongRecord, song_count> all = screens;
    for (std::size_t i = 0; i < all.size(); ++i) {
      all[i].lyrics = catalogue::song_contents[i]->lyrics;
      all[i].melody = catalogue::song_contents[i]->melody;
    }
    return all;
  }();
  // The span refers to the static array, so it stays valid after the call, and later calls return
  // the same records.
  return songs;
}

const SongRecord& song_record(int number) {
  if (number < 1 || number > song_count) throw std::out_of_range("no song with this number");
  // Song n sits at index n - 1, so the records must stay in number order without gaps. The range
  // check comes first because 0 would turn into a huge index in the cast.
  return song_catalogue()[static_cast<std::size_t>(number - 1)];
}

}  // namespace velloran::app

namespace velloran::app::catalogue {

const SongContent& song_content(int number) {
  if (number < 1 || number > song_count) throw std::out_of_range("no song with this number");
  // Reads the content table directly, without building the joined catalogue, and follows the same
  // rule of song n at index n - 1.
  return *song_contents[static_cast<std::size_t>(number - 1)];
}

}  // namespace velloran::app::catalogue
