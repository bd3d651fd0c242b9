// The VGA font as read from the console font file, and the picture drawn from the cells, without
// a window.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/cp437.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_picture.h"

namespace velloran::platform::vga {
namespace {

// A PSF2 font of `glyphs` 8 x 16 glyphs, glyph g filled with the byte g + 1, with a Unicode table
// of the given UTF-8 entries (one string a glyph, sequences as they are stored).
std::vector<std::uint8_t> make_psf2(std::size_t glyphs, const std::vector<std::string>& table,
                                    int height = 16) {
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put32(0);                                   // version
  put32(32);                                  // header size
  put32(table.empty() ? 0 : 1);               // flags
  put32(static_cast<std::uint32_t>(glyphs));  // glyphs
  put32(static_cast<std::uint32_t>(height));  // bytes a glyph
  put32(static_cast<std::uint32_t>(height));  // height
  put32(8);                                   // width
  for (std::size_t g = 0; g < glyphs; ++g) bytes.insert(bytes.end(), height, g + 1);
  for (const std::string& entry : table) {
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    bytes.push_back(0xFF);
  }
  return bytes;
}

TEST(VgaFont, TheDebianFontDrawsEveryCodeFromTheSpaceOn) {
  const auto font = load_vga_font(vga_font_path);
  ASSERT_TRUE(font) << font.problem().message;
  // Every code has its glyph: those of codes 1 to 31 the font lacks are drawn as the VGA has them.
  EXPECT_EQ(font->missing, 0);
  for (int code = 33; code < 255; ++code) EXPECT_NE(font->glyphs[code], GlyphRows{}) << code;
  // Letters are not blank, and two different letters look different.
  EXPECT_NE(font->glyphs['A'], GlyphRows{});
  EXPECT_NE(font->glyphs['A'], font->glyphs['B']);
  // 0, 32 and 255 are blank; 219 is the full block.
  EXPECT_EQ(font->glyphs[0], GlyphRows{});
  EXPECT_EQ(font->glyphs[32], GlyphRows{});
  EXPECT_EQ(font->glyphs[255], GlyphRows{});
  GlyphRows full;
  full.fill(0xFF);
  EXPECT_EQ(font->glyphs[219], full);
  // What the font lacks is made as the VGA has it: block halves, the dark shade, the inverse
  // bullet.
  const struct {
    int code;
    std::uint8_t row_0, row_1, row_15;
  } made[] = {{178, 0xDD, 0x77, 0x77},
              {220, 0, 0, 0xFF},
              {221, 0xF0, 0xF0, 0xF0},
              {222, 0x0F, 0x0F, 0x0F},
              {223, 0xFF, 0xFF, 0}};
  for (const auto& m : made) {
    EXPECT_EQ(font->glyphs[m.code][0], m.row_0) << m.code;
    EXPECT_EQ(font->glyphs[m.code][1], m.row_1) << m.code;
    EXPECT_EQ(font->glyphs[m.code][15], m.row_15) << m.code;
  }
  for (int row = 0; row < glyph_height; ++row) {
    EXPECT_EQ(font->glyphs[8][row], static_cast<std::uint8_t>(~font->glyphs[7][row]));
  }
}

// Every character that the VGA draws apart from another is drawn apart here too: the Linux
// console font folds the double and mixed lines onto the single ones, which would leave every
// frame of the screens single.
TEST(VgaFont, EveryCodeLooksUnlikeEveryOtherAsOnTheVga) {
  const auto font = load_vga_font(vga_font_path);
  ASSERT_TRUE(font) << font.problem().message;
  // Blank on the VGA too: 0, 32 and 255.
  const auto blank = [&](int code) { return font->glyphs[code] == GlyphRows{}; };
  for (int code = 0; code < 256; ++code) {
    if (blank(code)) {
      EXPECT_TRUE(code == 0 || code == 32 || code == 255) << code;
    }
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      if (blank(a) && blank(b)) continue;
      EXPECT_NE(font->glyphs[a], font->glyphs[b]) << a << " looks like " << b;
    }
  }
}

// The line characters as the VGA's character generator draws them, row by row (bit 7 leftmost).
TEST(VgaFont, LineCharactersHaveTheVgasGeometry) {
  using Rows = std::array<std::uint8_t, 16>;
  const auto repeat = [](std::initializer_list<std::pair<int, std::uint8_t>> runs) {
    Rows rows{};
    int at = 0;
    for (const auto& [count, byte] : runs)
      for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(at++)] = byte;
    return rows;
  };
  const struct {
    int code;
    const char* name;
    Rows rows;
  } cases[] = {
      {179, "single vertical", repeat({{16, 0x18}})},
      {196, "single horizontal", repeat({{7, 0}, {1, 0xFF}, {8, 0}})},
      {186, "double vertical", repeat({{16, 0x6C}})},
      {205, "double horizontal", repeat({{5, 0}, {1, 0xFF}, {1, 0}, {1, 0xFF}, {8, 0}})},
      {201, "double top left", repeat({{5, 0}, {1, 0x7F}, {1, 0x60}, {1, 0x6F}, {8, 0x6C}})},
      {187, "double top right", repeat({{5, 0}, {1, 0xFC}, {1, 0x0C}, {1, 0xEC}, {8, 0x6C}})},
      {200, "double bottom left", repeat({{5, 0x6C}, {1, 0x6F}, {1, 0x60}, {1, 0x7F}, {8, 0}})},
      {188, "double bottom right", repeat({{5, 0x6C}, {1, 0xEC}, {1, 0x0C}, {1, 0xFC}, {8, 0}})},
      {206, "double cross", repeat({{5, 0x6C}, {1, 0xEF}, {1, 0}, {1, 0xEF}, {8, 0x6C}})},
      {203, "double tee down", repeat({{5, 0}, {1, 0xFF}, {1, 0}, {1, 0xEF}, {8, 0x6C}})},
      {191, "single top right", repeat({{7, 0}, {1, 0xF8}, {8, 0x18}})},
      {195, "single tee right", repeat({{7, 0x18}, {1, 0x1F}, {8, 0x18}})},
      {181, "single vertical, double left",
       repeat({{5, 0x18}, {1, 0xF8}, {1, 0x18}, {1, 0xF8}, {8, 0x18}})},
      {183, "double down, single left", repeat({{7, 0}, {1, 0xFC}, {8, 0x6C}})},
      {213, "single down, double right",
       repeat({{5, 0}, {1, 0x1F}, {1, 0x18}, {1, 0x1F}, {8, 0x18}})},
      {214, "double down, single right", repeat({{7, 0}, {1, 0x7F}, {8, 0x6C}})},
  };
  const auto font = load_vga_font(vga_font_path);
  ASSERT_TRUE(font) << font.problem().message;
  for (const auto& c : cases) EXPECT_EQ(font->glyphs[c.code], c.rows) << c.code << " " << c.name;
}

