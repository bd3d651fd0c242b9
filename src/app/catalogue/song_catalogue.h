#pragma once
// The songs: constant data built into the program, each song's record in its own file
// songs/NN-name.cpp (song_content.h says what a record holds).
//
// Adding a song
// -------------
// 1. Write its file songs/NN-name.cpp, NN its number: copy a song of the same kind of screen
//    (framed or custom) and change its record. The build picks up every file in songs/.
// 2. Name it below, in `song_list`, at its place in the menu: the songs after it move up one
//    number, and their `.number` with them.
// 3. Give it its rows in the tables that the catalogue's tests hold the songs to
//    (tests/catalogue_tables.h).
// 4. A song that shows a reference not yet on the scripture index page adds it there
//    (scripture_index.cpp, and its expected screen in tests/app_expected_screens.h).
// 5. A song more or fewer: the index menu (index_menu.cpp) has a place for each of 27 songs, and
//    the help text (command_line.cpp) and the manual (docs/velloran.1) say how many there are;
//    a static_assert beside each stops the build until they are changed. The menu's expected
//    screen (tests/app_expected_screens.h) and the tests that type its choices
//    (tests/app_flow_test.cpp) change with the menu.
// Everything else (the menu's choices, the command line's song numbers, the exports of the whole
// collection, the tests of every song) follows `song_list`. HACKING.md has the whole recipe.

#include <array>
#include <span>

#include "app/catalogue/song_content.h"

namespace velloran::app {

namespace catalogue {

extern const SongRecord song_01, song_02, song_03, song_04, song_05, song_06, song_07, song_08,
    song_09, song_10, song_11, song_12, song_13, song_14, song_15, song_16, song_17, song_18,
    song_19, song_20, song_21, song_22, song_23, song_24, song_25, song_26, song_27;

// The songs in menu order, entry k - 1 holding song k. Addresses only, so the list is constant
// although the songs are defined in their own files.
inline constexpr std::array song_list = {
    &song_01, &song_02, &song_03, &song_04, &song_05, &song_06, &song_07, &song_08, &song_09,
    &song_10, &song_11, &song_12, &song_13, &song_14, &song_15, &song_16, &song_17, &song_18,
    &song_19, &song_20, &song_21, &song_22, &song_23, &song_24, &song_25, &song_26, &song_27,
};

}  // namespace catalogue

inline constexpr int song_count = static_cast<int>(catalogue::song_list.size());

// All the songs, entry k - 1 holding song k.
std::span<const SongRecord> song_catalogue();
// The song with this number, 1 to song_count.
const SongRecord& song_record(int number);

}  // namespace velloran::app
