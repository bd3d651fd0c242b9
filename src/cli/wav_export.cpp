#include "cli/wav_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"
#include "platform/time_of_day.h"

namespace velloran::cli {

std::vector<float> render_melody(std::span<const std::string_view> phrases, std::uint32_t rate) {
  platform::audio::RenderOptions options;
  options.rate = rate;
  // The player's waits see the time only between blocks. A block of at most one player tick
  // wakes them as promptly as the tick itself would, so the next phrase is queued within the
  // last note's margin at every rate and no gap opens between phrases.
  const std::size_t tick_frames =
      std::size_t{rate} * platform::clocks_per_player_tick / platform::timer_clock_hz;
  platform::audio::OfflineSpeaker speaker(options, std::max<std::size_t>(1, tick_frames));
  music::init_music_output(speaker, speaker);
  music::reset_music();
  for (std::string_view phrase : phrases) music::play_music(phrase);
  music::wait_player_idle();
  speaker.render_until_quiet();
  return speaker.take_samples();
}

std::string begin_replacing(const std::string& path, ReplacingFile& file) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat info {};
  if (base.empty() || base == "." || base == ".." ||
      (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    return std::strerror(EISDIR);
  file.path = path;
  file.temporary = folder + "." + base + ".XXXXXX";
  file.descriptor = mkostemp(file.temporary.data(), O_CLOEXEC);
  if (file.descriptor < 0) return std::strerror(errno);
  return {};
}

std::string finish_replacing(ReplacingFile& file, std::span<const std::uint8_t> bytes) {
  auto fail = [&](int error) {
    if (file.descriptor >= 0) ::close(file.descriptor);
    file.descriptor = -1;
    ::unlink(file.temporary.c_str());
    return std::string(std::strerror(error));
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.descriptor, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    written += static_cast<std::size_t>(n);
  }
  // mkostemp makes the file private; give it the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(file.descriptor, 0666 & ~mask) != 0) return fail(errno);
  // A full disk may only show here.
  if (::fsync(file.descriptor) != 0) return fail(errno);
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  if (::close(descriptor) != 0) return fail(errno);
  if (::rename(file.temporary.c_str(), file.path.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace velloran::cli