TEST(VgaFont, Psf2TableOrdersGlyphsByCodePage437AndSkipsSequences) {
  // Glyph 0: "A" and then a sequence; glyph 1: "É" (code 144) and "B"; glyph 2: only a sequence
  // of "C" and a combining mark, so C has no glyph.
  const std::vector<std::string> table = {
      "A\xFE"
      "A\xCC\x81",
      "\xC3\x89"
      "B",
      "\xFE"
      "C\xCC\x81"};
  const auto psf = parse_psf(make_psf2(3, table));
  ASSERT_TRUE(psf) << psf.problem().message;
  const auto font = cp437_glyphs(*psf);
  ASSERT_TRUE(font) << font.problem().message;
  EXPECT_EQ(font->glyphs['A'][0], 1);
  EXPECT_EQ(font->glyphs['B'][15], 2);
  EXPECT_EQ(font->glyphs[144][7], 2);
  EXPECT_EQ(font->glyphs['C'], GlyphRows{});
  // The four block halves, the 40 line characters, the pointers, the triangles, the right angle
  // and the 16 IBM graphics the console fonts lack are made, not looked up, and the inverse circle
  // follows from the circle.
  EXPECT_EQ(font->missing, 256 - 3 - 4 - 40 - 5 - 16 - 1);
}

TEST(VgaFont, UnusableFilesSayWhy) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* problem_part;
  };
  std::vector<std::uint8_t> cut = make_psf2(4, {"A", "B", "C", "D"});
  cut.resize(32 + 40);
  std::vector<std::uint8_t> cut_table = make_psf2(2, {"A", "B"});
  cut_table.pop_back();
  const Case cases[] = {
      {{'h', 'e', 'l', 'l', 'o'}, "not a PSF"},  {cut, "cut short"},
      {cut_table, "Unicode table is cut short"}, {make_psf2(2, {}), "no Unicode table"},
      {make_psf2(2, {"A", "B"}, 14), "8 x 14"},
  };
  for (const Case& c : cases) {
    const Result<PsfFont> psf = parse_psf(c.bytes);
    const Result<Cp437Font> glyphs = psf ? cp437_glyphs(*psf) : Result<Cp437Font>(psf.problem());
    ASSERT_FALSE(glyphs) << c.problem_part;
    const std::string& problem = glyphs.problem().message;
    EXPECT_NE(problem.find(c.problem_part), std::string::npos) << problem;
  }
  const auto unread = load_vga_font("/nonexistent/font.psf.gz");
  ASSERT_FALSE(unread);
  EXPECT_NE(unread.problem().message.find("/nonexistent/font.psf.gz"), std::string::npos)
      << unread.problem().message;
}

