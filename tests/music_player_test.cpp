// The note queue and its player on the simulated PC, exact to the tick.

#include <string>
#include <vector>

#include "sim_music.h"

namespace velloran::testing {
namespace {

using music::NoteEntry;
using platform::sim::player_ticks;
using platform::sim::ToneEvent;
using Kind = ToneEvent::Kind;

class MusicPlayer : public SimMusic {};

// T120, length 4, normal articulation: 291 ticks, 255 sounding and 36 silent.
constexpr NoteEntry quarter_c{1129, 255, 36};

TEST_F(MusicPlayer, OneQuarterNoteFromIdle) {
  const std::uint64_t appended = pc.now();
  // The tick after the append only takes the entry from the queue, so the note begins one player
  // tick later.
  const std::uint64_t starts = appended + player_ticks(1);
  music::play_music("C");
  // Back 10 ticks before the sounding part ends, the rest plays on.
  EXPECT_EQ(pc.now(), starts + player_ticks(245));
  EXPECT_TRUE(pc.fast_ticks_running());
  EXPECT_EQ(music::player().player_state, music::PlayerState::playing);

  // By now the note is in its silent part, yet the speaker is still on: it is switched off when
  // the player stops at tick 291, not when the sounding part ends.
  pc.advance_to(starts + player_ticks(290));
  EXPECT_TRUE(pc.fast_ticks_running());
  EXPECT_TRUE(pc.speaker_is_on());
  pc.advance_to(starts + player_ticks(291));
  EXPECT_FALSE(pc.fast_ticks_running());
  EXPECT_FALSE(pc.speaker_is_on());
  EXPECT_EQ(music::player().player_state, music::PlayerState::idle);
  EXPECT_EQ(tones(), tones_of({quarter_c}, appended));
  EXPECT_EQ(pc.fast_ticks_run(), 292u);  // the starting tick, 291 of the note
}

// The append leaves the entry in the queue and sets a countdown of 1, so the first tick finds the
// phase over and loads the note. Its sounding 3 ticks become the current phase and the silent 2
// wait their turn. The speaker goes on at the append with divisor 36, and the note's own divisor
// follows a tick later.
TEST_F(MusicPlayer, StartingTickTakesTheEntry) {
  music::enqueue_note({2000, 3, 2});
  EXPECT_EQ(music::note_queue().count, 1);
  EXPECT_EQ(music::player().phase_ticks_left, 1);
  EXPECT_TRUE(pc.fast_ticks_running());
  pc.advance_to(player_ticks(1));
  EXPECT_EQ(music::note_queue().count, 0);
  EXPECT_EQ(music::player().phase_ticks_left, 3);
  EXPECT_EQ(music::player().pending_silent_ticks, 2);
  EXPECT_EQ(tones(), (std::vector<ToneEvent>{{0, Kind::speaker_on, 36},
                                             {player_ticks(1), Kind::divisor, 2000}}));
}

// wait_foreground leaves at most 10 ticks of the last part unplayed; a shorter part returns as
// soon as it starts.
TEST_F(MusicPlayer, ForegroundMarginOfTheLastEntry) {
  struct Case {
    std::uint32_t sounding;
    std::uint16_t silent;
    std::uint64_t ticks_after_start;
  };
  // The expected wait is the sounding part less 10 ticks, but not below zero: 11 gives 1, while 10
  // and 7 give 0. The silent part does not count towards it.
  for (const Case c : {Case{255, 36, 245}, Case{11, 0, 1}, Case{10, 5, 0}, Case{7, 1, 0},
                       Case{1, 0, 0}, Case{300, 0, 290}}) {
    SCOPED_TRACE(c.sounding);
    // More than the previous case can have left: at most 10 sounding ticks and 36 silent ones.
    // Without an idle player the next note would not start one tick after its append.
    pc.advance_to(pc.now() + player_ticks(400));  // idle again
    ASSERT_FALSE(pc.fast_ticks_running());
    const std::uint64_t starts = pc.now() + player_ticks(1);
    music::enqueue_note({1000, c.sounding, c.silent});
    music::wait_foreground();
    EXPECT_EQ(pc.now(), starts + player_ticks(c.ticks_after_start));
  }
}

TEST_F(MusicPlayer, ShortLastNoteOfAStringReturnsAsItStarts) {
  // T255 L64: 8 ticks, 7 of them sounding.
  music::play_music("C T255 L64 D");
  // The wait for the last note returns as soon as it starts, since its 7 ticks are within the
  // margin. That is right after the whole first note: one starting tick and 291 more.
  EXPECT_EQ(pc.now(), player_ticks(1 + 291));
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of({quarter_c, {1004, 7, 1}}, 0));
}

TEST_F(MusicPlayer, WaitsReturnAtOnceWhenIdle) {
  music::wait_foreground();
  music::wait_player_idle();
  // Virtual time moves on when something waits, so a clock still at 0 shows that neither call
  // waited for a tick.
  EXPECT_EQ(pc.now(), 0u);
  EXPECT_TRUE(tones().empty());
}

// Records the virtual time of every masking of the tick, so each append can be timed.
struct RecordingTicks final : platform::TickSource {
  explicit RecordingTicks(platform::sim::SimulatedPc& pc) : pc(pc) {}
  void start_fast_ticks(platform::TickHandler handler) override { pc.start_fast_ticks(handler); }
  void stop_fast_ticks() override { pc.stop_fast_ticks(); }
  void pass_tick_on() override { pc.pass_tick_on(); }
  void acknowledge_tick() override { pc.acknowledge_tick(); }
  void mask_tick() override {
    // Noted before the call goes on, so the time is that of the moment the append begins to touch
    // the queue.
    masked_at.push_back(pc.now());
    pc.mask_tick();
  }
  void unmask_tick() override { pc.unmask_tick(); }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    pc.wait_for_news(news, seen);
  }
  platform::sim::SimulatedPc& pc;
  std::vector<std::uint64_t> masked_at;
};

