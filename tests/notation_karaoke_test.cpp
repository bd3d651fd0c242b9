// The words as they are sung: the line and the marked syllable at given player ticks, as the
// alignment of syllables to notes says; and the tick counter on the simulated PC, which keeps
// the schedule's place when the player stops between melodies and starts again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/karaoke_line.h"
#include "cli/notation/score.h"
#include "made_lyrics.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "sim_music.h"

namespace velloran::testing {
namespace {

using cli::notation::KaraokeView;
using cli::notation::Lyric;
using cli::notation::Syllabic;

// Song 10's one phrase opens C F G | A2 F | B-flat A G | A2. | C B-flat A | G2 ... and has one
// rest (P4): test words for its first seven notes, "life" held over the fifth.
cli::notation::Score song_10_with_words() {
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), sung("a"), sung("li", Syllabic::begin), sung("fe,\x1b", Syllabic::end), held(),
       sung("walk"), sung("on")}};
  auto score = cli::notation::score_of(app::song_record(10), stanzas);
  EXPECT_TRUE(score.ok());
  return *score;
}

TEST(KaraokeLine, TheSyllableMarkedIsTheOneTheAlignmentGives) {
  const cli::notation::Score score = song_10_with_words();
  const auto& notes = score.notes;
  std::size_t rest = 0;
  while (notes[rest].pitch) ++rest;
  // The line shows the control byte as '?', never raw.
  const std::string line = "Live a life,? walk on";
  struct Case {
    std::uint64_t tick;
    std::optional<std::size_t> begin;
    std::size_t end;
  };
  const Case cases[] = {
      {0, 0, 4},                                              // "Live" from its first tick
      {notes[0].onset_tick + notes[0].sounding_ticks, 0, 4},  // and in its silent part
      {notes[1].onset_tick, 5, 6},                            // "a"
      {notes[2].onset_tick + 1, 7, 9},                        // "li"
      {notes[3].onset_tick, 9, 13},                           // "fe,?"
      {notes[4].onset_tick + 5, 9, 13},                       // held over the next note
      {notes[5].onset_tick, 14, 18},                          // "walk"
      {notes[6].onset_tick, 19, 21},                          // "on"
      {notes[7].onset_tick, std::nullopt, 0},                 // a note the stanza does not sing
      {notes[rest].onset_tick, std::nullopt, 0},              // the rest
      {score.total_ticks, std::nullopt, 0},                   // after the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tick " + std::to_string(c.tick));
    const KaraokeView view = cli::notation::karaoke_view(score, 0, c.tick);
    EXPECT_EQ(view.line, line);
    EXPECT_EQ(view.line_number, 0);
    EXPECT_EQ(view.mark_begin, c.begin);
    if (c.begin) {
      EXPECT_EQ(view.mark_end, c.end);
    }
  }
  EXPECT_EQ(cli::notation::marked_line(cli::notation::karaoke_view(score, 0, notes[1].onset_tick)),
            "Live \x1b[7m"
            "a\x1b[27m life,? walk on");
}

// A line of the song that ends on a hold, inside the phrase: the held syllable stays on its line,
// the next line shows from its first syllable.
TEST(KaraokeLine, LinesEndWhereTheWordsSay) {
  Lyric line_ending_hold = held();
  line_ending_hold.line_end = true;
  const std::vector<cli::notation::StanzaWords> stanzas = {
      {sung("Live"), sung("a"), sung("li", Syllabic::begin), sung("fe", Syllabic::end),
       line_ending_hold, sung("walk"), sung("on")}};
  const auto score = cli::notation::score_of(app::song_record(10), stanzas);
  ASSERT_TRUE(score.ok());
  const auto& notes = score->notes;
  const KaraokeView holding = cli::notation::karaoke_view(*score, 0, notes[4].onset_tick);
  EXPECT_EQ(holding.line, "Live a life");
  EXPECT_EQ(holding.line_number, 0);
  EXPECT_EQ(holding.mark_begin, 9u);  // "fe"
  const KaraokeView next = cli::notation::karaoke_view(*score, 0, notes[5].onset_tick);
  EXPECT_EQ(next.line, "walk on");
  EXPECT_EQ(next.line_number, 1);
  EXPECT_EQ(next.mark_begin, 0u);
  EXPECT_EQ(next.mark_end, 4u);
}

