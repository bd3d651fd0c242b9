// Whole sessions of random typing on the simulated PC, from the title to the farewell: random keys
// at the key waits, random lines at the prompts (control characters, function keys, edits, lines
// past 255 characters, rejected choices), every song. At every key the cursor is on the grid; at
// every prompt the screen is the picture that prompt must show; memory does not grow from session
// to session. VELLORAN_SOAK_SESSIONS sets how many sessions run (a few hundred by default).

#include <malloc.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/screen_flow.h"
#include "app_expected_screens.h"
#include "engine_hooks.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "sim_console.h"

namespace velloran::testing {
namespace {

using app::FlowState;
using app::ScreenFlow;
using platform::KeyCode;
using platform::sim::SimulatedPc;
namespace scan = platform::scan;

// A value that atoi reads as zero or less, such as "abc" or "-5", counts as unset and falls
// through to the default.
int session_count() {
  const char* wanted = std::getenv("VELLORAN_SOAK_SESSIONS");
  if (wanted != nullptr && std::atoi(wanted) > 0) return std::atoi(wanted);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return 40;  // a sanitizer runs a session ten to twenty times slower; every song still plays
#else
  return 200;
#endif
}

// --- What the program must make of a line: its editor and its field rule, written out again ----

std::string line_typed(const std::vector<KeyCode>& keys) {
  // Edits are tested before the length, so on a full line Backspace, Left and Esc still work and
  // make room again. Keys with character 0 other than Left are kept as a zero byte. Whatever
  // follows Enter is ignored.
  std::string line;
  for (const KeyCode& key : keys) {
    if (key.character == 13) break;
    if (key.character == 8 || (key.character == 0 && key.scan == scan::left)) {
      if (!line.empty()) line.pop_back();
    } else if (key.character == 27) {
      line.clear();
    } else if (line.size() < console::max_line_length) {
      line.push_back(static_cast<char>(key.character));
    }
  }
  return line;
}

// Blanks in front are skipped but blanks behind stay, so "R " is not "R". After an opening quote
// the field runs to the next quote, or to the end of the line if there is none: for two blanks and
// then "X",5 the quotes stand at 2 and 4, and substr(3, 1) gives X.
std::string first_field(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t\n");
  if (at == std::string::npos) return {};
  if (line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    return line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
  }
  return line.substr(at, line.find(',', at) - at);
}

// --- Random typing ----------------------------------------------------------------------------

class Typist {
 public:
  // Every choice draws from this one generator, so the seed printed in a failure message brings
  // the same session back. One draw more or less changes everything typed after it.
  explicit Typist(std::uint32_t seed) : random_(seed) {}

  // The distribution includes both ends, hence n - 1. n must be at least 1, so a list to choose
  // from must not be empty.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  // Any key but Enter: letters, digits, every control character, codes above 127, function and
  // cursor keys, Backspace, Esc.
  KeyCode any_key_but_enter() {
    switch (below(6)) {
      case 0:
      case 1:
        return {static_cast<std::uint8_t>(32 + below(95)), static_cast<std::uint8_t>(below(0x40))};
      case 2: {
        std::uint8_t c = static_cast<std::uint8_t>(below(32));
        // An Enter here would end the line early and leave the rest of its keys to the next wait.
        // Characters 8 and 27 may stay: line_typed() takes them as edits whatever their scan code.
        if (c == 13) c = 10;
        return {c, static_cast<std::uint8_t>(below(0x40))};
      }
      case 3:
        return {static_cast<std::uint8_t>(128 + below(128)), 0};
      case 4: {
        constexpr std::uint8_t scans[] = {scan::f1,   scan::f12,    scan::up,      scan::down,
                                          scan::left, scan::right,  scan::home,    scan::end,
                                          scan::del,  scan::insert, scan::page_up, 0x03};
        return {0, scans[below(std::size(scans))]};
      }
      default:
        return below(2) == 0 ? KeyCode{8, scan::backspace} : KeyCode{27, scan::escape};
    }
  }