TEST_F(MusicPlayer, FullQueueHoldsTheAppendUntilAnEntryIsTaken) {
  RecordingTicks ticks(pc);
  // Starts the music output again with the recorder in between. What this start itself masks and
  // logs is then left out, by the clear and by the new log_start.
  music::init_music_output(ticks, pc);
  ticks.masked_at.clear();
  log_start = pc.tone_log().size();
  std::string forty_notes;
  for (int i = 0; i < 40; ++i) forty_notes += "C";
  const std::uint64_t starts = pc.now() + player_ticks(1);
  music::play_music(forty_notes);

  ASSERT_EQ(ticks.masked_at.size(), 40u);
  // 32 wait in the ring; the 33rd goes in when the first is taken, the 34th when the first has
  // ended and the second is taken, and so on.
  for (std::size_t append = 1; append <= 40; ++append) {
    SCOPED_TRACE(append);
    // Append 33 falls at the start of the first note, when its entry leaves the ring. Append 34
    // comes 291 ticks later and append 40 after 7 * 291 ticks.
    const std::uint64_t expected = append <= 32 ? 0 : starts + player_ticks(291 * (append - 33));
    EXPECT_EQ(ticks.masked_at[append - 1], expected);
  }
  // The last of the 40 notes begins after 39 whole ones, and the foreground wait returns 245 ticks
  // into it.
  EXPECT_EQ(pc.now(), starts + player_ticks(291 * 39 + 245));
  // Plays out what the wait left: 10 sounding ticks and 36 silent ones.
  pc.advance_to(pc.now() + player_ticks(46));
  EXPECT_EQ(tones(), tones_of(std::vector<NoteEntry>(40, quarter_c), 0));
}

// The first call returns with 46 ticks of its note unplayed, time enough to append the second
// before the queue runs dry. Both notes therefore belong to one run of the player, with a single
// starting tick.
TEST_F(MusicPlayer, ConsecutiveForegroundStringsLeaveNoGap) {
  music::play_music("C");
  music::play_music("D");
  pc.advance_to(pc.now() + player_ticks(46));
  EXPECT_EQ(tones(), tones_of({quarter_c, {1004, 255, 36}}, 0));
}

TEST_F(MusicPlayer, RestAtTheEndKeepsThePlayerRunning) {
  music::play_music("CP");
  pc.advance_to(pc.now() + player_ticks(46));
  // The rest is queued like a note, with divisor 36, the one the speaker is switched on with. It
  // takes its full 291 ticks before the closing event, so the player stops after two note lengths,
  // not one.
  EXPECT_EQ(tones(), tones_of({quarter_c, {36, 255, 36}}, 0));
  EXPECT_EQ(tones().back().time, player_ticks(1 + 2 * 291));
}

