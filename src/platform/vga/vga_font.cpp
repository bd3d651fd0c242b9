#include "platform/vga/vga_font.h"

#include "platform/host/cp437.h"

namespace velloran::platform::vga {

namespace {

constexpr std::uint8_t psf1_magic[] = {0x36, 0x04};
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::uint8_t psf1_mode_has_table = 0x02;
constexpr std::uint8_t psf1_mode_has_sequences = 0x04;
constexpr std::uint16_t psf1_separator = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;

constexpr std::uint8_t psf2_magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t psf2_has_table = 0x01;
constexpr std::uint8_t psf2_separator = 0xFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;

std::uint32_t little_endian_32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The first Unicode character of each glyph's entry is its own; sequences (combining forms) are
// of no use for single cells and are skipped. A character named twice keeps its first glyph.
void add_character(PsfFont& font, char32_t character, std::size_t glyph) {
  font.glyph_of_unicode.emplace(character, glyph);
}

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
  const std::uint8_t lead = bytes[at];
  std::size_t length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
  if (length == 0 || at + length > bytes.size()) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[at + i] & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (bytes[at + i] & 0x3F);
  }
  at += length;
  return c;
}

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

const std::uint8_t* glyph_of(const PsfFont& font, char32_t character) {
  const auto found = font.glyph_of_unicode.find(character);
  if (found == font.glyph_of_unicode.end()) return nullptr;
  return font.bitmaps.data() + found->second * font.bytes_per_glyph;
}

// Look-alikes for codes that a font lacks (the Linux console fonts leave out several of the
// IBM graphics of codes 1 to 31 and 127).
struct StandIn {
  std::uint8_t code;
  char32_t characters[2];
};
constexpr StandIn stand_ins[] = {
    {127, {0x0394, 0}},  // ⌂ as Δ
};

// The pointers and the right angle as the VGA draws them: the console fonts give the pointers the
// arrows' glyphs and the right angle the corner's.
struct DrawnGlyph {
  std::uint8_t code;
  GlyphRows rows;
};
constexpr DrawnGlyph drawn_glyphs[] = {
    {16, {0, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0, 0, 0, 0}},  // ►
    {17, {0, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0, 0, 0, 0}},  // ◄
    {28, {0, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0xC0, 0xFE, 0, 0, 0, 0, 0, 0}},                       // ∟
    {30, {0, 0, 0, 0, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0xFE, 0, 0, 0, 0, 0}},              // ▲
    {31, {0, 0, 0, 0, 0xFE, 0xFE, 0x7C, 0x7C, 0x38, 0x38, 0x10, 0, 0, 0, 0, 0}},              // ▼
};

// The IBM graphics of codes 1 to 31 that the console fonts do not have at all, as the VGA draws
// them; a font that has one keeps its own.
constexpr DrawnGlyph graphics_if_missing[] = {
    {1, {0, 0, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0, 0, 0, 0}},      // ☺
    {2, {0, 0, 0x7E, 0xFF, 0xDB, 0xFF, 0xFF, 0xC3, 0xE7, 0xFF, 0xFF, 0x7E, 0, 0, 0, 0}},      // ☻
    {3, {0, 0, 0, 0, 0x6C, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0, 0, 0, 0}},            // ♥
    {4, {0, 0, 0, 0, 0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0, 0, 0, 0, 0}},               // ♦
    {5, {0, 0, 0, 0x18, 0x3C, 0x3C, 0xE7, 0xE7, 0xE7, 0x18, 0x18, 0x3C, 0, 0, 0, 0}},         // ♣
    {6, {0, 0, 0, 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x18, 0x18, 0x3C, 0, 0, 0, 0}},         // ♠
    {9, {0, 0, 0, 0, 0, 0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C, 0, 0, 0, 0, 0}},                  // ○
    {11, {0, 0, 0x1E, 0x0E, 0x1A, 0x32, 0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0x78, 0, 0, 0, 0}},     // ♂
    {12, {0, 0, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0, 0, 0, 0}},     // ♀
    {13, {0, 0, 0x3F, 0x33, 0x3F, 0x30, 0x30, 0x30, 0x30, 0x70, 0xF0, 0xE0, 0, 0, 0, 0}},     // ♪
    {14, {0, 0, 0x7F, 0x63, 0x7F, 0x63, 0x63, 0x63, 0x63, 0x67, 0xE7, 0xE6, 0xC0, 0, 0, 0}},  // ♫
    {15, {0, 0, 0, 0x18, 0x18, 0xDB, 0x3C, 0xE7, 0x3C, 0xDB, 0x18, 0x18, 0, 0, 0, 0}},        // ☼
    {18, {0, 0, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0, 0, 0, 0, 0}},        // ↕
    {22, {0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFE, 0xFE, 0xFE, 0, 0, 0, 0}},                       // ▬
    {23, {0, 0, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x7E, 0, 0, 0, 0}},     // ↨
    {29, {0, 0, 0, 0, 0, 0x28, 0x6C, 0xFE, 0x6C, 0x28, 0, 0, 0, 0, 0, 0}},                    // ↔
};

