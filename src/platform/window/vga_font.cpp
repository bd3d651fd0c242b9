/*
 * Turns the bytes of a PSF console font into 256 glyphs ordered by code page 437. The bytes pass
 * through two stages: parse_psf checks the header, copies the bitmaps and fills a map from Unicode
 * character to glyph index, then cp437_glyphs looks up each code's character in that map. Codes
 * without a glyph try a look-alike, and fill_derived then computes a few from glyphs already
 * copied. A stage that fails returns nullopt with a reason in `problem`, and vga_font_of_bytes
 * runs both and puts the font's name before that reason.
 */
#include "platform/window/vga_font.h"

#include "platform/host/cp437.h"

namespace velloran::platform::window {

namespace {

constexpr std::uint8_t psf1_magic[] = {0x36, 0x04};
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::uint8_t psf1_mode_has_table = 0x02;
constexpr std::uint8_t psf1_mode_has_sequences = 0x04;
constexpr std::uint16_t psf1_separator = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;

constexpr std::uint8_t psf2_magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t psf2_has_table = 0x01;
// Neither marker byte can occur in UTF-8 text, so parse_psf2_table can test for them before it
// decodes a character.
constexpr std::uint8_t psf2_separator = 0xFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;

// Needs four readable bytes from `at`; parse_psf calls it only once it knows that 32 bytes are
// there. Each byte is widened before its shift so that the top one lands in bits 24 to 31
// unsigned.
std::uint32_t little_endian_32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The first Unicode character of each glyph's entry is its own; sequences (combining forms) are
// of no use for single cells and are skipped. A character named twice keeps its first glyph.
void add_character(PsfFont& font, char32_t character, std::size_t glyph) {
  // emplace leaves an existing entry alone, which is what lets the first glyph win.
  font.glyph_of_unicode.emplace(character, glyph);
}

// Each glyph's entry is a run of 16-bit little-endian values closed by the separator, in glyph
// order: 41 00 FF FF at the start gives U+0041 to glyph 0. False means that the bytes ran out
// before every glyph's entry was closed; bytes after the last entry are ignored.
bool parse_psf1_table(std::span<const std::uint8_t> table, PsfFont& font) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequence = false;
    while (true) {
      if (at + 2 > table.size()) return false;
      const auto value = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
      at += 2;
      if (value == psf1_separator) break;
      if (value == psf1_sequence_start) {
        // Stays set until the separator, so all the rest of this glyph's entry is skipped.
        in_sequence = true;
      } else if (!in_sequence) {
        add_character(font, value, glyph);
      }
    }
  }
  return true;
}

// One UTF-8 character from `at`; nullopt for a malformed one.
std::optional<char32_t> next_utf8(std::span<const std::uint8_t> bytes, std::size_t& at) {
  // The caller has checked that `at` is inside the bytes.
  const std::uint8_t lead = bytes[at];
  // A continuation byte (0x80 to 0xBF) cannot lead a character and falls through to length 0.
  std::size_t length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
  if (length == 0 || at + length > bytes.size()) return std::nullopt;
  // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. E2 96 BA starts as 0x02, becomes 0x96 with the second byte and ends as 0x25BA.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[at + i] & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (bytes[at + i] & 0x3F);
  }
  // `at` moves only on success, past the whole character.
  at += length;
  return c;
}

// The same walk as for PSF1, but over UTF-8 with one-byte markers. Characters inside a sequence
// are decoded too, as that is how the walk steps over them, so a malformed one there also fails
// the table.
bool parse_psf2_table(std::span<const std::uint8_t> table, PsfFont& font) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequence = false;
    while (true) {
      if (at >= table.size()) return false;
      if (table[at] == psf2_separator) {
        ++at;
        break;
      }
      if (table[at] == psf2_sequence_start) {
        in_sequence = true;
        ++at;
        continue;
      }
      const std::optional<char32_t> c = next_utf8(table, at);
      if (!c) return false;
      if (!in_sequence) add_character(font, *c, glyph);
    }
  }
  return true;
}

