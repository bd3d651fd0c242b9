// The real program started where things are not as it would like them: no TERM or a dumb one, a
// terminal too small, output into a file, input at its end, a C locale, the terminal closed
// under it, signals arriving back to back. Each has one sane outcome, and the terminal is always
// handed back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/live_speaker.h"
#include "platform/host/signal_restore.h"
#include "pty_terminal.h"

namespace velloran::testing {
namespace {

using namespace std::chrono_literals;

// The program on the pty, with the environment changed by `set_up` first.
template <typename SetUp>
void start_program_with(PtyTerminal& pty, SetUp set_up) {
  pty.start([&] {
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    set_up();
    ::execl(VELLORAN_BINARY, VELLORAN_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  });
}

bool shows_text(const PtyTerminal& pty, std::string_view text) {
  for (int row = 1; row <= pty.screen.rows(); ++row) {
    if (pty.row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool handed_back(const PtyTerminal& pty) {
  return !pty.screen.alternate_screen() && pty.screen.cursor_visible() && pty.modes_as_found();
}

// Ends the program by a termination signal and checks that it handed the terminal back.
void end_and_check(PtyTerminal& pty) {
  pty.send_signal(SIGTERM);
  const auto status = pty.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
  EXPECT_TRUE(handed_back(pty));
}

std::string file_text(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr std::string_view title_prompt = "PRESS ANY KEY";

TEST(HostileEnvironment, WithoutTermTheTerminalIsTakenForAnXtermLikeOne) {
  for (const char* term : {static_cast<const char*>(nullptr), ""}) {
    PtyTerminal pty;
    start_program_with(pty, [&] {
      if (term == nullptr) {
        ::unsetenv("TERM");
      } else {
        ::setenv("TERM", term, 1);
      }
    });
    EXPECT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
    end_and_check(pty);
  }
}

// GNU screen's terminals erase in their own default colours: the program writes its blanks as
// spaces there (no ECH, no ED but the first clear) and erases them where the terminal keeps the
// colour.
TEST(HostileEnvironment, TerminalsWithoutColourEraseGetSpacesInsteadOfErases) {
  struct Case {
    const char* term;
    bool erases;
  };
  for (const Case c : {Case{"screen", false}, Case{"screen-256color", false},
                       Case{"xterm-256color", true}, Case{"no-such-terminal", true}}) {
    SCOPED_TRACE(c.term);
    PtyTerminal pty;
    start_program_with(pty, [&] { ::setenv("TERM", c.term, 1); });
    ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
    pty.type(" ");
    ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, "Press any key for Index Menu"); }));
    const std::string& out = pty.output();
    EXPECT_EQ(std::regex_search(out, std::regex("\x1b\\[[0-9]*X")), c.erases);
    EXPECT_EQ(out.find("\x1b[2J"), out.rfind("\x1b[2J")) << "one clear only";
    end_and_check(pty);
  }
}

// Surroundings the program cannot run in: one line on standard error, status 1, and the terminal
// as it was found (not a crash report).
TEST(HostileEnvironment, SurroundingsItCannotRunInAreRefusedInOneLineAndLeftAsFound) {
  const std::string out = ::testing::TempDir() + "velloran_hostile_out.txt";
  const struct {
    const char* what;
    std::function<void()> set_up;  // in the program's process, before it starts
    std::string_view said;
  } refusals[] = {
      {"a terminal that cannot place the cursor", [] { ::setenv("TERM", "dumb", 1); },
       "velloran: this terminal (TERM=dumb) cannot place the cursor\r\n"},
      {"no file descriptors to spare for the terminal's own",
       [] {
         ::closefrom(3);  // what the test's own runner left open
         const rlimit four{4, 4};
         ::setrlimit(RLIMIT_NOFILE, &four);
       },
       "velloran: the terminal cannot be set up\r\n"},
      {"output into a file",
       [&] {
         const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         ::dup2(file, 1);
         ::close(file);
       },
       "velloran: standard output must be a terminal\r\n"},
      {"input at its end",
       [] {
         const int empty = ::open("/dev/null", O_RDONLY);
         ::dup2(empty, 0);
         ::close(empty);
       },
       "velloran: standard input must be a terminal\r\n"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
#if defined(__SANITIZE_ADDRESS__)
    // UndefinedBehaviorSanitizer checks the types of objects through a pipe of its own.
    if (refusal.said == "velloran: the terminal cannot be set up\r\n") continue;
#endif
    PtyTerminal pty;
    start_program_with(pty, refusal.set_up);
    const auto status = pty.wait_exit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << pty.output();
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(pty.output(), refusal.said);
    EXPECT_TRUE(handed_back(pty));
  }
  EXPECT_EQ(file_text(out), "") << "the file standard output went to";
}

TEST(HostileEnvironment, SmallTerminalShowsANoticeThatFitsThenTheScreenOnceLargeEnough) {
  PtyTerminal pty(10, 40);
  start_program_with(pty, [] {});
  ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, "Velloran needs 80"); }));
  // Both halves of the notice within the 40 columns: what is needed and what there is.
  EXPECT_TRUE(shows_text(pty, "this terminal is 40 × 10"));
  EXPECT_FALSE(shows_text(pty, title_prompt));
  pty.resize(25, 80);
  EXPECT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
  pty.resize(10, 40);
  EXPECT_TRUE(pty.wait_for([&] { return shows_text(pty, "Velloran needs 80"); }));
  end_and_check(pty);
}

