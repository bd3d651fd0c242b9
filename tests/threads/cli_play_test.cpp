// `velloran play`, run as the real program (muted, so that the tests need no sound card and keep
// the same time): the lines it prints, the progress line on a terminal, the settings carried from
// melody to melody, strings refused before anything plays, and an interrupt that stops at once.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/notation/karaoke_line.h"
#include "cli/notation/score.h"
#include "cli/song_text.h"
#include "cli_run.h"
#include "music/music_string.h"
#include "pty_terminal.h"

namespace velloran::testing {
namespace {

using Clock = std::chrono::steady_clock;

TEST(CliPlay, OffATerminalEachMelodyIsOnePlainLineWithItsLength) {
  const RunResult r = run_velloran({"--mute", "play", "--string", "T255L64O3CDE", "--string=L64C"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Music string (0:00)\nMusic string (0:00)\n");
  EXPECT_TRUE(r.err.empty()) << r.err;  // muted on purpose: nothing to report
}

TEST(CliPlay, WithoutASoundCardOneLineSaysSoOnlyIfAMelodySounded) {
  const struct {
    std::vector<std::string> words;
    bool noted;
  } cases[] = {
      {{"play", "--string", "T255L64C"}, true},
      {{"play", "--string", "T200O3"}, false},  // settings only: nothing sounded
      {{"play", "--mute", "--string", "T255L64C"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.back());
    const RunResult r =
        run_velloran(c.words, [] { ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); });
    EXPECT_EQ(r.status, 0);
    if (c.noted) {
      EXPECT_TRUE(r.err.starts_with("velloran: no sound (")) << r.err;
      EXPECT_TRUE(r.err.ends_with("): the melodies kept their time in silence\n")) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(CliPlay, SettingsCarryFromOneMelodyToTheNextAndMutedPlayKeepsTheTime) {
  // Alone "L2C" lasts 1 s at the start tempo; after "T60" it lasts 2 s.
  const auto start = Clock::now();
  const RunResult r = run_velloran({"play", "--mute", "--string", "T60", "--string", "L2C"});
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Music string (0:00)\nMusic string (0:02)\n");
  EXPECT_GE(seconds, 1.9);
  // The headings of songs name the number, title and reference, with the length from the
  // settings the song starts with.
  const app::SongRecord& song = app::song_record(10);
  music::MusicState fast;
  music::interpret_music("T255", fast);
  const std::string expected = "Music string (0:00)\n10. " + std::string(song.menu_title) + " (" +
                               std::string(song.reference) + ") (" +
                               cli::minutes_and_seconds(cli::melody_ticks(song.melody, fast)) +
                               ")\n";
  // Stopped right after the heading: song 10 takes several seconds even at tempo 255.
  const RunResult heading = run_velloran({"--mute", "play", "--string", "T255", "10"}, [] {
    ::alarm(2);  // SIGALRM ends the program after the heading has been printed
  });
  // The song's words, when it has them, follow as indented lines: not headings.
  std::string headings;
  for (std::size_t at = 0; at < heading.out.size();) {
    const std::size_t end = std::min(heading.out.find('\n', at), heading.out.size() - 1) + 1;
    if (heading.out.compare(at, 2, "  ") != 0) headings += heading.out.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(headings, expected);
}

TEST(CliPlay, AMalformedStringIsRefusedBeforeAnythingPlays) {
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"play", "--string", "T300O2CDE"}, "velloran: tempo 300 is outside 32-255 at column 2\n"},
      {{"play", "1", "--string", "CDL0E"},
       "velloran: default length 0 is outside 1-64 at column 4\n"},
      // With several strings the message says which.
      {{"play", "--string", "CDE", "--string", "O2 N85"},
       "velloran: string 2: note number 85 is outside 0-84 at column 5\n"},
      {{"play", "--string", "CDE", "5", "--string", "O2", "--string", "CDL0E"},
       "velloran: string 3: default length 0 is outside 1-64 at column 4\n"},
  };
  for (const auto& c : cases) {
    const auto start = Clock::now();
    const RunResult r = run_velloran(c.words);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));  // song 1 did not play first
  }
}

TEST(CliInteractive, MuteRunsTheSameScreens) {
  // Both on the title screen, which waits for a key: the same picture, muted or not.
  std::vector<std::string> pictures;
  for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"--mute"}}) {
    PtyTerminal pty(25, 80);
    start_on_terminal(pty, words);
    EXPECT_TRUE(pty.wait_for([&] {
      if (!pty.screen.alternate_screen()) return false;
      for (int row = 1; row <= 25; ++row)
        if (pty.row_text(row).find_first_not_of(' ') != std::string::npos) return true;
      return false;
    })) << pty.output();
    pty.pump(std::chrono::milliseconds(300));
    std::string picture;
    for (int row = 1; row <= 25; ++row) picture += pty.row_text(row) + "\n";
    pictures.push_back(picture);
    pty.send_signal(SIGTERM);
    EXPECT_TRUE(pty.wait_exit().has_value());
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(CliPlayOnTerminal, TheTitleThenOneLineOfElapsedAndTotalTime) {
  PtyTerminal pty(10, 60);
  start_on_terminal(pty, {"--mute", "play", "--string", "T120L2CC"});
  EXPECT_TRUE(pty.wait_for([&] { return pty.row_text(2).starts_with("  0:01 / 0:02"); }))
      << pty.output();
  const std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(pty.row_text(1).substr(0, 13), "Music string ");
  EXPECT_TRUE(pty.row_text(2).starts_with("  0:02 / 0:02 ")) << pty.row_text(2);
  EXPECT_TRUE(pty.row_text(3).starts_with("   ")) << pty.row_text(3);  // one line per melody
  EXPECT_NE(pty.output().find("\r  0:00 / 0:02"), std::string::npos);
}

TEST(CliPlayOnTerminal, TheClockLeavesOutTheTimeTheProgramWasStopped) {
  PtyTerminal pty(10, 60);
  start_on_terminal(pty, {"--mute", "play", "--string", "T120L1CC"});  // 4 s
  ASSERT_TRUE(pty.wait_for([&] { return pty.row_text(2).starts_with("  0:00 / 0:04"); }))
      << pty.output();
  pty.pump(std::chrono::milliseconds(200));
  pty.send_signal(SIGSTOP);  // as Ctrl-Z does
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  pty.send_signal(SIGCONT);
  pty.pump(std::chrono::milliseconds(400));
  // About 0.8 s have played; counting the stop it would say 0:03.
  EXPECT_TRUE(pty.row_text(2).starts_with("  0:01 / 0:04")) << pty.row_text(2);
  pty.send_signal(SIGTERM);
  EXPECT_TRUE(pty.wait_exit().has_value());
}

TEST(CliPlayOnTerminal, CtrlCStopsAtOnceAndTheTerminalLineIsEnded) {
  PtyTerminal pty(10, 60);
  const app::SongRecord& longest = app::song_record(27);
  start_on_terminal(pty, {"--mute", "play", "27"});
  ASSERT_TRUE(pty.wait_for([&] { return pty.row_text(2).starts_with("  0:00 / "); }))
      << pty.output();
  EXPECT_EQ(pty.row_text(1).substr(0, 4 + longest.menu_title.size()),
            "27. " + std::string(longest.menu_title));
  const auto start = Clock::now();
  pty.type("\x03");  // the terminal sends SIGINT
  const std::optional<int> status = pty.wait_exit(std::chrono::seconds(3));
  ASSERT_TRUE(status.has_value());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGINT);
  EXPECT_TRUE(pty.output().ends_with("\n") || pty.output().ends_with("\r\n"));
  EXPECT_TRUE(pty.modes_as_found());
}

TEST(CliPlay, ATerminationSignalStopsItToo) {
  const auto start = Clock::now();
  const RunResult r = run_velloran({"--mute", "play", "27"}, [] {
    // Sent to itself once it runs, like an outside kill.
    const pid_t self = ::getpid();
    if (::fork() == 0) {
      ::usleep(300000);
      ::kill(self, SIGTERM);
      ::_exit(0);
    }
  });
  EXPECT_EQ(r.status, 128 + SIGTERM);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(r.out.starts_with("27. "));
}

// The words of song 5 as they are sung, on a terminal: the line of the phrase under the progress
// line, the syllable being sung in reverse video, moving on through the syllables in their order.
TEST(CliPlayOnTerminal, TheSyllableBeingSungIsMarkedUnderTheProgressLine) {
  const auto score = cli::notation::score_of(app::song_record(5));
  ASSERT_TRUE(score.ok());
  ASSERT_GT(score->stanza_count, 0) << "song 5 has its words set";
  // The marks the alignment gives, note by note, of the first line.
  std::vector<std::string> expected;
  const cli::notation::KaraokeView first = cli::notation::karaoke_view(*score, 0, 0);
  for (const auto& note : score->notes) {
    const auto view = cli::notation::karaoke_view(*score, 0, note.onset_tick);
    if (view.line_number != 0) break;
    if (!view.mark_begin) continue;
    const std::string mark = view.line.substr(*view.mark_begin, view.mark_end - *view.mark_begin);
    if (expected.empty() || expected.back() != mark) expected.push_back(mark);
  }
  PtyTerminal pty(10, 100);
  start_on_terminal(pty, {"--mute", "play", "5"});
  std::vector<std::string> seen;
  const auto end = Clock::now() + std::chrono::seconds(4);
  while (Clock::now() < end) {
    pty.pump(std::chrono::milliseconds(10));
    std::string mark;
    for (int column = 1; column <= 100; ++column) {
      const VtermCell cell = pty.screen.cell(3, column);
      if (cell.reverse) mark += static_cast<char>(cell.glyph);
    }
    if (!mark.empty() && (seen.empty() || seen.back() != mark)) seen.push_back(mark);
  }
  EXPECT_TRUE(pty.row_text(2).starts_with("  0:0")) << pty.output();
  EXPECT_EQ(pty.row_text(3).substr(0, first.line.size() + 2), "  " + first.line);
  ASSERT_GE(seen.size(), 3u) << pty.output();
  // In the alignment's order, none skipped at this pace (the shortest note is 145 ms long).
  std::size_t next = 0;
  for (const std::string& mark : seen) {
    while (next < expected.size() && expected[next] != mark) ++next;
    EXPECT_LT(next, expected.size()) << "'" << mark << "' out of order";
  }
  EXPECT_EQ(std::vector<std::string>(expected.begin(),
                                     expected.begin() + static_cast<std::ptrdiff_t>(seen.size())),
            seen);
  pty.send_signal(SIGTERM);
  EXPECT_TRUE(pty.wait_exit().has_value());
}

// Off a terminal the words come as plain lines, each as its first note sounds.
TEST(CliPlay, OffATerminalTheWordsArePlainLinesAsTheirPhrasesBegin) {
  const auto score = cli::notation::score_of(app::song_record(5));
  ASSERT_TRUE(score.ok());
  const RunResult r = run_velloran({"--mute", "play", "5"}, [] { ::alarm(2); });
  const std::string line = cli::notation::karaoke_view(*score, 0, 0).line;
  EXPECT_EQ(r.out, std::string("5. Freedom! (Galatians 5:1) (1:04)\n  ") + line + "\n");
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace velloran::testing
