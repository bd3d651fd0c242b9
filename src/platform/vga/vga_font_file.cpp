// The font file of the host, packed as Debian ships it (zlib), kept apart from the glyph code so
// that a display without files (the browser's) builds the glyphs from bytes it was handed.

#include <array>
#include <memory>

#include "platform/host/shared_library.h"
#include "platform/vga/vga_font.h"

namespace velloran::platform::vga {

std::optional<std::vector<std::uint8_t>> read_font_file(const std::string& path) {
  std::string problem;
  const host::ZlibLibrary* zlib = host::zlib_library(problem);
  if (zlib == nullptr) return std::nullopt;
  // gzread passes an uncompressed file through as it is.
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(zlib->gzopen(path.c_str(), "rb"),
                                                        zlib->gzclose);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 16384> chunk;
  while (true) {
    const int got = zlib->gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    if (bytes.size() > (16u << 20)) return std::nullopt;  // no console font is this big
  }
  return bytes;
}

Result<Cp437Font> load_vga_font(const std::string& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_font_file(path);
  if (!bytes) return Problem{"cannot read the VGA font " + path};
  return vga_font_of_bytes(*bytes, path);
}

}  // namespace velloran::platform::vga