// Keys typed while the notice shows would act on screens nobody has seen: they are dropped, as
// the notice says, and the title is there once the terminal is large enough.
TEST(HostileEnvironment, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  PtyTerminal pty(20, 60);
  start_program_with(pty, [] {});
  ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, "keys typed till then are ignored"); }));
  EXPECT_TRUE(shows_text(pty, "Closing the terminal ends the program."));
  pty.type_keys({"a", "\x03", " "});
  pty.pump(std::chrono::milliseconds(300));
  pty.resize(25, 80);
  EXPECT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
  pty.pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(shows_text(pty, title_prompt));
  end_and_check(pty);
}

// The glyphs are sent as UTF-8 whatever the locale says: terminals of today read UTF-8, and a C
// locale usually means only that none was set up.
TEST(HostileEnvironment, CLocaleSendsTheSameUtf8Glyphs) {
  std::string pictures[2];
  const char* locales[2] = {"C.UTF-8", "C"};
  for (int i = 0; i < 2; ++i) {
    PtyTerminal pty;
    start_program_with(pty, [&] {
      ::setenv("LANG", locales[i], 1);
      ::setenv("LC_ALL", locales[i], 1);
    });
    ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
    pty.pump(100ms);
    for (int row = 1; row <= 25; ++row) pictures[i] += pty.row_text(row) + "\n";
    end_and_check(pty);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1].find("└┐  ┌┘"), std::string::npos) << pictures[1];
}

// Out through the menu and the farewell screen, as a user leaves; the wait status.
std::optional<int> leave_through_the_farewell(PtyTerminal& pty) {
  if (!pty.wait_for([&] { return shows_text(pty, title_prompt); })) return std::nullopt;
  pty.type_keys({"a", "a"});  // the title, the instructions
  if (!pty.wait_for([&] { return shows_text(pty, "INDEX MENU"); })) {
    return std::nullopt;
  }
  pty.type("X\r");
  if (!pty.wait_for([&] { return shows_text(pty, "Go with God!"); })) return std::nullopt;
  pty.type("k");
  return pty.wait_exit();
}

// Without a sound card the program runs as ever, its melodies keeping their time in silence, and
// says so in one line once the terminal is handed back, if a melody played. A session that only
// passes the title, the menu and the farewell plays none: no note then, nor with SDL's dummy
// driver (a sound card that plays into nothing).
TEST(HostileEnvironment, NoSoundDeviceOrSdlFailingIsSilenceAndNoNoteWhenNothingPlayed) {
  struct Case {
    const char* name;
    const char* driver;
    const char* device;
  };
  for (const Case c : {Case{"SDL cannot start", "no-such-driver", nullptr},
                       Case{"no such device", "alsa", "hw:97,0"},
                       Case{"a device into nothing", "dummy", nullptr}}) {
    SCOPED_TRACE(c.name);
    PtyTerminal pty;
    start_program_with(pty, [&] {
      ::setenv("SDL_AUDIODRIVER", c.driver, 1);
      if (c.device != nullptr) ::setenv("AUDIODEV", c.device, 1);
    });
    const auto status = leave_through_the_farewell(pty);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(handed_back(pty));
    const std::string& out = pty.output();
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_EQ(out.find("velloran: no sound ("), std::string::npos) << out.substr(left);
    EXPECT_EQ(out.find("velloran: muted"), std::string::npos) << out.substr(left);
    EXPECT_EQ(out.find("\x1b]2;"), std::string::npos) << "a title without a melody";
  }
}

