#include "cli/wav_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "music/music_string.h"
#include "music/note_queue.h"
#include "platform/audio/offline_speaker.h"

namespace velloran::cli {

std::vector<float> render_melody(std::span<const std::string_view> phrases, std::uint32_t rate) {
  platform::audio::RenderOptions options;
  options.rate = rate;
  std::vector<float> samples = platform::audio::render_offline(
      options, [&](platform::TickSource& ticks, platform::ToneGenerator& tones) {
        music::init_music_output(ticks, tones);
        music::reset_music();
        for (std::string_view phrase : phrases) music::play_music(phrase);
        music::wait_player_idle();
      });
  return samples;
}

std::string write_file_replacing(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return std::strerror(EISDIR);
  // Hidden, beside the target, so that the rename stays within one file system.
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::string(std::strerror(error));
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    written += static_cast<std::size_t>(n);
  }
  // mkostemp makes the file private; give it the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) return fail(errno);
  // A full disk may only show here.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return std::strerror(error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return std::strerror(error);
  }
  return {};
}

}  // namespace velloran::cli
