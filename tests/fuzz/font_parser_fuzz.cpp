// Any bytes as a console font file (unpacked): PSF1 or PSF2 headers, glyphs and Unicode tables,
// whole or cut anywhere. Checks: nothing crashes or reads past the bytes; a font that parses has
// exactly its glyphs' bytes and a table that names only glyphs it has; a refusal says why; the
// code page 437 glyphs, when they come, leave at most all 256 codes missing.

#include <cstdint>
#include <span>
#include <string>

#include "fuzz_require.h"
#include "platform/vga/vga_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velloran::platform::vga;
  const std::span<const std::uint8_t> bytes(data, size);
  const velloran::Result<PsfFont> font = parse_psf(bytes);
  if (!font) {
    require(!font.problem().message.empty());
  } else {
    require(font->width > 0 && font->height >= 0);
    require(font->glyph_count > 0);
    require(font->bitmaps.size() == font->glyph_count * font->bytes_per_glyph);
    require(font->bitmaps.size() <= size);
    for (const auto& [character, glyph] : font->glyph_of_unicode) {
      require(glyph < font->glyph_count);
    }
  }
  const velloran::Result<Cp437Font> glyphs = vga_font_of_bytes(bytes, "fuzzed");
  if (glyphs) {
    require(glyphs->missing >= 0 && glyphs->missing <= 256);
    require(font && font->width == glyph_width && font->height == glyph_height);
  } else {
    require(glyphs.problem().message.find("the VGA font fuzzed cannot be used: ") == 0);
  }
  return 0;
}