// Points into the font's own bitmaps, so the result is good only while `font` lives unchanged;
// nullptr when the table does not name the character. With 16 bytes a glyph, glyph 65 starts at
// byte 1040.
const std::uint8_t* glyph_of(const PsfFont& font, char32_t character) {
  const auto found = font.glyph_of_unicode.find(character);
  if (found == font.glyph_of_unicode.end()) return nullptr;
  return font.bitmaps.data() + found->second * font.bytes_per_glyph;
}

// Look-alikes for codes that a font lacks (the Linux console fonts leave out several of the
// IBM graphics of codes 1 to 31 and 127).
struct StandIn {
  std::uint8_t code;
  // In order of preference; 0 fills an unused place.
  char32_t characters[2];
};
constexpr StandIn stand_ins[] = {
    {16, {0x25B6, 0x25B8}},  // ► as ▶
    {17, {0x25C0, 0x25C2}},  // ◄ as ◀
    {28, {0x2514, 0}},       // ∟ as └
    {127, {0x0394, 0}},      // ⌂ as Δ
};

// Glyphs that follow from others as the VGA's own do: the block halves, the dark shade as the
// light one turned over and shifted by a pixel, the inverse bullet and the inverse circle.
void fill_derived(Cp437Font& out, const std::array<bool, 256>& found) {
  auto derive = [&](int code, auto row_of) {
    // A glyph that came from the font is kept. Otherwise the code was counted as missing by
    // cp437_glyphs, and the count is taken back below.
    if (found[code]) return;
    for (int row = 0; row < glyph_height; ++row) out.glyphs[code][row] = row_of(row);
    --out.missing;
  };
  derive(220, [](int row) { return static_cast<std::uint8_t>(row >= 8 ? 0xFF : 0x00); });  // ▄
  derive(221, [](int) { return std::uint8_t{0xF0}; });                                     // ▌
  derive(222, [](int) { return std::uint8_t{0x0F}; });                                     // ▐
  derive(223, [](int row) { return static_cast<std::uint8_t>(row < 8 ? 0xFF : 0x00); });   // ▀
  const auto inverse_of = [&](int source) {
    return [&out, source](int row) { return static_cast<std::uint8_t>(~out.glyphs[source][row]); };
  };
  // Derived only from a source the font really had: inverting a blank glyph would give a solid
  // block.
  if (found[176]) {
    derive(178, [&out](int row) {
      const std::uint8_t light = out.glyphs[176][row];
      // Rotates the row left by one pixel, then inverts it; the cast drops the bits above the
      // eighth. A row of 0x88 rotates to 0x11 and comes out as 0xEE.
      return static_cast<std::uint8_t>(~(light << 1 | light >> 7));
    });
  }
  if (found[7]) derive(8, inverse_of(7));
  if (found[9]) derive(10, inverse_of(9));
}

}  // namespace

