// The player on a Unix terminal: checks its surroundings, takes the terminal over for the
// console and runs the screens.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "app/screen_flow.h"
#include "cli/command_line.h"
#include "console/music_hooks.h"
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

// The console's bell, its wait before a fatal report and its end step, from the music engine.
console::MusicHooks music_hooks() {
  return {
      .beep = music::ring_bell,
      .wait_player_idle = music::wait_player_idle,
      .shutdown_music_output = music::shutdown_music_output,
  };
}

// A malformed music string ends the program with fatal error 5 at the call that played it.
[[noreturn]] void music_fault(music::PlaySite site) {
  console::fatal_error(console::FatalCode::bad_argument, site.line, site.file);
}

// What the screens run on: a terminal or the window.
struct FrontEnd {
  platform::Display& display;
  platform::Keyboard& keyboard;
  platform::Waiter& waiter;
  void (*hand_back)();
  // For the sound's waits: brings the display up to date first (the terminal's present) and
  // gives the nanoseconds until it next changes by itself (-1 for never).
  std::function<std::int64_t()> before_wait;
  // Says, once, what the screens do not: that the melodies play in silence (the terminal's title).
  std::function<void(std::string_view)> say_aside;
  // The tick source the music waits in, when it wraps the speaker's own (the window's).
  std::function<std::unique_ptr<platform::TickSource>(platform::audio::LiveSpeaker&,
                                                      platform::ProgramExit&)>
      music_ticks;
};

// The console, the sound and the music wired to a front end, and the screens run on it.
[[noreturn]] void run_screens(const FrontEnd& front, bool mute) {
  platform::host::HostTimeOfDay time_of_day;
  platform::host::HostProgramExit program_exit(front.hand_back, exit_note);
  console::start_console({front.display, front.keyboard, time_of_day, front.waiter, program_exit});
  platform::audio::SoundOptions sound;
  sound.mute = mute;
  std::unique_ptr<platform::audio::LiveSpeaker> speaker;
  bool silence_said = mute || !front.say_aside;
  // The waits of a melody: the card has been tried by then, so a silence is known.
  sound.before_wait = [&front, &speaker, &silence_said] {
    const std::int64_t change_ns = front.before_wait ? front.before_wait() : -1;
    if (!silence_said && speaker && speaker->path() == platform::audio::SoundPath::timer_thread) {
      silence_said = true;
      front.say_aside("Velloran: no sound here; the melodies keep their time in silence");
    }
    return change_ns;
  };
  speaker = platform::audio::open_sound_output(sound);
  platform::host::note_at_exit([&speaker, mute] { return silence_note(*speaker, mute); });
  const std::unique_ptr<platform::TickSource> wrapped =
      front.music_ticks ? front.music_ticks(*speaker, program_exit) : nullptr;
  music::init_music_output(wrapped ? *wrapped : *speaker, *speaker);
  music::reset_music();
  console::set_music_hooks(music_hooks());
  music::set_fault_hook(music_fault);
  app::run_screen_flow();
}

// `velloran --window`: the same screens in a desktop window, as the VGA shows them.
int run_in_window(bool mute) {
  Result<std::unique_ptr<platform::window::WindowPc>> opened = platform::window::WindowPc::open({});
  if (!opened) {
    std::fprintf(stderr, "velloran: %s\n", opened.problem().message.c_str());
    return 1;
  }
  const std::unique_ptr<platform::window::WindowPc> window = std::move(*opened);
  // The music's waits sleep in the window's event wait, so the window stays alive meanwhile;
  // closing it silences the speaker and ends the program with status 0.
  const auto music_ticks = [&window](platform::audio::LiveSpeaker& speaker,
                                     platform::ProgramExit& program_exit) {
    window->set_end_roles({&speaker, &speaker, &program_exit});
    return std::unique_ptr<platform::TickSource>(
        std::make_unique<platform::window::WindowTickSource>(speaker, *window));
  };
  try {
    run_screens({*window,
                 *window,
                 *window,
                 platform::window::WindowPc::hand_back_window,
                 {},
                 {},
                 music_ticks},
                mute);
  } catch (const std::bad_alloc&) {
    std::fputs("Program too big to fit in memory", stdout);
    return 0;
  }
}

int run_in_terminal(bool mute) {
  Result<void> usable = platform::terminal::check_terminal(0, 1);
  if (usable) usable = platform::terminal::check_terminal_type(std::getenv("TERM"));
  if (!usable) {
    std::fprintf(stderr, "velloran: %s\n", usable.problem().message.c_str());
    return 1;
  }
  try {
    platform::terminal::TerminalPc terminal(
        0, 1,
        {platform::terminal::colour_depth_of(
             std::getenv("COLORTERM"), std::getenv("TERM"),
             platform::terminal::terminfo_colours(std::getenv("TERM"))),
         platform::terminal::erases_in_colour(std::getenv("TERM"))});
    run_screens({terminal,
                 terminal,
                 terminal,
                 platform::terminal::TerminalPc::hand_back_terminal,
                 [&terminal] {
                   terminal.present();
                   return terminal.ns_until_change();
                 },
                 [&terminal](std::string_view text) { terminal.say_in_title(text); },
                 {}},
                mute);
  } catch (const std::bad_alloc&) {
    // Only during set-up: the console's own texts report a lack of room as a fatal error.
    std::fputs("Program too big to fit in memory", stdout);
    return 0;
  }
}

}  // namespace

// Whatever else goes wrong ends the program with one line on standard error and status 1, after
// the display has been handed back (the front ends hand it back as the exception leaves them).
int main(int argc, char** argv) {
  try {
    const cli::Outcome outcome = cli::run(argc, argv, open_sound);
    if (!outcome.interactive) return outcome.exit_status;
    return outcome.window ? run_in_window(outcome.mute) : run_in_terminal(outcome.mute);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velloran: %s\n", error.what());
  } catch (...) {
    std::fputs("velloran: an unknown failure\n", stderr);
  }
  return 1;
}