// A melody in silence is said when it plays, in the terminal's title line (the screens say
// nothing of it), once; the title the terminal had comes back at the end.
TEST(HostileEnvironment, AMelodyWithoutSoundSaysSoInTheTerminalsTitle) {
  PtyTerminal pty;
  start_program_with(pty, [] { ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); });
  ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, title_prompt); }));
  pty.type_keys({"a", "a"});
  ASSERT_TRUE(pty.wait_for([&] { return shows_text(pty, "INDEX MENU"); }));
  pty.type("23\r");
  const std::string title =
      "\x1b[22;0t\x1b]2;Velloran: no sound here; the melodies keep their time "
      "in silence\x1b\\";
  ASSERT_TRUE(pty.wait_for([&] { return pty.output().find(title) != std::string::npos; }));
  pty.send_signal(SIGTERM);
  ASSERT_TRUE(pty.wait_exit().has_value());
  const std::string& out = pty.output();
  const std::size_t said = out.find(title);
  EXPECT_EQ(out.find(title, said + 1), std::string::npos) << "said more than once";
  EXPECT_NE(out.find("\x1b[23;0t", said), std::string::npos) << "the old title not put back";
  EXPECT_TRUE(handed_back(pty));
}

// The far side of the terminal goes away (a closed window, a dropped connection): the program
// ends as on a hang-up, at once, instead of waiting on a terminal that is gone; also when it was
// started with hang-ups ignored (nohup), and also in the middle of a melody.
TEST(HostileEnvironment, TerminalClosedUnderTheProgramEndsItAsAHangUp) {
  struct Case {
    const char* name;
    bool ignore_hang_up;
    const char* typed;  // before the terminal closes
    int status;
  };
  for (const Case c : {Case{"at the title", false, "", 128 + SIGHUP},
                       Case{"hang-ups ignored", true, "", 128 + SIGHUP},
                       Case{"during a melody", false, "a", 128 + SIGHUP},
                       Case{"during a melody, hang-ups ignored", true, "a", 128 + SIGHUP}}) {
    SCOPED_TRACE(c.name);
    int master = -1;
    winsize size{25, 80, 0, 0};
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (c.ignore_hang_up) ::signal(SIGHUP, SIG_IGN);
      ::execl(VELLORAN_BINARY, VELLORAN_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::string seen;
    const auto read_until = [&](std::string_view text) {
      const auto give_up = std::chrono::steady_clock::now() + 10s;
      while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, 50) <= 0) continue;
        char bytes[4096];
        const ssize_t got = ::read(master, bytes, sizeof bytes);
        if (got <= 0) break;
        seen.append(bytes, static_cast<std::size_t>(got));
      }
      return seen.find(text) != std::string::npos;
    };
    ASSERT_TRUE(read_until(title_prompt));
    if (*c.typed != 0) {
      // The title, the instructions, then song 12 from the menu: its melody plays for a while.
      for (const char* key : {"a", "a"}) {
        ::usleep(100'000);
        [[maybe_unused]] const ssize_t ignored = ::write(master, key, 1);
      }
      ASSERT_TRUE(read_until("INDEX MENU"));
      [[maybe_unused]] const ssize_t ignored = ::write(master, "12\r", 3);
      ::usleep(1'500'000);
    }
    ::close(master);
    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      ::usleep(10'000);
    }
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the program went on without its terminal";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
  }
}

// A thread that cannot start (here: no room for its stack, whose size is the stack limit's) ends
// the program with one line on standard error, once the terminal is handed back, and status 1.
TEST(HostileEnvironment, AThreadThatCannotStartIsOneLineAfterTheHandBack) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer's runtime does not start under so large a stack limit";
#endif
  for (const bool with_sound : {false, true}) {
    SCOPED_TRACE(with_sound ? "sound card" : "muted");
    PtyTerminal pty;
    start_program_with(pty, [&] {
      rlimit huge_stacks{rlim_t{1} << 46, rlim_t{1} << 46};
      ::setrlimit(RLIMIT_STACK, &huge_stacks);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!with_sound) {
        ::execl(VELLORAN_BINARY, VELLORAN_BINARY, "--mute", static_cast<char*>(nullptr));
      }
    });
    const auto status = pty.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_TRUE(handed_back(pty));
    const std::string& out = pty.output();
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    const std::size_t note = out.find("velloran: a thread cannot start: ", left);
    EXPECT_NE(note, std::string::npos) << out.substr(left);
    EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
    // One line, the last thing written.
    if (note != std::string::npos) {
      EXPECT_EQ(out.find('\n', note), out.size() - 1) << out;
    }
  }
}