std::optional<PsfFont> parse_psf(std::span<const std::uint8_t> bytes, std::string& problem) {
  PsfFont font;
  std::size_t header = 0;
  bool has_table = false;
  bool psf1 = false;
  if (bytes.size() >= 4 && bytes[0] == psf1_magic[0] && bytes[1] == psf1_magic[1]) {
    psf1 = true;
    const std::uint8_t mode = bytes[2];
    font.height = bytes[3];
    font.width = 8;
    font.glyph_count = (mode & psf1_mode_512) ? 512 : 256;
    font.bytes_per_glyph = font.height;
    has_table = (mode & (psf1_mode_has_table | psf1_mode_has_sequences)) != 0;
    header = 4;
  } else if (bytes.size() >= 32 && bytes[0] == psf2_magic[0] && bytes[1] == psf2_magic[1] &&
             bytes[2] == psf2_magic[2] && bytes[3] == psf2_magic[3]) {
    // The bitmaps start where the header says it ends, so a header longer than 32 bytes is stepped
    // over.
    header = little_endian_32(bytes, 8);
    has_table = (little_endian_32(bytes, 12) & psf2_has_table) != 0;
    font.glyph_count = little_endian_32(bytes, 16);
    font.bytes_per_glyph = little_endian_32(bytes, 20);
    font.height = static_cast<int>(little_endian_32(bytes, 24));
    font.width = static_cast<int>(little_endian_32(bytes, 28));
    const std::size_t row_bytes = (static_cast<std::size_t>(font.width) + 7) / 8;
    // The glyph size must agree with the dimensions, because rows are later found by it: 8 x 16
    // needs 1 x 16 = 16 bytes, 9 x 16 needs 2 x 16 = 32.
    if (header < 32 || font.width <= 0 || font.height <= 0 || font.glyph_count == 0 ||
        font.glyph_count > 65536 || font.bytes_per_glyph != row_bytes * font.height) {
      problem = "the font's header is damaged";
      return std::nullopt;
    }
  } else {
    problem = "not a PSF console font";
    return std::nullopt;
  }
  const std::size_t glyph_bytes = font.glyph_count * font.bytes_per_glyph;
  // For example, 256 glyphs of 16 bytes behind a 4-byte header need at least 4100 bytes.
  if (bytes.size() < header + glyph_bytes) {
    problem = "the font file is cut short";
    return std::nullopt;
  }
  font.bitmaps.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header),
                      bytes.begin() + static_cast<std::ptrdiff_t>(header + glyph_bytes));
  // A font without a table still parses, with an empty map; it is cp437_glyphs that turns it down.
  if (has_table) {
    const std::span<const std::uint8_t> table = bytes.subspan(header + glyph_bytes);
    if (!(psf1 ? parse_psf1_table(table, font) : parse_psf2_table(table, font))) {
      problem = "the font's Unicode table is cut short";
      return std::nullopt;
    }
  }
  return font;
}

std::optional<Cp437Font> cp437_glyphs(const PsfFont& font, std::string& problem) {
  // The copy below takes one byte for each of 16 rows, which holds only for this size.
  if (font.width != glyph_width || font.height != glyph_height) {
    problem = "the font is " + std::to_string(font.width) + " x " + std::to_string(font.height) +
              ", not 8 x 16";
    return std::nullopt;
  }
  if (font.glyph_of_unicode.empty()) {
    problem = "the font has no Unicode table";
    return std::nullopt;
  }
  Cp437Font out;
  std::array<bool, 256> found{};
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t* bitmap =
        glyph_of(font, host::glyph_of_cp437(static_cast<std::uint8_t>(code)));
    // The look-alikes matter only while `bitmap` is null, so the code's own character comes first,
    // then the first alternative that the font has.
    for (const StandIn& stand_in : stand_ins) {
      if (stand_in.code != code) continue;
      for (const char32_t alternative : stand_in.characters) {
        if (bitmap == nullptr && alternative != 0) bitmap = glyph_of(font, alternative);
      }
    }
    if (bitmap == nullptr) {
      ++out.missing;
      continue;  // stays blank unless it can be derived below
    }
    found[code] = true;
    for (int row = 0; row < glyph_height; ++row) out.glyphs[code][row] = bitmap[row];
  }
  // Has to follow the loop: the derived glyphs read other codes' finished rows and correct the
  // final count of missing ones.
  fill_derived(out, found);
  return out;
}

std::optional<Cp437Font> vga_font_of_bytes(std::span<const std::uint8_t> bytes,
                                           const std::string& name, std::string& problem) {
  // Takes the reason from whichever stage failed; the caller's `problem` is written only on
  // failure.
  std::string why;
  const std::optional<PsfFont> font = parse_psf(bytes, why);
  std::optional<Cp437Font> glyphs;
  if (font) glyphs = cp437_glyphs(*font, why);
  if (!glyphs) problem = "the VGA font " + name + " cannot be used: " + why;
  return glyphs;
}

}  // namespace velloran::platform::window
