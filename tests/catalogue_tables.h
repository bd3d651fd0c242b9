/*
 * Supplies constant tables, keyed by song number, that a test can lay beside the catalogue's own
 * records. The general rows and the tune rows stand in number order from 1 without gaps, so they
 * can be indexed with number - 1, whereas the frames and the hand-placed screens cover separate
 * sets of songs and have to be searched by number. Screen rows and columns count from 1. The
 * number of lyric lines is held twice, and must agree with the letters L in a frame's row pattern
 * or with the length of a custom screen's list of places.
 */
#pragma once
// What the catalogue must hold, written out on its own so that the catalogue's tests compare the
// songs' files against it: each song's titles, reference, screen kind, clear colour, lyric lines
// and prompt row; the framed songs' boxes; where the custom songs show their texts; the number of
// phrases, notes and rests of each tune and how its first phrase opens. A change to one of these
// is a change to the program's screens or tunes, made here as well as in the song's file.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/catalogue/song_content.h"

namespace velloran::app::catalogue_tables {

struct Entry {
  int number;
  std::string_view menu_title;
  std::string_view title;
  // Empty when the song shows no reference; a framed song must then have no R in its row pattern,
  // and a custom one no reference place.
  std::string_view reference;
  SongLayout layout;
  TextAttribute clear_colour;
  int lyric_lines;
  // Has to lie below the box of a framed song: song 1 ends its box on row 17 and prompts on row
  // 24.
  int prompt_row;
};

inline constexpr SongLayout F = SongLayout::framed;
inline constexpr SongLayout C = SongLayout::custom;

// Position matters as well as number: the tests compare row i with song i and also read
// entries[number - 1], so a new song goes in at its own place.
inline constexpr Entry entries[] = {
    {1, "Chosen People", "CHOSEN PEOPLE", "1 Peter 2:9", F, colour_of(7, 0), 7, 24},
    {2, "Do Your Best", "DO YOUR BEST", "2 Timothy 2:15", F, colour_of(7, 0), 4, 25},
    {3, "Don't Be Afraid", "DON'T BE AFRAID", "Philippians 1:28", F, colour_of(7, 0), 4, 25},
    {4, "For I Am Convinced", "FOR I AM CONVINCED", "Romans 8:38-39", F, colour_of(7, 0), 9, 25},
    {5, "Freedom!", "FREEDOM", "Galatians 5:1", C, colour_of(7, 0), 8, 25},
    {6, "God Has Made Us What We Are", "GOD HAS MADE US WHAT WE ARE", "Ephesians 2:10", C,
     colour_of(7, 0), 7, 25},
    {7, "Good Sense", "GOOD SENSE", "Matthew 7:6", F, colour_of(7, 0), 4, 25},
    {8, "I Can Talk To Jesus", "I CAN TALK TO JESUS", "", F, colour_of(7, 0), 5, 25},
    {9, "In Conclusion", "IN CONCLUSION", "Philippians 4:8", F, colour_of(7, 0), 6, 25},
    {10, "Live A Life Of Love", "LIVE A LIFE OF LOVE", "Ephesians 5:2", F, colour_of(7, 0), 5, 25},
    {11, "Look Up!", "LOOK UP!", "Mark 13:26-27, 33", F, colour_of(7, 0), 7, 25},
    {12, "More Than Conquerors", "MORE THAN CONQUERORS", "", F, colour_of(7, 0), 8, 25},
    {13, "One Body", "ONE BODY", "Ephesians 4:4-6", C, colour_of(7, 0), 9, 25},
    {14, "Peace, Love, Grace", "PEACE, LOVE, GRACE", "Ephesians 6:23-24", F, colour_of(7, 0), 4,
     25},
    {15, "Prayer Is", "PRAYER IS", "", F, colour_of(7, 0), 4, 25},
    {16, "Prepare To Die", "PREPARE TO DIE!", "", F, colour_of(7, 0), 4, 25},
    {17, "Submit To One Another", "Submit to One Another", "Ephesians 5:20-21", F, colour_of(7, 0),
     4, 25},
    {18, "The Battle Is The Lord's", "THE BATTLE IS THE LORD'S", "", F, colour_of(7, 0), 4, 25},
    {19, "The Cherokee Psalm", "THE CHEROKEE PSALM (PSALM 121)", "", C, colour_of(7, 0), 16, 25},
    {20, "The Great Commission", "THE GREAT COMMISSION", "Matthew 28:19-20", F, colour_of(7, 0), 8,
     25},
    {21, "The Lord Has Won!", "THE LORD HAS WON!", "", F, colour_of(7, 0), 4, 25},
    {22, "The Lord's Prayer", "THE LORD'S PRAYER", "", F, colour_of(7, 0), 8, 25},
    {23, "The Prayer Song", "THE PRAYER SONG", "", F, colour_of(7, 0), 4, 25},
    {24, "The Word", "THE WORD", "John 1:1-5", C, colour_of(1, 7), 13, 25},
    {25, "We Claim The Lost", "WE CLAIM THE LOST", "", F, colour_of(7, 0), 4, 25},
    {26, "We Shout The Victory", "WE SHOUT THE VICTORY", "", F, colour_of(7, 0), 5, 25},
    {27, "You Must Be Born Again", "YOU MUST BE BORN AGAIN", "John 3:3-8", C, colour_of(10, 1), 12,
     25},
};

// The texts of the scripture index page, which lists every reference a song shows.
inline constexpr std::string_view scripture_index[] = {
    "1 Peter 2:9",       "1 Samuel 17:45",    "1 Samuel 17:47",    "2 Corinthians 13:5",
    "2 Timothy 2:15",    "Ephesians 2:10",    "Ephesians 4:4-6",   "Ephesians 5:2",
    "Ephesians 5:20-21", "Ephesians 6:23-24", "Galatians 5:1",     "Galatians 5:25-26",
    "John 1:1-5",        "John 3:3-8",        "Mark 13:26-27, 33", "Matthew 28:19-20",
    "Matthew 6:9-13",    "Matthew 7:21",      "Matthew 7:6",       "Philippians 1:28",
    "Philippians 4:8",   "Psalm 121",         "Romans 8:28",       "Romans 8:37",
    "Romans 8:38-39",    "Various",
};

// The frame of one song. Its bottom follows from the other values as top + number of interior rows
// + 1: song 1 has 12 letters in its pattern, and 4 + 12 + 1 = 17.
struct Box {
  int number;
  int top;
  int left;
  // Counts the cells between the two side borders, so the right border stands at left +
  // inner_width + 1; for song 1 that is 12 + 59 + 1 = 72.
  int inner_width;
  int bottom;
  TextAttribute colour;
  std::string_view rows;  // B blank, T title, R reference, L lyric
  // Spaces between the left border and the first letter of the title.
  int title_pad;
  int reference_pad;  // -1: no reference row
  // Spaces before a lyric line. With one blank kept before the right border, the widest line is
  // inner_width - lyric_indent - 1: 54 - 2 - 1 = 51 characters for song 3.
  int lyric_indent;
};

// Holds a row for each framed song and none for a custom one, so the numbers have gaps (5 and 6
// are missing) and a position says nothing about the song.
inline constexpr Box boxes[] = {
    {1, 4, 12, 59, 17, colour_of(5, 7), "BTRBLLLLLLLB", 23, 24, 1},
    {2, 5, 12, 58, 15, colour_of(5, 7), "BTRBLLLLB", 21, 20, 1},
    {3, 4, 14, 54, 14, colour_of(14, 6), "BTRBLLLLB", 17, 17, 2},
    {4, 3, 18, 46, 18, colour_of(13, 1), "BTRBLLLLLLLLLB", 15, 17, 1},
    {7, 5, 16, 52, 15, colour_of(14, 6), "BTRBLLLLB", 20, 20, 1},
    {8, 5, 21, 41, 15, colour_of(1, 3), "BTBLLLLLB", 11, -1, 1},
    {9, 3, 16, 50, 15, colour_of(15, 1), "BTRBLLLLLLB", 19, 18, 1},
    {10, 7, 29, 22, 18, colour_of(15, 4), "BTRBLLLLLB", 1, 4, 1},
    {11, 6, 20, 42, 19, colour_of(11, 1), "BTRBLLLLLLLB", 17, 12, 1},
    {12, 3, 17, 46, 17, colour_of(11, 5), "BTBBLLLLLLLLB", 14, -1, 1},
    {14, 4, 16, 54, 14, colour_of(7, 4), "BTRBLLLLB", 16, 16, 1},
    {15, 5, 19, 43, 14, colour_of(1, 3), "BTBLLLLB", 16, -1, 1},
    {16, 5, 17, 49, 14, colour_of(11, 5), "BTBLLLLB", 16, -1, 1},
    {17, 4, 15, 52, 14, colour_of(7, 4), "BTRBLLLLB", 14, 16, 1},
    {18, 6, 16, 50, 15, colour_of(11, 5), "BTBLLLLB", 13, -1, 1},
    {20, 4, 23, 37, 18, colour_of(10, 1), "BTRBLLLLLLLLB", 8, 10, 2},
    {21, 4, 11, 59, 13, colour_of(11, 5), "BTBLLLLB", 22, -1, 1},
    {22, 4, 17, 47, 17, colour_of(1, 3), "BTBLLLLLLLLB", 14, -1, 1},
    {23, 5, 24, 32, 14, colour_of(1, 3), "BTBLLLLB", 8, -1, 1},
    {25, 5, 14, 56, 14, colour_of(1, 3), "BTBLLLLB", 17, -1, 1},
    {26, 4, 18, 47, 14, colour_of(11, 5), "BTBLLLLLB", 13, -1, 1},
};

// Where a custom song shows a text: the cell of its first character and its colour.
struct Place {
  int row;
  int column;
  TextAttribute colour;
};

struct CustomScreen {
  int number;
  std::size_t strokes;
  TextAttribute last_colour;  // in force when the prompt comes
  // Without a value the text must not appear on the screen at all, as with the reference of song
  // 19.
  std::optional<Place> title;
  std::optional<Place> reference;
  // Element k is the place of lyric line k + 1; `longest` runs parallel to it and needs the same
  // length.
  std::vector<Place> lyrics;
  std::vector<int> longest;  // per lyric line, the most characters its place allows
};

inline std::vector<Place> lyric_places(std::vector<int> rows, int column, TextAttribute colour) {
  std::vector<Place> places;
  for (int row : rows) places.push_back({row, column, colour});
  return places;
}

// The list is built on the first call and then kept unchanged until the program ends, so a pointer
// to one of its elements stays good. The widths follow from the columns: a line of song 5 starts
// at column 20 and may hold 48 characters, so it ends at column 67, just before the border on
// column 68.
inline const std::vector<CustomScreen>& custom_screens() {
  static const std::vector<CustomScreen> screens = {
      {5, 44, colour_of(4, 0), Place{4, 39, colour_of(9, 0)}, Place{5, 36, colour_of(9, 0)},
       lyric_places({7, 8, 9, 10, 12, 13, 14, 15}, 20, colour_of(9, 0)), std::vector<int>(8, 48)},
      {6, 9, colour_of(3, 0), Place{5, 25, colour_of(3, 0)}, Place{6, 32, colour_of(3, 0)},
       lyric_places({8, 9, 10, 11, 12, 13, 14}, 24, colour_of(3, 0)), std::vector<int>(7, 56)},
      {13, 11, colour_of(13, 0), Place{4, 37, colour_of(13, 0)}, Place{5, 33, colour_of(13, 0)},
       lyric_places({7, 8, 9, 10, 12, 13, 14, 16, 17}, 15, colour_of(13, 0)),
       std::vector<int>(9, 65)},
      {19, 23, colour_of(0, 7), Place{2, 27, colour_of(0, 7)}, std::nullopt,
       lyric_places({4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22}, 23,
                    colour_of(0, 7)),
       std::vector<int>(16, 41)},
      {24, 63, colour_of(7, 0), Place{3, 40, colour_of(1, 7)}, Place{4, 39, colour_of(1, 7)},
       lyric_places({6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21}, 19, colour_of(1, 7)),
       std::vector<int>(13, 50)},
      {27,
       19,
       colour_of(7, 0),
       Place{2, 30, colour_of(10, 1)},
       Place{3, 37, colour_of(10, 1)},
       {{5, 2, colour_of(10, 1)},
        {6, 6, colour_of(10, 1)},
        {8, 2, colour_of(10, 1)},
        {9, 11, colour_of(10, 1)},
        {11, 2, colour_of(10, 1)},
        {12, 6, colour_of(10, 1)},
        {14, 2, colour_of(10, 1)},
        {15, 11, colour_of(10, 1)},
        {17, 2, colour_of(10, 1)},
        {18, 6, colour_of(10, 1)},
        {20, 2, colour_of(10, 1)},
        {21, 11, colour_of(10, 1)}},
       {78, 74, 78, 69, 78, 74, 78, 69, 78, 74, 78, 69}},
  };
  return screens;
}

// The background a custom song's screen shows in each cell.
inline int custom_background(int number, int row, int column) {
  switch (number) {
    case 19:
      return row <= 22 && column >= 21 && column <= 63 ? 7 : 0;
    case 24:
      // Song 24 is cleared to colour_of(1, 7), yet 0 is expected outside this panel, so its
      // strokes have to paint the margins as well.
      return row >= 2 && row <= 22 && column >= 17 && column <= 68 ? 7 : 0;
    case 27:
      // The clear colour gives background 1 everywhere, so rows 23 to 25 turn to 0 only if strokes
      // cover them in full.
      return row <= 22 ? 1 : 0;
    default:
      return 0;
  }
}

// Totals over the whole tune, not per phrase. Song 18, with tempo 120 and two opening rests, must
// begin with T120, two rests, the octave setting and then its first note.
struct Melody {
  int number;
  std::size_t phrases;
  int tempo;          // 0: sets none
  int opening_rests;  // rests before the octave setting
  int notes;
  int rests;
};

// Kept in number order without gaps because the tests read melodies[number - 1].
inline constexpr Melody melodies[] = {
    {1, 3, 120, 0, 47, 3},    {2, 2, 120, 1, 46, 1},  {3, 2, 120, 0, 41, 0},
    {4, 3, 60, 0, 55, 1},     {5, 4, 60, 1, 67, 5},   {6, 2, 120, 1, 48, 1},
    {7, 2, 80, 1, 37, 3},     {8, 3, 60, 0, 41, 2},   {9, 3, 80, 1, 39, 5},
    {10, 1, 0, 0, 26, 1},     {11, 3, 60, 2, 43, 4},  {12, 2, 100, 1, 43, 5},
    {13, 4, 60, 1, 64, 2},    {14, 2, 80, 0, 36, 1},  {15, 3, 60, 0, 37, 3},
    {16, 3, 60, 0, 38, 2},    {17, 3, 80, 0, 44, 3},  {18, 2, 120, 2, 47, 2},
    {19, 6, 120, 0, 126, 14}, {20, 3, 120, 0, 57, 1}, {21, 3, 0, 1, 53, 1},
    {22, 4, 60, 0, 54, 17},   {23, 2, 120, 0, 24, 0}, {24, 5, 120, 0, 103, 0},
    {25, 3, 70, 0, 45, 0},    {26, 3, 60, 0, 37, 6},  {27, 12, 60, 0, 223, 0},
};

}  // namespace velloran::app::catalogue_tables
