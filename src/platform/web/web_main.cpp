// The player in a web page: the page's script hands over the VGA font and starts main(); the
// screens run as on the PC, drawn into the page's canvas, while the melodies play in the page's
// audio worklet, which reports its player back here.

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_flow.h"
#include "console/music_hooks.h"
#include "console/text_screen.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/host/host_clock.h"
#include "platform/web/web_pc.h"

extern "C" {
// Hands one entry to the page's player (web_library.js).
void velloran_web_post_note(std::uint32_t divisor, std::uint32_t sounding, std::uint32_t silent);
void velloran_web_problem(const char* text);
}

namespace {

using namespace velloran;

std::vector<std::uint8_t> font_bytes;
platform::web::WebPc* page_pc = nullptr;

void post_note(const music::NoteEntry& entry) {
  velloran_web_post_note(entry.tone_divisor, entry.sounding_ticks, entry.silent_ticks);
}

}  // namespace

extern "C" {

// The page's script: the unpacked font file, before main().
EMSCRIPTEN_KEEPALIVE std::uint8_t* velloran_web_font_buffer(std::uint32_t bytes) {
  font_bytes.assign(bytes, 0);
  return font_bytes.data();
}

// The page's script: a report of the player in the audio worklet.
EMSCRIPTEN_KEEPALIVE void velloran_web_player_report(std::uint32_t appends_taken,
                                                     std::uint32_t count, std::uint32_t left,
                                                     std::uint32_t high, std::uint32_t playing) {
  music::take_player_report(
      {appends_taken, static_cast<std::uint16_t>(count), static_cast<std::uint16_t>(left),
       static_cast<std::uint16_t>(high),
       playing != 0 ? music::PlayerState::playing : music::PlayerState::idle});
  platform::web::wake_page_wait();
}

// The page's script: a character from the on-screen keyboard's text input.
EMSCRIPTEN_KEEPALIVE void velloran_web_text(std::uint32_t character) {
  if (page_pc != nullptr) page_pc->type_text(static_cast<char32_t>(character));
}

}  // extern "C"

int main() {
  const Result<platform::vga::Cp437Font> font =
      platform::vga::vga_font_of_bytes(font_bytes, "Uni2-VGA16.psf");
  if (!font) {
    velloran_web_problem(font.problem().message.c_str());
    return 1;
  }
  static platform::web::WebPc pc(*font);
  page_pc = &pc;
  static platform::host::HostTimeOfDay time_of_day;
  static platform::web::WebProgramExit program_exit(pc);
  console::start_console({pc, pc, time_of_day, pc, program_exit});
  static platform::web::WorkletPlayerRoles player(pc);
  music::init_music_output(player, player);
  music::forward_appends(post_note);
  music::reset_music();
  console::set_music_hooks({.beep = music::ring_bell,
                            .wait_player_idle = music::wait_player_idle,
                            .shutdown_music_output = music::shutdown_music_output});
  // A malformed music string ends the program with fatal error 5 at the call that played it.
  music::set_fault_hook([](music::PlaySite site) {
    console::fatal_error(console::FatalCode::bad_argument, site.line, site.file);
  });
  app::run_screen_flow();
}
