// The whole program in a window, wired as main wires it, driven by SDL events from another
// thread as a user's keys and close button would come: a melody plays, and closing the window
// in the middle of it ends the program at once with status 0.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/screen_flow.h"
#include "cli_run.h"
#include "console/text_screen.h"
#include "engine_hooks.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/live_speaker.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_exit.h"
#include "platform/window/window_pc.h"

namespace velloran::platform::window {
namespace {

constexpr int status_not_playing = 5;
constexpr int status_still_running = 7;

void push_key(SDL_Scancode scancode, const char* text) {
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.keysym.scancode = scancode;
  SDL_PushEvent(&press);
  if (text == nullptr) return;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, text, sizeof(typed.text.text));
  SDL_PushEvent(&typed);
}

// The user: past the title and the instructions, song 1, and the close button while it plays.
void user() {
  using namespace std::chrono_literals;
  std::this_thread::sleep_for(300ms);
  push_key(SDL_SCANCODE_SPACE, " ");
  std::this_thread::sleep_for(300ms);
  push_key(SDL_SCANCODE_SPACE, " ");
  std::this_thread::sleep_for(300ms);
  push_key(SDL_SCANCODE_1, "1");
  push_key(SDL_SCANCODE_RETURN, nullptr);
  std::this_thread::sleep_for(1500ms);
  if (music::player().player_state.load() != music::PlayerState::playing) {
    std::_Exit(status_not_playing);
  }
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  std::this_thread::sleep_for(5s);
  std::_Exit(status_still_running);  // the close did not end the program
}

[[noreturn]] void run_program_in_window() {
  auto opened = WindowPc::open({});
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.problem().message.c_str());
    std::_Exit(2);
  }
  auto window = std::move(*opened);
  host::HostTimeOfDay time_of_day;
  host::HostProgramExit program_exit(WindowPc::hand_back_window, nullptr);
  console::start_console({*window, *window, time_of_day, *window, program_exit});
  audio::SoundOptions sound;
  sound.mute = true;  // the same timing, without a sound card
  const auto speaker = audio::open_sound_output(sound);
  WindowTickSource ticks(*speaker, *window);
  window->set_end_roles({speaker.get(), speaker.get(), &program_exit});
  music::init_music_output(ticks, *speaker);
  music::reset_music();
  console::set_music_hooks(testing::engine_hooks());
  std::thread(user).detach();
  app::run_screen_flow();
}

TEST(WindowProgram, ClosingTheWindowDuringAMelodyEndsAtOnceWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  EXPECT_EXIT(run_program_in_window(), ::testing::ExitedWithCode(0), "");
}

TEST(WindowProgram, WithoutADisplayTheProgramSaysSoInOneLineAndFails) {
  const testing::RunResult run = testing::run_velloran(
      {"--window", "--mute"}, [] { setenv("SDL_VIDEODRIVER", "no-such-driver", 1); });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("velloran: no display for the window: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(WindowProgram, WithADisplayTheProgramRunsInItsWindow) {
  // Killed after a while, for nothing outside the process can close an offscreen window.
  const testing::RunResult run = testing::run_velloran({"--window", "--mute"}, [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    alarm(2);
  });
  EXPECT_EQ(run.status, 128 + SIGALRM) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace velloran::platform::window