TEST_F(MusicPlayer, BackgroundReturnsAtOnceAndProgramEndWaitsForTheMelody) {
  music::play_music("MB T60 L2 CDEFGAB");
  // All seven notes fit into the ring of 32, so nothing has to wait and the clock stands still.
  EXPECT_EQ(pc.now(), 0u);
  EXPECT_EQ(music::note_queue().count, 7);
  EXPECT_EQ(exit_status_of([] { console::end_program(); }), 0);
  const std::vector<NoteEntry> half_notes{{1129, 1020, 145}, {1004, 1020, 145}, {903, 1020, 145},
                                          {847, 1020, 145},  {753, 1020, 145},  {677, 1020, 145},
                                          {602, 1020, 145}};
  // The melody played to the end and was cut short by nothing; the end step closed it again.
  std::vector<ToneEvent> expected = tones_of(half_notes, 0);
  expected.push_back({expected.back().time, Kind::speaker_off, 0});
  EXPECT_EQ(tones(), expected);
  // Each half note lasts 1020 + 145 = 1165 ticks, after the one starting tick.
  EXPECT_EQ(pc.now(), player_ticks(1 + 7 * 1165));
  EXPECT_FALSE(pc.fast_ticks_running());
  EXPECT_TRUE(pc.restored());
}

TEST_F(MusicPlayer, ClockKeepsItsRateWhileThePlayerRuns) {
  // 60 whole notes at T60: 139 seconds of music, from a clock that is already running.
  pc.advance_to(100'000);
  const std::uint32_t day_before = pc.ticks_since_midnight();
  const std::uint64_t time_before = pc.now();
  std::string melody = "MB T60 L1";
  for (int i = 0; i < 60; ++i) melody += "C";
  music::play_music(melody);
  music::wait_player_idle();
  const std::uint64_t ticks_run = pc.fast_ticks_run();
  EXPECT_EQ(ticks_run, 1 + 60u * 2330);
  // Every 32nd tick goes on, counting from the start, and the stopping tick at once.
  EXPECT_EQ(pc.ticks_passed_on(), (ticks_run - 1) / 32 + 1);
  EXPECT_EQ(pc.ticks_acknowledged(), ticks_run - pc.ticks_passed_on());
  // Goes on for a while with the player stopped, so the return to the normal clock rate is covered
  // by the comparison as well.
  pc.advance_to(pc.now() + 10 * 65536);
  const std::uint64_t elapsed = pc.now() - time_before;
  const auto counted = static_cast<std::int64_t>(pc.ticks_since_midnight() - day_before);
  const auto expected = static_cast<std::int64_t>(elapsed / platform::clocks_per_day_tick);
  // One day tick of difference is allowed, because both ends of the stretch may fall between two
  // day ticks.
  EXPECT_LE(std::abs(counted - expected), 1) << counted << " vs " << expected;
}

TEST_F(MusicPlayer, PrintedBellSoundsThroughTheQueue) {
  console::move_cursor(3, 5);
  const platform::ScreenCell before = pc.cell(3, 5);
  // The bell character must reach the music queue without being drawn: the cursor stays in column
  // 5 and the cell under it is unchanged.
  console::print_text("\x07");
  EXPECT_EQ(console::text_screen().cursor_column, 5);
  EXPECT_EQ(pc.cell(3, 5), before);
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of({music::bell_note}, 0));
  EXPECT_EQ(pc.now(), player_ticks(1 + 144));
}

TEST_F(MusicPlayer, DivisorBelowTheFloorIsRaised) {
  music::enqueue_note({20, 5, 0});
  music::enqueue_note({0, 5, 0});
  music::enqueue_note({37, 5, 0});
  music::wait_player_idle();
  // The floor is 36: the divisors 20 and 0 are raised to it, while 37 passes as it is.
  EXPECT_EQ(tones(), tones_of({{36, 5, 0}, {36, 5, 0}, {37, 5, 0}}, 0));
}

