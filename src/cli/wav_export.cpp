#include "cli/wav_export.h"

#include <algorithm>
#include <vector>

#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
#include "platform/time_of_day.h"

namespace velloran::cli {

namespace {

// Bytes gathered before they go to the output.
constexpr std::size_t chunk_bytes = std::size_t{1} << 16;
// Frames handed to the encoder at a time.
constexpr std::size_t encode_frames = 4096;
// Frames between two reports of progress.
constexpr std::uint64_t progress_interval_frames = std::uint64_t{1} << 20;

// Thrown out of the renderer's sink to stop rendering once the output has failed.
struct OutputFailed {
  Problem problem;
};

}  // namespace

std::uint64_t melody_frames(std::uint64_t ticks, std::uint32_t rate) {
  // The player's first tick comes one tick after the first note, and it stops at the tick after
  // the last note's end.
  const std::uint64_t last_tick = ticks == 0 ? 0 : ticks + 1;
  const std::uint64_t clocks = last_tick * platform::clocks_per_player_tick;
  const std::uint64_t frames =
      (clocks * rate + platform::timer_clock_hz - 1) / platform::timer_clock_hz;
  return frames + rate / 4;
}

Result<void> export_melody(std::span<const std::string_view> phrases, std::uint64_t ticks,
                           const WavSettings& settings, OutputFile& out,
                           const std::function<void(double)>& progress) {
  const std::uint64_t total = melody_frames(ticks, settings.rate);
  std::vector<std::uint8_t> chunk = wav_header(settings.format, settings.rate, total);
  chunk.reserve(chunk_bytes + platform::audio::max_block_frames * 4);
  SampleEncoder encoder(settings.format);
  // The renderer's blocks are short (a player tick); the encoder takes them in longer runs.
  std::vector<float> pending;
  pending.reserve(encode_frames + platform::audio::max_block_frames);
  std::uint64_t delivered = 0;
  std::uint64_t next_report = progress_interval_frames;

  auto send = [&] {
    if (Result<void> written = out.write(chunk); !written) throw OutputFailed{written.problem()};
    chunk.clear();
  };
  platform::audio::RenderOptions options;
  options.rate = settings.rate;
  // The player's waits see the time only between blocks. A block of at most one player tick
  // wakes them as promptly as the tick itself would, so the next phrase is queued within the
  // last note's margin at every rate and no gap opens between phrases.
  const std::size_t tick_frames =
      std::size_t{settings.rate} * platform::clocks_per_player_tick / platform::timer_clock_hz;
  platform::audio::OfflineSpeaker speaker(options, std::max<std::size_t>(1, tick_frames));
  speaker.set_block_sink([&](std::span<const float> block) {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), total - delivered));
    pending.insert(pending.end(), block.begin(),
                   block.begin() + static_cast<std::ptrdiff_t>(wanted));
    delivered += wanted;
    if (pending.size() >= encode_frames) {
      encoder.encode(std::span<const float>(pending).first(encode_frames), chunk);
      pending.erase(pending.begin(), pending.begin() + encode_frames);
    }
    if (chunk.size() >= chunk_bytes) send();
    if (progress && delivered >= next_report) {
      next_report = delivered + progress_interval_frames;
      progress(static_cast<double>(delivered) / static_cast<double>(total));
    }
  });
  try {
    music::init_music_output(speaker, speaker);
    music::reset_music();
    for (std::string_view phrase : phrases) music::play_music(phrase);
    music::wait_player_idle();
    if (speaker.frames_rendered() < total)
      speaker.render_frames(static_cast<std::size_t>(total - speaker.frames_rendered()));
    encoder.encode(pending, chunk);
    const std::vector<std::uint8_t> trailer = wav_trailer(settings.format, total);
    chunk.insert(chunk.end(), trailer.begin(), trailer.end());
    send();
  } catch (const OutputFailed& failure) {
    music::halt_player();
    return failure.problem;
  }
  return {};
}

}  // namespace velloran::cli
