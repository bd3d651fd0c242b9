// The player on a Unix terminal: checks its surroundings, takes the terminal over for the
// console and runs the screens.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/screen_flow.h"
#include "cli/command_line.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/live_speaker.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_exit.h"
#include "platform/terminal/terminal_pc.h"
#include "platform/window/window_pc.h"

namespace {

using namespace velloran;

// What a status means, for standard error once the screen is handed back.
std::string exit_note(int status) {
  const console::FatalReport& report = console::last_fatal_report();
  if (status == 0 || report.code == 0) return {};
  return "velloran: error " + std::to_string(report.code) + " at " + report.file + ":" +
         std::to_string(report.location);
}

// The line about an unwanted silence, once the program is done: only if a melody played in it
// (its ticks ran), and never when muted on purpose.
std::string silence_note(const platform::audio::LiveSpeaker& speaker, bool mute) {
  return mute || speaker.ticks_run() == 0 ? std::string() : speaker.stderr_note();
}

// For `velloran play`: the sound card, or its silent stand-in.
cli::SoundOutput open_sound(bool mute) {
  platform::audio::SoundOptions options;
  options.mute = mute;
  std::shared_ptr<platform::audio::LiveSpeaker> speaker =
      platform::audio::open_sound_output(options);
  platform::audio::LiveSpeaker* raw = speaker.get();
  return {speaker, raw, raw, [raw, mute] { return silence_note(*raw, mute); }};
}

// `velloran --window`: the same screens in a desktop window, as the VGA shows them.
int run_in_window(bool mute) {
  std::string problem;
  const std::unique_ptr<platform::window::WindowPc> window =
      platform::window::WindowPc::open({}, problem);
  if (!window) {
    std::fprintf(stderr, "velloran: %s\n", problem.c_str());
    return 1;
  }
  try {
    platform::host::HostTimeOfDay time_of_day;
    platform::host::HostProgramExit program_exit(platform::window::WindowPc::hand_back_window,
                                                 exit_note);
    console::start_console({*window, *window, time_of_day, *window, program_exit});
    platform::audio::SoundOptions sound;
    sound.mute = mute;
    const std::unique_ptr<platform::audio::LiveSpeaker> speaker =
        platform::audio::open_sound_output(sound);
    platform::host::note_at_exit([&speaker, mute] { return silence_note(*speaker, mute); });
    // The music's waits sleep in the window's event wait, so the window stays alive meanwhile;
    // closing it silences the speaker and ends the program with status 0.
    platform::window::WindowTickSource ticks(*speaker, *window);
    window->set_end_roles({speaker.get(), speaker.get(), &program_exit});
    music::init_music_output(ticks, *speaker);
    music::reset_music();
    console::set_music_hooks(music::console_hooks());
    app::run_screen_flow();
  } catch (const std::bad_alloc&) {
    std::fputs("Program too big to fit in memory", stdout);
    return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const cli::Outcome outcome = cli::run(argc, argv, open_sound);
  if (!outcome.interactive) return outcome.exit_status;
  if (outcome.window) return run_in_window(outcome.mute);
  std::string problem = platform::terminal::terminal_problem(0, 1);
  if (problem.empty()) problem = platform::terminal::terminal_type_problem(std::getenv("TERM"));
  if (!problem.empty()) {
    std::fprintf(stderr, "velloran: %s\n", problem.c_str());
    return 1;
  }
  try {
    platform::terminal::TerminalPc terminal(
        0, 1, platform::terminal::colour_depth_of(std::getenv("COLORTERM")));
    platform::host::HostTimeOfDay time_of_day;
    platform::host::HostProgramExit program_exit(platform::terminal::TerminalPc::hand_back_terminal,
                                                 exit_note);
    console::start_console({terminal, terminal, time_of_day, terminal, program_exit});
    platform::audio::SoundOptions sound;
    sound.mute = outcome.mute;
    sound.before_wait = [&terminal] { terminal.present(); };
    const std::unique_ptr<platform::audio::LiveSpeaker> speaker =
        platform::audio::open_sound_output(sound);
    platform::host::note_at_exit(
        [&speaker, mute = outcome.mute] { return silence_note(*speaker, mute); });
    music::init_music_output(*speaker, *speaker);
    music::reset_music();
    console::set_music_hooks(music::console_hooks());
    app::run_screen_flow();
  } catch (const std::bad_alloc&) {
    // Only during set-up: the console's own texts report a lack of room as a fatal error.
    std::fputs("Program too big to fit in memory", stdout);
    return 0;
  }
}
