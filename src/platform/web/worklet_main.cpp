// The player of the web page's audio worklet, a module of its own: the note queue and the
// player's tick, run by the speaker renderer block by block, exactly as on the sound card. The
// page appends the entries that the program appends, and after each block learns whether the
// player has news for the program's waits.

#include <emscripten.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "music/note_queue.h"
#include "platform/audio/speaker_render.h"

namespace {

using namespace velloran;

class WorkletSpeaker final : public platform::TickSource, public platform::ToneGenerator {
 public:
  platform::audio::SpeakerEngine engine;

  void start_fast_ticks(platform::TickHandler handler) override {
    platform::audio::start_fast_ticks(engine, handler);
  }
  void stop_fast_ticks() override { platform::audio::stop_fast_ticks(engine); }
  void pass_tick_on() override { ++engine.ticks_passed_on; }
  void acknowledge_tick() override { ++engine.ticks_acknowledged; }
  // Appends arrive between blocks, never during one.
  void mask_tick() override {}
  void unmask_tick() override {}
  // The page appends only what the queue has room for, so the worklet never waits.
  void wait_for_news(const std::atomic<std::uint32_t>&, std::uint32_t) override {
    __builtin_trap();
  }
  void speaker_on() override { platform::audio::speaker_on(engine); }
  void set_tone_divisor(std::uint16_t divisor) override {
    platform::audio::set_tone_divisor(engine, divisor);
  }
  void speaker_off() override { platform::audio::speaker_off(engine); }
};

WorkletSpeaker speaker;
std::array<float, platform::audio::max_block_frames> block{};
std::array<std::uint32_t, 5> report{};
std::uint32_t news_seen = 0;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velloran_player_start(std::uint32_t rate) {
  platform::audio::RenderOptions options;
  options.rate = rate;
  platform::audio::reset_engine(speaker.engine, options);
  music::init_music_output(speaker, speaker);
  news_seen = music::player().news.load();
}

EMSCRIPTEN_KEEPALIVE float* velloran_player_block() {
  return block.data();
}

// Renders the next `frames` frames (at most 4096) into the block; returns 1 when the player has
// news since the last report.
EMSCRIPTEN_KEEPALIVE int velloran_player_render(std::uint32_t frames) {
  if (frames > block.size()) frames = block.size();
  platform::audio::render_block(speaker.engine, block.data(), frames);
  return music::player().news.load() != news_seen ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velloran_player_append(std::uint32_t divisor, std::uint32_t sounding,
                                                 std::uint32_t silent) {
  music::enqueue_note(
      {static_cast<std::uint16_t>(divisor), sounding, static_cast<std::uint16_t>(silent)});
}

// The player's fields for the page: entries appended, count, phase low and high word, playing.
EMSCRIPTEN_KEEPALIVE std::uint32_t* velloran_player_report() {
  news_seen = music::player().news.load();
  const music::PlayerReport now = music::player_report();
  report = {now.appends_taken, now.count, now.phase_ticks_left, now.phase_ticks_high,
            now.player_state == music::PlayerState::playing ? 1u : 0u};
  return report.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t velloran_player_playing() {
  return speaker.engine.handler != nullptr ? 1 : 0;
}

}  // extern "C"
