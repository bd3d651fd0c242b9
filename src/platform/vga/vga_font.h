#pragma once
// The 8 x 16 glyphs of the VGA text mode, read at run time from a console font of the host (PSF1
// or PSF2, gzip-compressed or not) and ordered by code page 437 through the font's Unicode table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/problem.h"

namespace velloran::platform::vga {

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;

// Debian's console-setup-linux ships it.
inline constexpr const char* vga_font_path = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
inline constexpr const char* vga_font_package = "console-setup-linux";

// A console font as stored: glyph bitmaps, rows of (width + 7) / 8 bytes with the leftmost pixel
// in the high bit, and the glyph of each Unicode character the font's table names.
struct PsfFont {
  int width = 0;
  int height = 0;
  std::size_t glyph_count = 0;
  std::size_t bytes_per_glyph = 0;
  std::vector<std::uint8_t> bitmaps;
  std::unordered_map<char32_t, std::size_t> glyph_of_unicode;
};

// One glyph row by row, bit 7 the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, glyph_height>;

// The 256 glyphs of code page 437.
struct Cp437Font {
  std::array<GlyphRows, 256> glyphs{};
  int missing = 0;  // codes left blank for want of a glyph
};

// The whole file, unpacked if it is gzip-compressed; nullopt if it cannot be read.
std::optional<std::vector<std::uint8_t>> read_font_file(const std::string& path);

// Parses a PSF1 or PSF2 font; the problem says why it is not one.
Result<PsfFont> parse_psf(std::span<const std::uint8_t> bytes);

// The code page 437 glyphs of an 8 x 16 font with a Unicode table; a problem for any other size
// or a font without a table. Codes the font lacks take a look-alike of the font's
// where there is one (► as ▶), or are made from other glyphs where the VGA's are (the block halves,
// the dark shade, the inverse bullet and circle); the rest stay blank.
Result<Cp437Font> cp437_glyphs(const PsfFont& font);

// The glyphs of the bytes of a font file (unpacked); the problem names the font as `name`.
Result<Cp437Font> vga_font_of_bytes(std::span<const std::uint8_t> bytes, const std::string& name);

// The whole way from the file to the glyphs; the problem is a one-line reason.
Result<Cp437Font> load_vga_font(const std::string& path);

}  // namespace velloran::platform::vga