TEST(KaraokeLine, ALongLineIsCutAroundTheSyllableSung) {
  KaraokeView view;
  view.line_number = 0;
  view.line = "one two three four five six seven";  // 33 characters
  const struct {
    std::optional<std::size_t> mark_begin;
    std::size_t mark_end;
    std::size_t columns;
    std::string line;
    std::optional<std::size_t> fitted_begin;
    std::size_t fitted_end;
  } cases[] = {
      {0, 3, 40, "one two three four five six seven", 0, 3},  // fits whole
      {0, 3, 12, "one two thre", 0, 3},                       // from the start
      {14, 18, 12, "ree four fiv", 4, 8},                     // "four" a third of the way in
      {28, 33, 12, "ve six seven", 7, 12},                    // the end, no further
      {std::nullopt, 0, 12, "one two thre", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    view.mark_begin = c.mark_begin;
    view.mark_end = c.mark_end;
    const KaraokeView fitted = cli::notation::fit_to_width(view, c.columns);
    EXPECT_EQ(fitted.line, c.line);
    EXPECT_EQ(fitted.mark_begin, c.fitted_begin);
    if (c.fitted_begin) {
      EXPECT_EQ(fitted.mark_end, c.fitted_end);
    }
  }
  // A multi-byte character counts once and is never split.
  KaraokeView accented;
  accented.line = "caf\u00e9 au lait";
  accented.mark_begin = 0;
  accented.mark_end = 5;
  EXPECT_EQ(cli::notation::fit_to_width(accented, 4).line, "caf\u00e9");
}

TEST(KaraokeLine, ASongWithoutWordsShowsNoLine) {
  const auto score = cli::notation::score_of(app::song_record(10), {});
  ASSERT_TRUE(score.ok());
  EXPECT_EQ(cli::notation::karaoke_view(*score, 0, 0), KaraokeView{});
}

TEST(KaraokeLine, NotesAreFoundByTheirTicks) {
  const cli::notation::Score score = song_10_with_words();
  for (std::size_t i = 0; i < score.notes.size(); ++i) {
    const auto& note = score.notes[i];
    EXPECT_EQ(cli::notation::note_at(score, note.onset_tick), i);
    EXPECT_EQ(cli::notation::note_at(score,
                                     note.onset_tick + note.sounding_ticks + note.silent_ticks - 1),
              i);
  }
  EXPECT_EQ(cli::notation::note_at(score, score.total_ticks), std::nullopt);
}

class CountingTicksOnThePc : public SimMusic {
 protected:
  CountingTicksOnThePc() { music::init_music_output(counter, pc); }
  ~CountingTicksOnThePc() override { music::init_music_output(pc, pc); }
  cli::notation::CountingTicks counter{pc};
};

// Two strings, the second appended after the first has played out and the player has stopped:
// the position at each entry's start is that entry's place in the schedule of both, back to back.
TEST_F(CountingTicksOnThePc, PositionFollowsTheScheduleAcrossAStop) {
  EXPECT_EQ(counter.position(), std::nullopt);
  music::MusicState state;
  const std::string first = "MBT120O2C8D16P8E4";
  const std::string second = "G8.A32";
  const auto first_notes = music::interpret_music(first, state).notes;
  const auto second_notes = music::interpret_music(second, state).notes;
  const std::uint64_t first_ticks = ticks_of(first_notes);

  const std::uint64_t start = pc.now();
  music::play_music(first);
  std::uint64_t onset = 0;
  for (const music::NoteEntry& note : first_notes) {
    pc.advance_to(start + platform::sim::player_ticks(1 + onset));
    EXPECT_EQ(counter.position(), onset);
    pc.advance_to(start + platform::sim::player_ticks(1 + onset + note.sounding_ticks));
    EXPECT_EQ(counter.position(), onset + note.sounding_ticks);
    onset += note.sounding_ticks + note.silent_ticks;
  }
  // A while after the end the player has stopped; the next string starts from idle.
  pc.advance_to(pc.now() + platform::sim::player_ticks(first_ticks + 500));
  ASSERT_FALSE(pc.fast_ticks_running());
  const std::uint64_t restart = pc.now();
  music::play_music(second);
  for (const music::NoteEntry& note : second_notes) {
    pc.advance_to(restart + platform::sim::player_ticks(1 + onset - first_ticks));
    EXPECT_EQ(counter.position(), onset);
    onset += note.sounding_ticks + note.silent_ticks;
  }
  music::wait_player_idle();
}

}  // namespace
}  // namespace velloran::testing