TEST(VgaPicture, NinthColumnRepeatsTheEighthOnlyForLineDrawingCodes) {
  Cp437Font font;
  for (auto& glyph : font.glyphs) glyph.fill(0x81);  // leftmost and rightmost pixel set
  const CellGlyphs cells = cell_glyphs(font);
  struct Case {
    int code;
    std::uint16_t row;
  };
  const Case cases[] = {{191, 0x102}, {192, 0x103}, {205, 0x103}, {223, 0x103},
                        {224, 0x102}, {65, 0x102},  {0, 0x102}};
  for (const Case& c : cases) EXPECT_EQ(cells[c.code][5], c.row) << "code " << c.code;
}

struct PictureFixture : ::testing::Test {
  PictureFixture() {
    for (auto& glyph : font.glyphs) glyph = GlyphRows{};
    font.glyphs['X'].fill(0xF0);  // left half of the cell
    glyphs = cell_glyphs(font);
    pixels.assign(static_cast<std::size_t>(picture_width) * picture_height, 0xDEADBEEF);
  }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * picture_width + x];
  }
  void draw(const PictureState& state) {
    draw_picture(glyphs, cells, state, pixels, picture_width);
  }

  Cp437Font font;
  CellGlyphs glyphs{};
  CellMemory cells{};
  std::vector<std::uint32_t> pixels;
};

TEST_F(PictureFixture, CellsTakeForegroundAndBackgroundFromThePalette) {
  cells[cell_index(2, 3)] = {'X', 0x4E};  // yellow on red
  draw({});
  const int x0 = 2 * cell_width;
  const int y0 = 1 * cell_height;
  EXPECT_EQ(at(x0, y0), 0xFFFF55u);
  EXPECT_EQ(at(x0 + 3, y0 + 15), 0xFFFF55u);
  EXPECT_EQ(at(x0 + 4, y0), 0xAA0000u);
  EXPECT_EQ(at(x0 + 8, y0 + 8), 0xAA0000u);
  EXPECT_EQ(at(x0 - 1, y0), 0xAAAAAAu * 0);  // the cell to the left: space in 7 on 0
  EXPECT_EQ(at(picture_width - 1, picture_height - 1), 0u);
}

TEST_F(PictureFixture, BlinkingCharactersShowOnlyTheirBackgroundInTheOffHalf) {
  cells[cell_index(1, 1)] = {'X', 0x9F};  // blinking white on blue
  PictureState off;
  off.blinking_characters_drawn = false;
  draw(off);
  EXPECT_EQ(at(0, 0), 0x0000AAu);
  draw({});
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);
  EXPECT_TRUE(any_blinking_cell(cells));
  cells[cell_index(1, 1)].attribute = 0x1F;
  EXPECT_FALSE(any_blinking_cell(cells));
}

TEST_F(PictureFixture, CursorIsTwoLinesOfTheForegroundAcrossAllNinePixels) {
  cells[cell_index(25, 80)] = {' ', 0x1E};  // yellow on blue
  PictureState state;
  state.cursor = {25, 80};
  state.cursor_drawn = true;
  draw(state);
  const int x0 = 79 * cell_width;
  const int y0 = 24 * cell_height;
  for (int line = 0; line < cell_height; ++line) {
    const bool cursor = line == cursor_first_line || line == cursor_last_line;
    for (int x = 0; x < cell_width; ++x) {
      EXPECT_EQ(at(x0 + x, y0 + line), cursor ? 0xFFFF55u : 0x0000AAu) << line << " " << x;
    }
  }
}

TEST(VgaPicture, BlinkCyclesAreHalfOnHalfOff) {
  for (int frame = 0; frame < 64; ++frame) {
    EXPECT_EQ(blinking_characters_shown(frame), frame % 32 < 16) << frame;
    EXPECT_EQ(cursor_blink_shown(frame), frame % 16 < 8) << frame;
  }
}

}  // namespace
}  // namespace velloran::platform::vga
