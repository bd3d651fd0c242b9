// The song screens: every song drawn cell for cell from its catalogue record, played note for
// note, prompted on its own row in the colour its drawing leaves, replayed and left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/screen_flow.h"
#include "app/song_drawing.h"
#include "app/song_screen.h"
#include "music/music_string.h"
#include "sim_music.h"

namespace velloran::testing {
namespace {

using app::SongRecord;
using platform::cell_index;
using platform::CellMemory;
using platform::ScreenCell;

// The screen a song must show, written cell by cell from the record's geometry or strokes
// (independently of the console's printing).
CellMemory expected_song_screen(const SongRecord& song) {
  // The background comes first, because the box or the strokes overwrite only their own cells and
  // the rest must stay blank in the clearing colour.
  CellMemory cells;
  cells.fill(ScreenCell{' ', song.clear_colour});
  // `column` is a copy that moves on with each character. There is no wrapping or scrolling, so
  // the text has to fit on its row.
  auto put = [&cells](int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) {
      cells[cell_index(row, column++)] = {static_cast<std::uint8_t>(c), attribute};
    }
  };
  if (song.layout == app::SongLayout::framed) {
    // The inner width leaves out both sides, and the row count leaves out top and bottom. A box at
    // column 12 with inner width 59 has its right side at 72; one at row 4 with 12 rows has its
    // bottom at 17.
    const int right = song.box_left + song.inner_width + 1;
    const int bottom = song.box_top + static_cast<int>(song.rows.size()) + 1;
    for (int row = song.box_top; row <= bottom; ++row) {
      for (int column = song.box_left; column <= right; ++column) {
        const bool top = row == song.box_top;
        const bool low = row == bottom;
        const bool side = column == song.box_left || column == right;
        // A cell inside the frame stays a space. The edge tests leave the corners out, and the
        // four corner tests cannot overlap, so at most one of these codes is set. They are the
        // double-line characters of code page 437.
        int code = ' ';
        if ((top || low) && !side) code = 205;
        if (!top && !low && side) code = 186;
        if (top && column == song.box_left) code = 201;
        if (top && column == right) code = 187;
        if (low && column == song.box_left) code = 200;
        if (low && column == right) code = 188;
        cells[cell_index(row, column)] = {static_cast<std::uint8_t>(code), song.box_colour};
      }
    }
    // Advances only on lyric rows, so blank rows between verses do not skip a line. The record
    // needs at least as many lyrics as it has lyric rows.
    std::size_t lyric = 0;
    for (std::size_t i = 0; i < song.rows.size(); ++i) {
      const int row = song.box_top + 1 + static_cast<int>(i);
      const app::BoxRow& box_row = song.rows[i];
      const int inside = song.box_left + 1;
      // Title and reference rows bring their own padding, while the lyric rows share one indent
      // for the whole song.
      switch (box_row.kind) {
        case app::BoxRowKind::blank:
          break;
        case app::BoxRowKind::title:
          put(row, inside + box_row.pad, song.title, song.box_colour);
          break;
        case app::BoxRowKind::reference:
          put(row, inside + box_row.pad, song.reference, song.box_colour);
          break;
        case app::BoxRowKind::lyric:
          put(row, inside + song.lyric_indent, song.lyrics[lyric++], song.box_colour);
          break;
      }
    }
  } else {
    for (const app::ScreenStroke& stroke : song.strokes) {
      int column = stroke.column;
      // Works on `column` by reference, so each piece begins where the previous one ended and a
      // stroke can be built from several pieces.
      auto emit = [&](std::string_view text) {
        put(stroke.row, column, text, stroke.colour);
        column += static_cast<int>(text.size());
      };
      for (const app::StrokePiece& piece : stroke.content) {
        using Kind = app::StrokePiece::Kind;
        // `count` changes its meaning with the kind: a number of characters for spaces and
        // repeats, a lyric's number for lyrics, and a width measured from the stroke's start for
        // fill_to.
        switch (piece.kind) {
          case Kind::spaces:
            emit(std::string(piece.count, ' '));
            break;
          case Kind::character:
            emit(std::string(1, static_cast<char>(piece.code)));
            break;
          case Kind::repeated:
            emit(std::string(piece.count, static_cast<char>(piece.code)));
            break;
          case Kind::title:
            emit(song.title);
            break;
          case Kind::reference:
            emit(song.reference);
            break;
          case Kind::lyric:
            // Lyrics are numbered from 1 here, so count 1 is lyrics[0] and 0 is not valid.
            emit(song.lyrics[piece.count - 1]);
            break;
          case Kind::fill_to:
            // For a stroke at column 10 with count 30 that has reached column 25, this gives 15
            // spaces, and the next piece starts at column 40. If the stroke is already past that
            // point, the limit of 0 prevents a negative length.
            emit(std::string(std::max(0, stroke.column + piece.count - column), ' '));
            break;
        }
      }
    }
  }
  return cells;
}

// The colour in force when the first prompt is shown.
std::uint8_t prompt_colour(const SongRecord& song) {
  // The numbered songs leave a colour of their own in force after drawing, so it is written out
  // here; the others prompt in the box colour. A song whose drawing ends in another colour needs
  // its own case.
  switch (song.number) {
    case 5:
      return app::colour_of(4, 0);
    case 6:
      return app::colour_of(3, 0);
    case 13:
      return app::colour_of(13, 0);
    case 19:
      return app::colour_of(0, 7);
    case 24:
    case 27:
      return app::colour_of(7, 0);
    default:
      return song.box_colour;
  }
}

// Every note and rest of a melody, interpreted from `state` as playing it would.
std::vector<music::NoteEntry> notes_of(const SongRecord& song, music::MusicState& state) {
  std::vector<music::NoteEntry> notes;
  // The same state passes through all phrases, so a tempo set in the first still holds in the
  // last. The caller also receives the final state and can compare its tempo.
  for (std::string_view phrase : song.melody) {
    const music::Interpretation read = music::interpret_music(phrase, state);
    // The message is built only when the check fails, that is when an error is present, so reading
    // its cause is valid there.
    EXPECT_FALSE(read.error) << "song " << song.number << ": " << read.error->cause;
    notes.insert(notes.end(), read.notes.begin(), read.notes.end());
  }
  return notes;
}

void expect_screen(const CellMemory& actual, const CellMemory& expected, int song) {
  for (int row = 1; row <= platform::screen_rows; ++row) {
    for (int column = 1; column <= platform::screen_columns; ++column) {
      const ScreenCell a = actual[cell_index(row, column)];
      const ScreenCell e = expected[cell_index(row, column)];
      if (a != e) {
        ADD_FAILURE() << "song " << song << " row " << row << " column " << column << ": code "
                      << int(a.code) << " attribute " << int(a.attribute) << ", expected code "
                      << int(e.code) << " attribute " << int(e.attribute);
        // Stops at the first difference, since a picture shifted by one row would otherwise report
        // a failure for nearly every cell.
        return;
      }
    }
  }
}

// The parameter is the song's number, so a failing case can be matched directly to its catalogue
// record.
class SongScreen : public SimMusic, public ::testing::WithParamInterface<int> {
 protected:
  const SongRecord& song() const { return app::song_record(GetParam()); }
};

TEST_P(SongScreen, IsDrawnCellForCellWithoutScrolling) {
  app::draw_song_screen(song());
  expect_screen(pc.screen(), expected_song_screen(song()), song().number);
  EXPECT_EQ(console::text_screen().current_attribute, prompt_colour(song()));
}

TEST_P(SongScreen, PlaysItsMelodyWithoutAGapThenPromptsOnItsRow) {
  // The answer is waiting before the song starts, so the prompt is answered without delay.
  pc.type("X\r");
  // The expected tones are counted from this moment, so time spent on drawing before the first
  // note would make the comparison fail.
  const std::uint64_t start = pc.now();
  EXPECT_EQ(app::show_song(song().number), app::ReplayChoice::Exit);
  // Lets the clock run on after the song screen is left, so that notes still to come reach the log
  // before it is compared.
  pc.advance_to(pc.now() + platform::sim::clocks_from_seconds(120));

  music::MusicState state;
  const std::vector<music::NoteEntry> notes = notes_of(song(), state);
  EXPECT_EQ(tones(), tones_of(notes, start)) << "song " << song().number;
  EXPECT_EQ(music::music_state().tempo, state.tempo);

  // The prompt and the typed answer stay on their row; the Enter scrolled rows 1-24 by one.
  const int row = song().prompt_row == 25 ? 25 : song().prompt_row - 1;
  EXPECT_EQ(pc.row_text(row).substr(0, 3), "? X") << "song " << song().number;
  for (int column = 1; column <= 3; ++column) {
    EXPECT_EQ(pc.cell(row, column).attribute, prompt_colour(song())) << "song " << song().number;
  }
  const CellMemory drawn = expected_song_screen(song());
  // Row 1 must now show what was drawn on row 2, which proves a scroll of exactly one row.
  for (int column = 1; column <= platform::screen_columns; ++column) {
    EXPECT_EQ(pc.cell(1, column), drawn[cell_index(2, column)]) << "song " << song().number;
  }
}

TEST_P(SongScreen, ReplayAndRejectionShowTheRightPictures) {
  // Each answer is typed long after the melody has ended, so every prompt waits and shows.
  std::vector<CellMemory> at_prompts;
  // Keeps a picture whenever the screen is presented with the cursor shown, leaving out repeats of
  // the last one. This catches prompts that are gone again by the time visit returns.
  pc.on_present = [&] {
    if (pc.cursor_shown() && (at_prompts.empty() || at_prompts.back() != pc.screen())) {
      at_prompts.push_back(pc.screen());
    }
  };
  const std::uint64_t later = platform::sim::clocks_from_seconds(600);
  // RR is not exactly R and is rejected. The R then ends the first visit, and the X answers the
  // second one, which has drawn the song again.
  pc.type("RR\r", pc.now() + later);
  pc.type("R\r", pc.now() + 2 * later);
  pc.type("X\r", pc.now() + 3 * later);
  const app::ScreenFlow here{app::FlowState::SongScreen, song().number};
  EXPECT_EQ(app::visit(here), here);
  EXPECT_EQ(app::visit(here), (app::ScreenFlow{app::FlowState::IndexMenu, 0}));
  // The hook refers to a vector local to this test, while `pc` belongs to the fixture and lives
  // longer, so it is taken off here.
  pc.on_present = nullptr;

  CellMemory prompt = expected_song_screen(song());
  prompt[cell_index(song().prompt_row, 1)] = {'?', prompt_colour(song())};
  prompt[cell_index(song().prompt_row, 2)] = {' ', prompt_colour(song())};
  CellMemory rejected;
  rejected.fill(ScreenCell{' ', 0x07});
  const std::string message = "R or X only, please!";
  for (std::size_t i = 0; i < message.size(); ++i) {
    // The message has 20 characters, so it fills columns 30 to 49. Attribute 4F is bright white on
    // red.
    rejected[cell_index(13, 30 + static_cast<int>(i))] = {static_cast<std::uint8_t>(message[i]),
                                                          0x4F};
  }
  rejected[cell_index(song().prompt_row, 1)] = {'?', 0x4F};
  rejected[cell_index(song().prompt_row, 2)] = {' ', 0x4F};

  // The first picture of each prompt: the song, the rejection, the song drawn again.
  std::vector<CellMemory> firsts;
  for (const CellMemory& picture : at_prompts) {
    const ScreenCell mark = picture[cell_index(song().prompt_row, 1)];
    const ScreenCell after = picture[cell_index(song().prompt_row, 3)];
    // A blank third column means that nothing has been typed yet, so pictures with part of an
    // answer are left out.
    if (mark.code == '?' && (after.code == ' ' || after == ScreenCell{})) {
      if (firsts.empty() || firsts.back() != picture) firsts.push_back(picture);
    }
  }
  // Must be an ASSERT: with fewer than three pictures the indexing below would read past the end.
  ASSERT_GE(firsts.size(), 3u) << "song " << song().number;
  expect_screen(firsts[0], prompt, song().number);
  expect_screen(firsts[1], rejected, song().number);
  expect_screen(firsts[2], prompt, song().number);
}

// The end of Range is exclusive, hence the + 1 to include the last song.
INSTANTIATE_TEST_SUITE_P(EverySong, SongScreen, ::testing::Range(1, app::song_count + 1));

class SongSettings : public SimMusic {};

TEST_F(SongSettings, CarryOverFromSongToSong) {
  // Song 10 sets no tempo: first after start-up it plays at 120, after song 4 at 60, and so on
  // its replay.
  pc.type("X\r");
  app::show_song(10);
  EXPECT_EQ(music::music_state().tempo, 120);
  // One answer for each of the next three showings: X leaves song 4, R ends the first showing of
  // song 10, and X the second.
  pc.type("X\rR\rX\r");
  app::show_song(4);
  EXPECT_EQ(music::music_state().tempo, 60);
  const std::size_t before = tones().size();
  app::show_song(10);
  app::show_song(10);
  EXPECT_EQ(music::music_state().tempo, 60);
  music::MusicState at_60;
  at_60.tempo = 60;
  // Both fields must be set together, since the note lengths depend on the ticks. At tempo 60 a
  // quarter note lasts one second and a whole note four, which is four minutes divided by 60.
  at_60.whole_note_ticks = music::ticks_in_four_minutes / 60;
  const std::vector<music::NoteEntry> notes = notes_of(app::song_record(10), at_60);
  // The first note of song 10 after song 4 lasts as long as tempo 60 makes it.
  const auto log = tones();
  ASSERT_GT(log.size(), before + 2);
  std::uint64_t first_note_start = 0;
  // Starts behind the events logged up to the end of song 4 and looks for the first tone with the
  // pitch of song 10's opening note. The next event in the log marks the end of that note.
  for (std::size_t i = before; i < log.size(); ++i) {
    if (log[i].kind == platform::sim::ToneEvent::Kind::divisor &&
        log[i].divisor == notes[0].tone_divisor) {
      first_note_start = log[i].time;
      EXPECT_EQ(log[i + 1].time - first_note_start,
                platform::sim::player_ticks(notes[0].sounding_ticks));
      break;
    }
  }
  // Still 0 if the loop found no such tone, in which case the length was never checked.
  EXPECT_NE(first_note_start, 0u);
}

// The other drawing tests take their expectation from the record itself, so they would follow a
// changed record. These written-out numbers hold song 1 to a fixed box, prompt row and phrase
// count.
TEST_F(SongSettings, SongOneBoxAndPrompt) {
  app::draw_song_screen(app::song_record(1));
  for (int row = 4; row <= 17; ++row) {
    for (int column = 12; column <= 72; ++column) {
      EXPECT_EQ(pc.cell(row, column).attribute, app::colour_of(5, 7)) << row << "," << column;
    }
  }
  EXPECT_EQ(app::song_record(1).prompt_row, 24);
  EXPECT_EQ(app::song_record(1).melody.size(), 3u);
}

}  // namespace
}  // namespace velloran::testing