  // Keys for one line entry, Enter last: either noise, or an answer dressed in blanks, quotes, a
  // second field or edits, or a line far past 255 characters.
  std::vector<KeyCode> line(const std::vector<std::string>& answers) {
    std::vector<KeyCode> keys;
    const auto type = [&](const std::string& text) {
      for (const char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
    };
    switch (below(8)) {
      case 0:  // noise
        for (int n = below(20); n > 0; --n) keys.push_back(any_key_but_enter());
        break;
      case 1:  // far too long: the editor keeps 255 characters
        // This gives 250 to 349 keys, on both sides of the limit. They run from '0' to 'z', with
        // no quote, comma or edit among them, so the field is the whole line as kept.
        for (int n = 250 + below(100); n > 0; --n) {
          keys.push_back({static_cast<std::uint8_t>('0' + below(75)), 0});
        }
        break;
      case 2:  // noise taken back with Esc, then an answer
        for (int n = below(12); n > 0; --n) keys.push_back(any_key_but_enter());
        keys.push_back({27, scan::escape});
        type(answers[below(static_cast<int>(answers.size()))]);
        break;
      case 3:  // an answer with a wrong character taken back
        type(answers[below(static_cast<int>(answers.size()))] + "Q");
        keys.push_back(chance(50) ? KeyCode{8, scan::backspace} : KeyCode{0, scan::left});
        break;
      case 4:  // blanks, quotes, a second field
        // The two quotes are drawn apart, so one may stand alone: with only the opening one, "R,12
        // is the field R,12 and is rejected, while R,12 without quotes is the field R.
        type(std::string(below(3), ' ') + (chance(30) ? "\"" : "") +
             answers[below(static_cast<int>(answers.size()))] + (chance(30) ? "\"" : "") +
             (chance(50) ? "," + std::to_string(below(40)) : ""));
        break;
      case 5:  // a near miss
        // The model needs no list of what is wrong: "R " is rejected at a replay prompt, while "1"
        // turned into "10" is a different answer at the menu, and the session follows either.
        type(answers[below(static_cast<int>(answers.size()))] + (chance(50) ? " " : "0"));
        break;
      default:
        type(answers[below(static_cast<int>(answers.size()))]);
        break;
    }
    keys.push_back({13, scan::enter});
    return keys;
  }

 private:
  std::mt19937 random_;
};

// --- The pictures at the waits ------------------------------------------------------------------

enum class Picture {
  title,
  instructions,
  menu,
  scripture,
  song,
  rejected_song,
  rejected_scripture,
  farewell
};

struct Wait {
  Picture picture;
  int song = 0;  // for song and rejected_song
};

// waits and starts run in parallel, one entry each per wait, and keys holds the keys of all waits
// end to end. songs_chosen has an entry for each playing, so a song played again appears again.
struct Script {
  std::vector<KeyCode> keys;
  std::vector<Wait> waits;          // in order
  std::vector<std::size_t> starts;  // the index in keys of the first key of each wait
  std::vector<int> songs_chosen;
};

// The songs' prompt pictures, each taken from a fresh start before the sessions run.
std::map<int, platform::CellMemory>& song_prompt_pictures() {
  static std::map<int, platform::CellMemory> pictures;
  return pictures;
}
// at() throws for a song that has no picture, so take_song_prompt_pictures() must have run first.
const platform::CellMemory& song_prompt_picture(int song) {
  return song_prompt_pictures().at(song);
}
void take_song_prompt_pictures() {
  if (!song_prompt_pictures().empty()) return;
  for (int song = 1; song <= app::song_count; ++song) {
    SimulatedPc pc({.keep_tone_log = false});
    console::start_console({pc, pc, pc, pc, pc});
    music::init_music_output(pc, pc);
    music::reset_music();
    console::set_music_hooks(engine_hooks());
    // No key has been struck, so the visit draws and plays the song and then throws at its first
    // wait for a key. The screen at that moment is the untouched prompt.
    EXPECT_THROW(app::visit({FlowState::SongScreen, song}), platform::sim::KeysExhausted);
    song_prompt_pictures().emplace(song, pc.screen());
  }
}

// The rejection looks the same for songs and scripture except for its row: a song has its own
// prompt_row, scripture uses row 25.
ExpectedScreen rejection_prompt(int row) {
  ExpectedScreen s = expected_replay_rejection();
  s.text(row, 1, "? ").colour(row, 1, 2, white_on_red);
  return s;
}

::testing::AssertionResult shows(const platform::CellMemory& screen, const Wait& wait) {
  switch (wait.picture) {
    case Picture::title:
      return same_screen(screen, expected_title_screen());
    case Picture::instructions:
      return same_screen(screen, expected_instructions_screen());
    case Picture::menu: {
      ExpectedScreen prompt = expected_index_menu();
      prompt.text(25, 1, "? ");
      return same_screen(screen, prompt);
    }
    case Picture::scripture: {
      ExpectedScreen prompt = expected_scripture_index();
      prompt.text(25, 1, "? ").colour(25, 1, 2, grey_on_black);
      return same_screen(screen, prompt);
    }
    case Picture::song:
      if (screen == song_prompt_picture(wait.song)) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "song " << wait.song << " prompt differs:\n"
                                           << picture_of(screen) << "expected:\n"
                                           << picture_of(song_prompt_picture(wait.song));
    case Picture::rejected_song:
      return same_screen(screen, rejection_prompt(app::song_record(wait.song).prompt_row));
    case Picture::rejected_scripture:
      return same_screen(screen, rejection_prompt(25));
    case Picture::farewell:
      return same_screen(screen, expected_farewell_screen());
  }
  // Each Picture returns from its own case, so only a value outside the enum gets here.
  return ::testing::AssertionFailure() << "no such picture";
}

// A session as the program must take it: the script is written while the flow is followed.
Script write_session(std::uint32_t seed, int must_play_song) {
  Typist typist(seed);
  Script script;
  // The start is noted before the keys are added, so it is the index of the wait's first key. With
  // one key each for title and instructions, the first three waits start at 0, 1 and 2.
  const auto expect = [&](Wait wait, const std::vector<KeyCode>& keys) {
    script.waits.push_back(wait);
    script.starts.push_back(script.keys.size());
    script.keys.insert(script.keys.end(), keys.begin(), keys.end());
  };
  const std::vector<std::string> replay_answers{"R", "r", "X", "x", "", "RR", "Y", "R ", "X,1"};
  std::vector<std::string> menu_answers{"X", "x", "28", "29", "0", "30", "07", "", "-1", "XX"};
  for (int n = 1; n <= app::song_count; ++n) menu_answers.push_back(std::to_string(n));

  ScreenFlow flow{FlowState::TitleScreen, 0};
  bool played_the_song = false;
  for (int step = 0; flow.state != FlowState::Ended; ++step) {
    // From step 15 on the answers lean towards leaving. The session still has no fixed length,
    // because line() can turn an X into noise or a near miss, and the menu goes on asking for
    // must_play_song until it has been chosen.
    const bool wind_down = step > 14;
    switch (flow.state) {
      case FlowState::TitleScreen:
        expect({Picture::title},
               {typist.chance(10) ? KeyCode{13, scan::enter} : typist.any_key_but_enter()});
        flow.state = FlowState::InstructionsScreen;
        break;
      case FlowState::InstructionsScreen:
        expect({Picture::instructions}, {typist.any_key_but_enter()});
        flow.state = FlowState::IndexMenu;
        break;
      case FlowState::IndexMenu: {
        std::vector<KeyCode> keys;
        if (!played_the_song) {
          keys = typist.line({std::to_string(must_play_song)});
        } else {
          keys = wind_down ? typist.line({"X", "x"}) : typist.line(menu_answers);
        }
        expect({Picture::menu}, keys);
        // The next state comes from the program's own menu rule. Only the path from keys to field
        // is modelled here, so a change to which answers the menu takes needs no change in this
        // function.
        flow = app::index_menu_choice(first_field(line_typed(keys)));
        if (flow.state == FlowState::SongScreen) {
          script.songs_chosen.push_back(flow.song_number);
          if (flow.song_number == must_play_song) played_the_song = true;
        }
        break;
      }
      case FlowState::SongScreen:
      case FlowState::ScriptureIndex: {
        const bool song = flow.state == FlowState::SongScreen;
        Wait wait{song ? Picture::song : Picture::scripture, flow.song_number};
        while (true) {
          const std::vector<KeyCode> keys =
              wind_down ? typist.line({"X", "x", "?"}) : typist.line(replay_answers);
          expect(wait, keys);
          const std::string choice = first_field(line_typed(keys));
          // The flow is left as it is, so the outer loop enters the same screen again and expects
          // its first picture, not the rejected one.
          if (choice == "R" || choice == "r") {
            if (song) script.songs_chosen.push_back(flow.song_number);
            break;
          }
          if (choice == "X" || choice == "x") {
            flow = {FlowState::IndexMenu, 0};
            break;
          }
          // The red prompt stays until an answer is accepted. "RR", "" and "r" at a song give the
          // waits song, rejected_song, rejected_song, and then song again for the replay.
          wait.picture = song ? Picture::rejected_song : Picture::rejected_scripture;
        }
        break;
      }
      case FlowState::FarewellScreen:
        expect({Picture::farewell}, {typist.any_key_but_enter()});
        flow.state = FlowState::Ended;
        break;
      case FlowState::Ended:
        break;
    }
  }
  return script;
}

struct SessionResult {
  int status = -1;
  std::size_t keys_taken = 0;
};

// All keys are queued before the program starts, so a program that wants more of them throws
// KeysExhausted. The checks run inside the key watcher, while the program is at the wait. The
// status stays -1 unless the program ends through ProgramEnded.
SessionResult run_session(const Script& script, std::uint32_t seed) {
  SimulatedPc pc({.keep_tone_log = false});
  console::start_console({pc, pc, pc, pc, pc});
  music::init_music_output(pc, pc);
  music::reset_music();
  console::set_music_hooks(engine_hooks());
  for (const KeyCode& key : script.keys) pc.strike(key);

  SessionResult result;
  std::size_t next_wait = 0;
  int failures = 0;
  pc.watch_key_taken([&](KeyCode) {
    const console::TextScreen& s = console::text_screen();
    // Column 0 is the pending scroll and is accepted on row 24 alone: (24, 0) passes, (10, 0) and
    // (25, 0) fail. The displayed cursor must always be in columns 1 to 80.
    const bool on_grid = s.cursor_row >= 1 && s.cursor_row <= 25 && s.cursor_column >= 0 &&
                         s.cursor_column <= 80 && (s.cursor_column > 0 || s.cursor_row == 24) &&
                         pc.display_cursor().row >= 1 && pc.display_cursor().row <= 25 &&
                         pc.display_cursor().column >= 1 && pc.display_cursor().column <= 80;
    if (!on_grid && failures++ < 3) {
      ADD_FAILURE() << "seed " << seed << ": cursor off the grid at key " << result.keys_taken
                    << ": " << s.cursor_row << "," << s.cursor_column;
    }
    // keys_taken is still the index of the key being taken, because it is raised only at the end
    // of the watcher. Keys inside a line match no start and are not compared. next_wait moves on
    // after a mismatch too, so later waits are still checked. Both checks share failures, which
    // limits a session to three messages.
    if (next_wait < script.starts.size() && script.starts[next_wait] == result.keys_taken) {
      const auto seen = shows(pc.screen(), script.waits[next_wait]);
      if (!seen && failures++ < 3) {
        ADD_FAILURE() << "seed " << seed << ": wait " << next_wait << " (picture "
                      << static_cast<int>(script.waits[next_wait].picture) << ", song "
                      << script.waits[next_wait].song << "): " << seen.message();
      }
      ++next_wait;
    }
    ++result.keys_taken;
  });
  try {
    app::run_screen_flow();
  } catch (const platform::sim::ProgramEnded& ended) {
    result.status = ended.status;
  } catch (const platform::sim::KeysExhausted&) {
    ADD_FAILURE() << "seed " << seed << ": the program wanted more keys than the session had";
  }
  EXPECT_EQ(next_wait, script.waits.size()) << "seed " << seed;
  EXPECT_FALSE(pc.speaker_is_on()) << "seed " << seed;
  EXPECT_TRUE(pc.restored()) << "seed " << seed;
  return result;
}

std::size_t bytes_in_use() {
  return mallinfo2().uordblks;
}

TEST(Soak, RandomSessionsKeepEveryPictureAndTheCursorAndMemoryStaysFlat) {
  const int sessions = session_count();
  // This must come before the sessions, which look the pictures up, and before warm_bytes is read,
  // so that the stored pictures do not count as growth.
  take_song_prompt_pictures();
  std::vector<bool> song_played(app::song_count + 1, false);
  std::size_t warm_bytes = 0;
  for (int i = 0; i < sessions; ++i) {
    const auto seed = static_cast<std::uint32_t>(1000 + i);
    // The required song goes round from 1 to song_count, so any song_count sessions in a row cover
    // every song.
    const Script script = write_session(seed, i % app::song_count + 1);
    for (const int song : script.songs_chosen) song_played[song] = true;
    const SessionResult result = run_session(script, seed);
    ASSERT_EQ(result.status, 0) << "seed " << seed;
    ASSERT_EQ(result.keys_taken, script.keys.size()) << "seed " << seed;
    // An EXPECT that failed inside run_session() does not stop the test by itself. Leaving here
    // keeps the report to the first bad session.
    if (::testing::Test::HasFailure()) return;
    // By now 31 sessions have run, so memory that is taken once and kept is already in the figure.
    if (i == 30) warm_bytes = bytes_in_use();
  }
  // With fewer sessions than songs, only the first ones were required: 10 sessions promise songs 1
  // to 10.
  for (int song = 1; song <= std::min(sessions, app::song_count); ++song) {
    EXPECT_TRUE(song_played[song]) << "song " << song;
  }
  // mallinfo reports nothing under the sanitizers' own allocators.
  if (sessions > 30 && warm_bytes != 0) {
    // The allowance is for all later sessions together. In a run of 200 there are 169 of them, so
    // 1,000 bytes lost in each would be 169,000, far above the 65,536 allowed.
    EXPECT_LE(bytes_in_use(), warm_bytes + 64 * 1024);
  }
}

// The model the soak follows is itself checked against the program on the cases that matter.
TEST(Soak, ModelOfTheLineAgreesWithTheProgram) {
  struct Case {
    std::vector<KeyCode> keys;
    std::string field;
  };
  const std::vector<Case> cases = {
      {{{'1', 0}, {'2', 0}, {8, scan::backspace}, {'3', 0}, {13, scan::enter}}, "13"},
      {{{'x', 0}, {27, scan::escape}, {' ', 0}, {'"', 0}, {'X', 0}, {13, scan::enter}}, "X"},
      {{{'5', 0}, {',', 0}, {'6', 0}, {0, scan::left}, {13, scan::enter}}, "5"},
      {{{'\t', 0}, {'R', 0}, {' ', 0}, {13, scan::enter}}, "R "},
  };
  for (const Case& c : cases) {
    SimulatedPc pc;
    console::start_console({pc, pc, pc, pc, pc});
    for (const KeyCode& key : c.keys) pc.strike(key);
    // Program and model are each held to the written-out field, so a failure tells which of them
    // is off. In the third case Left takes back the 6, and "5," gives 5.
    EXPECT_EQ(app::read_choice(25), c.field);
    EXPECT_EQ(first_field(line_typed(c.keys)), c.field);
  }
  std::vector<KeyCode> long_line(300, KeyCode{'7', 0});
  long_line.push_back({13, scan::enter});
  // Of the 300 sevens 255 are kept and 45 dropped.
  EXPECT_EQ(line_typed(long_line).size(), 255u);
}

}  // namespace
}  // namespace velloran::testing