// Glyphs that follow from others as the VGA's own do: the block halves, the dark shade as the
// light one turned over and shifted by a pixel, the inverse bullet and the inverse circle.
void fill_derived(Cp437Font& out, const std::array<bool, 256>& found) {
  auto derive = [&](int code, auto row_of) {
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
  if (found[176]) {
    derive(178, [&out](int row) {
      const std::uint8_t light = out.glyphs[176][row];
      return static_cast<std::uint8_t>(~(light << 1 | light >> 7));
    });
  }
  if (found[7]) derive(8, inverse_of(7));
  if (found[9]) derive(10, inverse_of(9));
}

// The line characters of code page 437, 179 (│) to 218 (┌), drawn from their geometry as the
// VGA's character generator has them, whatever the font file does with them (the Linux console
// fonts fold the double and mixed lines onto the single ones). Each has four arms, none, single
// or double: a single line is a stroke, rows 7 across and columns 3-4 down; a double line is the
// outline of a band, rows 5-7 with row 6 dark across, columns 1-5 with column 3 dark down. Arms
// reach the far side of whatever they meet, so that the lines join.
enum Arm : std::uint8_t { none, single, twin };
struct LineGlyph {
  std::uint8_t code;
  Arm up, down, left, right;
};
constexpr LineGlyph line_glyphs[] = {
    {179, single, single, none, none},     {180, single, single, single, none},
    {181, single, single, twin, none},     {182, twin, twin, single, none},
    {183, none, twin, single, none},       {184, none, single, twin, none},
    {185, twin, twin, twin, none},         {186, twin, twin, none, none},
    {187, none, twin, twin, none},         {188, twin, none, twin, none},
    {189, twin, none, single, none},       {190, single, none, twin, none},
    {191, none, single, single, none},     {192, single, none, none, single},
    {193, single, none, single, single},   {194, none, single, single, single},
    {195, single, single, none, single},   {196, none, none, single, single},
    {197, single, single, single, single}, {198, single, single, none, twin},
    {199, twin, twin, none, single},       {200, twin, none, none, twin},
    {201, none, twin, none, twin},         {202, twin, none, twin, twin},
    {203, none, twin, twin, twin},         {204, twin, twin, none, twin},
    {205, none, none, twin, twin},         {206, twin, twin, twin, twin},
    {207, single, none, twin, twin},       {208, twin, none, single, single},
    {209, none, single, twin, twin},       {210, none, twin, single, single},
    {211, twin, none, none, single},       {212, single, none, none, twin},
    {213, none, single, none, twin},       {214, none, twin, none, single},
    {215, twin, twin, single, single},     {216, single, single, twin, twin},
    {217, single, none, single, none},     {218, none, single, none, single},
};

GlyphRows line_glyph(const LineGlyph& g) {
  constexpr int single_row = 7, band_top = 5, band_bottom = 7, band_middle = 6;
  constexpr int single_left = 3, single_right = 4, band_left = 1, band_right = 5, band_centre = 3;
  const bool across_twin = g.left == twin || g.right == twin;
  const bool down_twin = g.up == twin || g.down == twin;
  const bool across = g.left != none || g.right != none;
  const bool down = g.up != none || g.down != none;
  // How far an arm reaches into the middle: to the far side of what it meets.
  const int meet_left = !down ? 0 : down_twin ? band_left : single_left;
  const int meet_right = !down ? 7 : down_twin ? band_right : single_right;
  const int meet_top = !across ? 0 : across_twin ? band_top : single_row;
  const int meet_bottom = !across ? 15 : band_bottom;  // the lower line is row 7 either way
  std::array<std::array<bool, 8>, glyph_height> lit{}, dark{};
  auto fill = [](auto& cells, int row0, int row1, int col0, int col1) {
    for (int row = row0; row <= row1; ++row)
      for (int col = col0; col <= col1; ++col) cells[row][col] = true;
  };
  // The spans of the arms, across (columns) and down (rows).
  const int left_end = meet_right, right_start = meet_left;
  const int up_end = meet_bottom, down_start = meet_top;
  auto horizontal = [&](Arm arm, int col0, int col1, int dark0, int dark1) {
    if (arm == single) fill(lit, single_row, single_row, col0, col1);
    if (arm == twin) {
      fill(lit, band_top, band_bottom, col0, col1);
      fill(dark, band_middle, band_middle, dark0, dark1);
    }
  };
  auto vertical = [&](Arm arm, int row0, int row1, int dark0, int dark1) {
    if (arm == single) fill(lit, row0, row1, single_left, single_right);
    if (arm == twin) {
      fill(lit, row0, row1, band_left, band_right);
      fill(dark, dark0, dark1, band_centre, band_centre);
    }
  };
  horizontal(g.left, 0, left_end, 0, band_centre);
  horizontal(g.right, right_start, 7, band_centre, 7);
  vertical(g.up, 0, up_end, 0, band_middle);
  vertical(g.down, down_start, 15, band_middle, 15);
  // The insides of the bands are dark, except where a single line crosses them.
  std::array<std::array<bool, 8>, glyph_height> strokes{};
  if (g.left == single) fill(strokes, single_row, single_row, 0, left_end);
  if (g.right == single) fill(strokes, single_row, single_row, right_start, 7);
  if (g.up == single) fill(strokes, 0, up_end, single_left, single_right);
  if (g.down == single) fill(strokes, down_start, 15, single_left, single_right);
  GlyphRows rows{};
  for (int row = 0; row < glyph_height; ++row)
    for (int col = 0; col < 8; ++col)
      if ((lit[row][col] && !dark[row][col]) || strokes[row][col])
        rows[row] = static_cast<std::uint8_t>(rows[row] | (0x80 >> col));
  return rows;
}

}  // namespace