TEST_F(MusicPlayer, AppendTakesOnlyTheLowWordOfTheSoundingPart) {
  music::enqueue_note({500, 65536 + 20, 0});
  EXPECT_EQ(music::note_queue().entries[0], (NoteEntry{500, 20, 0}));
  music::wait_player_idle();
  // One starting tick and 20 sounding ones. With the full value kept, the note would run for more
  // than 65000 ticks.
  EXPECT_EQ(pc.fast_ticks_run(), 21u);
}

TEST_F(MusicPlayer, RingWrapsAroundItsSlots) {
  std::vector<NoteEntry> notes;
  // Every note has its own divisor, 100 to 199, so a slot that is overwritten or read out of turn
  // shows in the tones.
  for (std::uint16_t i = 0; i < 100; ++i)
    notes.push_back({static_cast<std::uint16_t>(100 + i), 2, 1});
  for (const NoteEntry& note : notes) music::enqueue_note(note);
  music::wait_player_idle();
  EXPECT_EQ(tones(), tones_of(notes, 0));
  // After 100 entries both indexes have gone round the 32 slots three times and stand at 4; being
  // equal again, they belong to an empty ring.
  EXPECT_EQ(music::note_queue().read_index, 100 % 32);
  EXPECT_EQ(music::note_queue().write_index, 100 % 32);
}

TEST_F(MusicPlayer, ResetStopsAPlayingPlayer) {
  // A long background note, so that ten ticks later the player is in the middle of it and the
  // reset has something to cut off. The string also changes mode, octave and length, which the
  // last check expects back at their defaults.
  music::play_music("MB O2 L1 C");
  pc.advance_to(player_ticks(10));
  music::reset_music();
  EXPECT_FALSE(pc.fast_ticks_running());
  EXPECT_FALSE(pc.speaker_is_on());
  EXPECT_EQ(music::player().player_state, music::PlayerState::idle);
  EXPECT_EQ(music::music_state(), music::MusicState{});
}

TEST_F(MusicPlayer, ShutdownTwiceLeavesTheSameState) {
  music::play_music("C");
  music::shutdown_music_output();
  const std::uint64_t ended = pc.now();
  // The first shutdown lets the rest of the note play out, up to tick 291, before it stops the
  // player. The second finds it idle and must not move the clock.
  EXPECT_EQ(ended, player_ticks(1 + 291));
  music::shutdown_music_output();
  EXPECT_EQ(pc.now(), ended);
  EXPECT_FALSE(pc.fast_ticks_running());
  EXPECT_FALSE(pc.speaker_is_on());
  EXPECT_EQ(music::player().player_state, music::PlayerState::idle);
}

// What a scenario of calls left behind on its own simulated PC.
struct Observed {
  std::vector<ToneEvent> tones;
  // The virtual time after each step, so a wait that ends at a different tick is noticed even if
  // the tones agree.
  std::vector<std::uint64_t> returned_at;
  std::uint64_t ticks_run, passed_on, acknowledged;
  std::uint32_t day_tick;
};

// Plays a fixed list of calls on a fresh PC. The hooks set under batched are the one difference
// between two runs, so any difference in the result comes from them.
Observed run_scenario(bool batched) {
  platform::sim::SimulatedPc pc(platform::sim::SimOptions{.start_day_tick = 5000});
  console::start_console({pc, pc, pc, pc, pc});
  music::init_music_output(pc, pc);
  music::reset_music();
  console::set_music_hooks(engine_hooks());
  if (batched) pc.batch_quiet_ticks({music::quiet_ticks_ahead, music::skip_quiet_ticks});
  Observed seen{};
  const auto step = [&](auto&& action) {
    action();
    seen.returned_at.push_back(pc.now());
  };
  step([] { music::play_music("T100O3L8CDEFG4P4>C2"); });
  step([] { music::play_music("MS T200 L16 CDEFGAB>C<"); });
  step([&] { pc.advance_to(pc.now() + player_ticks(100)); });
  step([] { console::print_text("\x07\x07"); });
  step([] { music::play_music("ML T32 L1 C P64"); });
  step([] { music::enqueue_note({500, 7, 0}); });
  step([] { music::wait_foreground(); });
  // 42 notes do not fit into 32 slots, so even this background string has to wait for room.
  step([] { music::play_music("MB MN T255 L64 CDEFGAB CDEFGAB CDEFGAB CDEFGAB CDEFGAB CDEFGAB"); });
  // The odd 17 clocks make the stretch end between ticks, so a batch has to stop at a time that is
  // no tick boundary.
  step([&] { pc.advance_to(pc.now() + 65536 * 3 + 17); });
  step([] { music::play_music("MF T120 C"); });
  exit_status_of([] { console::end_program(); });
  // Recorded by hand, because the end of the program runs outside step.
  seen.returned_at.push_back(pc.now());
  seen.tones = pc.tone_log();
  seen.ticks_run = pc.fast_ticks_run();
  seen.passed_on = pc.ticks_passed_on();
  seen.acknowledged = pc.ticks_acknowledged();
  seen.day_tick = pc.ticks_since_midnight();
  return seen;
}

