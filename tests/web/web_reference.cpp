// What the web page must show and play, made by the native code: the screens of the program on
// the simulated PC drawn by the window's VGA picture code, and a song's samples from the offline
// renderer. The browser tests compare the page with these, pixel for pixel and sample for sample.
//
//   velloran_web_reference screens DIR   the pictures of the screens the browser test walks
//   velloran_web_reference audio SONG RATE [PLAYS] FILE   the song's samples, 32-bit floats
//                                           (of its last play of PLAYS in a row: a replay)
//
// Each screen is written in every blink phase it can be seen in (NAME-c1b1.ppm: cursor and
// blinking characters shown, -c0b1, -c1b0, -c0b0), since the page may be caught in any.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "app/screen_flow.h"
#include "console/text_screen.h"
#include "engine_hooks.h"
#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
#include "platform/sim/simulated_pc.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_picture.h"

namespace {

using namespace velloran;
using platform::vga::PictureState;

struct Screen {
  platform::CellMemory cells;
  platform::CursorPlace cursor;
  bool cursor_shown;
};

// The simulated PC's tick, which also notes the screen at the first wait for the music.
class WatchedTicks final : public platform::TickSource {
 public:
  explicit WatchedTicks(platform::sim::SimulatedPc& pc) : pc_(pc) {}
  std::optional<Screen> first_wait;

  void start_fast_ticks(platform::TickHandler handler) override { pc_.start_fast_ticks(handler); }
  void stop_fast_ticks() override { pc_.stop_fast_ticks(); }
  void pass_tick_on() override { pc_.pass_tick_on(); }
  void acknowledge_tick() override { pc_.acknowledge_tick(); }
  void mask_tick() override { pc_.mask_tick(); }
  void unmask_tick() override { pc_.unmask_tick(); }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    if (!first_wait && pc_.keys_left() == 0) {
      first_wait = Screen{pc_.screen(), pc_.display_cursor(), pc_.cursor_shown()};
    }
    pc_.wait_for_news(news, seen);
  }

 private:
  platform::sim::SimulatedPc& pc_;
};

// The program on the simulated PC after `keys`: the screen it waits on for the next key, or,
// with `during_melody`, the screen as it stands while the melody after the keys plays.
Screen screen_after(std::string_view keys, bool during_melody) {
  platform::sim::SimulatedPc pc;
  WatchedTicks ticks(pc);
  console::start_console({pc, pc, pc, pc, pc});
  music::init_music_output(ticks, pc);
  music::reset_music();
  console::set_music_hooks(testing::engine_hooks());
  pc.type(keys);
  try {
    app::run_screen_flow();
  } catch (const platform::sim::KeysExhausted&) {
  } catch (const platform::sim::ProgramEnded&) {
  }
  if (during_melody) {
    if (!ticks.first_wait) {
      std::fprintf(stderr, "no melody after %zu keys\n", keys.size());
      std::exit(1);
    }
    return *ticks.first_wait;
  }
  return {pc.screen(), pc.display_cursor(), pc.cursor_shown()};
}

bool write_ppm(const std::string& path, const std::vector<std::uint32_t>& pixels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", platform::vga::picture_width,
               platform::vga::picture_height);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels.size() * 3);
  for (const std::uint32_t pixel : pixels) {
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<std::uint8_t>(pixel));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

struct Shot {
  const char* name;
  std::string_view keys;
  bool during_melody;
};

// The walks of tests/web/browser_test.py: any key twice to the menu, then the choices.
constexpr Shot shots[] = {
    {"title", "", false},
    {"instructions", "a", false},
    {"menu", "aa", false},
    {"song-23", "aa23\r", true},
    {"song-23-prompt", "aa23\r", false},
    {"menu-after-replay", "aa23\rR\rX\r", false},
    {"scripture", "aa23\rR\rX\r28\r", false},
    {"menu-after-scripture", "aa23\rR\rX\r28\rX\r", false},
    {"farewell", "aa23\rR\rX\r28\rX\rX\r", false},
    {"song-27", "aa27\r", true},
};

int write_screens(const std::string& folder) {
  const auto font = platform::vga::load_vga_font(platform::vga::vga_font_path);
  if (!font) {
    std::fprintf(stderr, "%s\n", font.problem().message.c_str());
    return 1;
  }
  const platform::vga::CellGlyphs glyphs = platform::vga::cell_glyphs(*font);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(platform::vga::picture_width) *
                                    platform::vga::picture_height);
  for (const Shot& shot : shots) {
    const Screen screen = screen_after(shot.keys, shot.during_melody);
    for (const bool cursor : {true, false}) {
      for (const bool blink : {true, false}) {
        PictureState state;
        state.cursor = screen.cursor;
        state.cursor_drawn = cursor && screen.cursor_shown;
        state.blinking_characters_drawn = blink;
        platform::vga::draw_picture(glyphs, screen.cells, state, pixels,
                                    platform::vga::picture_width);
        const std::string path = folder + "/" + shot.name + "-c" + (cursor ? "1" : "0") + "b" +
                                 (blink ? "1" : "0") + ".ppm";
        if (!write_ppm(path, pixels)) {
          std::perror(path.c_str());
          return 1;
        }
      }
    }
  }
  return 0;
}

int write_audio(int song, std::uint32_t rate, int plays, const std::string& path) {
  // Blocks of at most one player tick, so that each phrase joins the queue within the margin of
  // the one before, as in the page, where the next phrase comes long before the queue runs dry.
  platform::audio::RenderOptions options;
  options.rate = rate;
  const std::size_t tick_frames =
      std::size_t{rate} * platform::clocks_per_player_tick / platform::timer_clock_hz;
  platform::audio::OfflineSpeaker speaker(options, std::max<std::size_t>(1, tick_frames));
  music::init_music_output(speaker, speaker);
  music::reset_music();
  std::size_t last_play = 0;
  for (int play = 1; play <= plays; ++play) {
    // The replay comes seconds after the song, when the sound has come to rest.
    if (play > 1) speaker.render_frames(2 * std::size_t{rate});
    last_play = speaker.samples().size();
    for (const std::string_view phrase : app::song_record(song).melody) music::play_music(phrase);
    music::wait_player_idle();
    speaker.render_until_quiet();
  }
  const std::span<const float> samples = std::span(speaker.samples()).subspan(last_play);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const bool written =
      std::fwrite(samples.data(), sizeof(float), samples.size(), file) == samples.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 2 && words[0] == "screens") return write_screens(words[1]);
  if ((words.size() == 4 || words.size() == 5) && words[0] == "audio") {
    return write_audio(std::atoi(words[1].c_str()),
                       static_cast<std::uint32_t>(std::atoi(words[2].c_str())),
                       words.size() == 5 ? std::atoi(words[3].c_str()) : 1, words.back());
  }
  std::fputs("usage: velloran_web_reference screens DIR | audio SONG RATE [PLAYS] FILE\n", stderr);
  return 2;
}