// The signals each thread of this process blocks, by thread id, from /proc.
std::vector<std::pair<int, unsigned long long>> blocked_signals_by_thread() {
  std::vector<std::pair<int, unsigned long long>> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) == 0) {
        threads.emplace_back(std::stoi(task.path().filename().string()),
                             std::stoull(line.substr(7), nullptr, 16));
      }
    }
  }
  return threads;
}

// Every thread the program starts, the sound card's (SDL's own) and the timer's, blocks the
// signals that end, stop and continue the program: they reach only the main thread, whose
// handlers never meet another thread's. The main thread's mask is as it was.
TEST(HostileEnvironment, EveryThreadButTheMainOneLeavesTheProgramsSignalsToIt) {
  for (const bool mute : {true, false}) {
    SCOPED_TRACE(mute ? "timer thread" : "sound card");
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      platform::audio::SoundOptions options;
      options.mute = mute;
      const auto speaker = platform::audio::open_sound_output(options);
      // A note, so that the card opens (and SDL starts its threads) and stays open meanwhile.
      speaker->mask_tick();
      speaker->set_tone_divisor(2000);
      speaker->speaker_on();
      speaker->unmask_tick();
      const bool sound_card = speaker->path() == platform::audio::SoundPath::sound_card;
      ::usleep(50'000);
      const sigset_t wanted = platform::host::main_thread_signals();
      int faults = 0, others = 0;
      for (const auto& [tid, blocked] : blocked_signals_by_thread()) {
        for (int s = 1; s < 32; ++s) {
          const bool is_blocked = (blocked >> (s - 1)) & 1;
          const bool main_thread = tid == ::getpid();
          if (sigismember(&wanted, s) == 1 && is_blocked == main_thread) ++faults;
        }
        others += tid != ::getpid();
      }
      speaker->mask_tick();
      speaker->speaker_off();
      speaker->unmask_tick();
      ::_exit(faults != 0 ? 1 : others < (sound_card ? 2 : 1) ? 2 : sound_card == mute ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: a thread takes the signals, or the main thread blocks them; 2: fewer threads than "
           "the path starts; 3: not the sound path asked for";
  }
}

// --- Signals back to back ------------------------------------------------------------------------

enum class Before { menu, melody_on_sound_card, melody_on_timer, stopped_by_tstp, stopped_by_stop };

const char* name_of(Before state) {
  switch (state) {
    case Before::menu:
      return "at the menu";
    case Before::melody_on_sound_card:
      return "mid-melody on the sound card";
    case Before::melody_on_timer:
      return "mid-melody on the timer thread";
    case Before::stopped_by_tstp:
      return "stopped by SIGTSTP";
    case Before::stopped_by_stop:
      return "stopped by SIGSTOP";
  }
  return "";
}

// The program as a job of a small job shell on the pty: in a process group of its own in the
// foreground; when it stops the shell takes the terminal back, and it ends with the program's
// status (128 + the signal's number if a signal ended it).
pid_t start_as_a_job(PtyTerminal& pty, bool with_sound) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  pty.start([&] {
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::tcsetpgrp(0, ::getpgrp());
      ::signal(SIGTTOU, SIG_DFL);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("COLORTERM", "truecolor", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(VELLORAN_BINARY, VELLORAN_BINARY, with_sound ? nullptr : "--mute",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(0, job);
    [[maybe_unused]] const ssize_t ignored = ::write(report[1], &job, sizeof job);
    while (true) {
      int status = 0;
      if (::waitpid(job, &status, WUNTRACED) != job) ::_exit(126);
      if (WIFSTOPPED(status)) {
        ::tcsetpgrp(0, ::getpgrp());
        continue;
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
  });
  ::close(report[1]);
  pid_t job = -1;
  if (::read(report[0], &job, sizeof job) != static_cast<ssize_t>(sizeof job)) job = -1;
  ::close(report[0]);
  return job;
}

bool job_stopped(pid_t job) {
  std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && line.substr(end + 2, 1) == "T";
}

::testing::AssertionResult brought_to(PtyTerminal& pty, pid_t job, Before state) {
  if (!pty.wait_for([&] { return shows_text(pty, title_prompt); })) {
    return ::testing::AssertionFailure() << "no title screen";
  }
  pty.type(" ");
  if (!pty.wait_for([&] { return shows_text(pty, "Press any key for Index Menu"); })) {
    return ::testing::AssertionFailure() << "no instructions";
  }
  pty.pump(50ms);
  pty.type(" ");
  if (!pty.wait_for([&] { return shows_text(pty, "INDEX MENU"); })) {
    return ::testing::AssertionFailure() << "no menu";
  }
  pty.pump(50ms);
  switch (state) {
    case Before::menu:
      break;
    case Before::melody_on_sound_card:
    case Before::melody_on_timer:
      pty.type("12\r");
      pty.pump(400ms);
      break;
    case Before::stopped_by_tstp:
    case Before::stopped_by_stop:
      ::kill(job, state == Before::stopped_by_tstp ? SIGTSTP : SIGSTOP);
      if (!pty.wait_for([&] { return job_stopped(job); }, 5s)) {
        return ::testing::AssertionFailure() << "did not stop";
      }
      break;
  }
  return ::testing::AssertionSuccess();
}

// The modes the program sets that the emulator does not report: the last word on autowrap.
bool autowrap_on(const PtyTerminal& pty) {
  const std::string& out = pty.output();
  const std::size_t off = out.rfind("\x1b[?7l");
  return off == std::string::npos || out.rfind("\x1b[?7h") > off;
}

std::string names_of(const std::vector<int>& signals) {
  std::string names;
  for (const int s : signals) names += std::string(names.empty() ? "" : "+") + sigabbrev_np(s);
  return names;
}

// Sends `signals` with nothing in between, then, if the program is still there after a moment,
// ends it as a shell's `kill %1` does (SIGTERM, SIGCONT); the terminal must be handed back.
void signals_back_to_back(Before state, const std::vector<int>& signals) {
  SCOPED_TRACE(std::string(name_of(state)) + ": " + names_of(signals));
  PtyTerminal pty;
  const pid_t job = start_as_a_job(pty, state == Before::melody_on_sound_card);
  ASSERT_GT(job, 0);
  ASSERT_TRUE(brought_to(pty, job, state));
  for (const int s : signals) ::kill(job, s);
  std::optional<int> status = pty.wait_exit(600ms);
  if (!status) {
    ::kill(job, SIGTERM);
    ::kill(job, SIGCONT);
    status = pty.wait_exit(5s);
  }
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM and SIGCONT";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_GT(WEXITSTATUS(*status), 128) << "ended by a signal";
  EXPECT_FALSE(pty.screen.alternate_screen());
  EXPECT_TRUE(pty.screen.cursor_visible());
  EXPECT_TRUE(autowrap_on(pty));
  EXPECT_TRUE(pty.modes_as_found());
}

constexpr int storm_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGCONT, SIGTSTP};

// Every ordered pair at the menu; the cases of shells and job control in every other state. The
// triples, and many runs of each case, are scripts/signal-storm's.
TEST(HostileEnvironment, SignalPairsBackToBackAtTheMenuHandTheTerminalBackOnce) {
  for (const int first : storm_signals) {
    for (const int second : storm_signals) signals_back_to_back(Before::menu, {first, second});
  }
  signals_back_to_back(Before::menu, {SIGSEGV, SIGCONT});
}

class SignalsBackToBack : public ::testing::TestWithParam<Before> {};

TEST_P(SignalsBackToBack, HandTheTerminalBackOnce) {
  const std::vector<std::vector<int>> cases = {
      {SIGTERM, SIGCONT}, {SIGHUP, SIGCONT},  {SIGINT, SIGCONT},           {SIGQUIT, SIGCONT},
      {SIGTERM, SIGHUP},  {SIGSEGV, SIGCONT}, {SIGTSTP, SIGTERM, SIGCONT}, {SIGCONT, SIGTSTP},
  };
  for (const std::vector<int>& signals : cases) signals_back_to_back(GetParam(), signals);
}

INSTANTIATE_TEST_SUITE_P(HostileEnvironment, SignalsBackToBack,
                         ::testing::Values(Before::melody_on_sound_card, Before::melody_on_timer,
                                           Before::stopped_by_tstp, Before::stopped_by_stop),
                         [](const ::testing::TestParamInfo<Before>& info) {
                           std::string name = name_of(info.param);
                           std::string id;
                           for (const char c : name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) id += c;
                           }
                           return id;
                         });

}  // namespace
}  // namespace velloran::testing