// Running the quiet stretches of ticks in one step changes nothing that can be observed.
TEST(MusicQuietTicks, BatchedRunMatchesTickByTick) {
  const Observed every_tick = run_scenario(false);
  const Observed batched = run_scenario(true);
  EXPECT_EQ(batched.tones, every_tick.tones);
  EXPECT_EQ(batched.returned_at, every_tick.returned_at);
  EXPECT_EQ(batched.ticks_run, every_tick.ticks_run);
  EXPECT_EQ(batched.passed_on, every_tick.passed_on);
  EXPECT_EQ(batched.acknowledged, every_tick.acknowledged);
  EXPECT_EQ(batched.day_tick, every_tick.day_tick);
  // Makes sure that the scenario kept the player busy, since two runs that did nothing would also
  // match.
  EXPECT_GT(every_tick.ticks_run, 7000u);
}

TEST(MusicQuietTicks, CountsWhatTheNextTicksWouldDo) {
  platform::sim::SimulatedPc pc;
  music::init_music_output(pc, pc);
  music::enqueue_note({1000, 300, 0});
  // A countdown of 1: the starting tick takes the entry.
  EXPECT_EQ(music::quiet_ticks_ahead(), 0u);
  pc.advance_to(player_ticks(1));
  // 300 ticks left: 289 only count, the 290th reaches the margin.
  EXPECT_EQ(music::quiet_ticks_ahead(), 289u);
  pc.advance_to(player_ticks(1 + 287));
  // 300 - 287 = 13 ticks are left. Two of them just count down to 11, and the third reaches the
  // margin of 10, where a foreground wait ends.
  EXPECT_EQ(music::player().phase_ticks_left, 13);
  EXPECT_EQ(music::quiet_ticks_ahead(), 2u);
  pc.advance_to(player_ticks(1 + 290));
  // At the margin itself 10 are left: nine count down to 1 and the tenth ends the phase, so it is
  // not quiet.
  EXPECT_EQ(music::quiet_ticks_ahead(), 9u);  // then 0
  music::wait_player_idle();
}

TEST(MusicQuietTicks, SkippingPassesOnTheTicksThatFallDue) {
  platform::sim::SimulatedPc pc;
  music::init_music_output(pc, pc);
  music::enqueue_note({1000, 1000, 0});
  pc.advance_to(player_ticks(1));  // countdown 31
  const std::uint64_t passed = pc.ticks_passed_on();
  music::skip_quiet_ticks(30);
  EXPECT_EQ(pc.ticks_passed_on(), passed);
  EXPECT_EQ(music::player().clock_countdown, 1);
  music::skip_quiet_ticks(1);  // due now
  EXPECT_EQ(pc.ticks_passed_on(), passed + 1);
  EXPECT_EQ(music::player().clock_countdown, 32);
  music::skip_quiet_ticks(96);  // three more, the last on the final tick
  EXPECT_EQ(pc.ticks_passed_on(), passed + 4);
  EXPECT_EQ(music::player().clock_countdown, 32);
  music::skip_quiet_ticks(40);
  // The countdown starts at 32, so the 32nd tick is passed on and the other 8 take the fresh
  // countdown down to 24.
  EXPECT_EQ(pc.ticks_passed_on(), passed + 5);
  EXPECT_EQ(music::player().clock_countdown, 24);
  // The skips add up to 30 + 1 + 96 + 40 = 167, and each skipped tick is taken off the note as
  // well.
  EXPECT_EQ(music::player().phase_ticks_left, 1000 - 167);
}

}  // namespace
}  // namespace velloran::testing