Result<PsfFont> parse_psf(std::span<const std::uint8_t> bytes) {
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
    header = little_endian_32(bytes, 8);
    has_table = (little_endian_32(bytes, 12) & psf2_has_table) != 0;
    font.glyph_count = little_endian_32(bytes, 16);
    font.bytes_per_glyph = little_endian_32(bytes, 20);
    font.height = static_cast<int>(little_endian_32(bytes, 24));
    font.width = static_cast<int>(little_endian_32(bytes, 28));
    const std::size_t row_bytes = (static_cast<std::size_t>(font.width) + 7) / 8;
    if (header < 32 || font.width <= 0 || font.height <= 0 || font.glyph_count == 0 ||
        font.glyph_count > 65536 || font.bytes_per_glyph != row_bytes * font.height) {
      return Problem{"the font's header is damaged"};
    }
  } else {
    return Problem{"not a PSF console font"};
  }
  const std::size_t glyph_bytes = font.glyph_count * font.bytes_per_glyph;
  if (bytes.size() < header + glyph_bytes) {
    return Problem{"the font file is cut short"};
  }
  font.bitmaps.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header),
                      bytes.begin() + static_cast<std::ptrdiff_t>(header + glyph_bytes));
  if (has_table) {
    const std::span<const std::uint8_t> table = bytes.subspan(header + glyph_bytes);
    if (!(psf1 ? parse_psf1_table(table, font) : parse_psf2_table(table, font))) {
      return Problem{"the font's Unicode table is cut short"};
    }
  }
  return font;
}

Result<Cp437Font> cp437_glyphs(const PsfFont& font) {
  if (font.width != glyph_width || font.height != glyph_height) {
    return Problem{"the font is " + std::to_string(font.width) + " x " +
                   std::to_string(font.height) + ", not 8 x 16"};
  }
  if (font.glyph_of_unicode.empty()) {
    return Problem{"the font has no Unicode table"};
  }
  Cp437Font out;
  std::array<bool, 256> found{};
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t* bitmap =
        glyph_of(font, host::glyph_of_cp437(static_cast<std::uint8_t>(code)));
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
  for (const DrawnGlyph& drawn : graphics_if_missing) {
    if (found[drawn.code]) continue;
    found[drawn.code] = true;
    --out.missing;
    out.glyphs[drawn.code] = drawn.rows;
  }
  fill_derived(out, found);
  for (const LineGlyph& line : line_glyphs) {
    if (!found[line.code]) --out.missing;
    out.glyphs[line.code] = line_glyph(line);
  }
  for (const DrawnGlyph& drawn : drawn_glyphs) {
    if (!found[drawn.code]) --out.missing;
    out.glyphs[drawn.code] = drawn.rows;
  }
  return out;
}

Result<Cp437Font> vga_font_of_bytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  const Result<PsfFont> font = parse_psf(bytes);
  Result<Cp437Font> glyphs = font ? cp437_glyphs(*font) : Result<Cp437Font>(font.problem());
  if (!glyphs)
    return Problem{"the VGA font " + name + " cannot be used: " + glyphs.problem().message};
  return glyphs;
}

}  // namespace velloran::platform::vga
