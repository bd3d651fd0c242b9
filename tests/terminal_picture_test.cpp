// The terminal renderer without a terminal: its bytes fed to an emulator and read back.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/host/cp437.h"
#include "platform/terminal/terminal_picture.h"
#include "terminal_check.h"

namespace velloran::testing {
namespace {

using namespace platform;
using namespace platform::terminal;

TEST(TerminalTables, PaletteIsVgaInBothDepths) {
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = vga_colour(colour);
    EXPECT_EQ((ReferenceRgb{rgb.red, rgb.green, rgb.blue}), reference_rgb(colour)) << colour;
    EXPECT_EQ(ansi_colour(colour), reference_ansi(colour)) << colour;
  }
  EXPECT_EQ(ansi_colour(1), 4);  // PC blue is ANSI blue, number 4
  EXPECT_EQ(ansi_colour(4), 1);
}

TEST(TerminalTables, CodePageGlyphsAndTypedCharacters) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(host::glyph_of_cp437(c), reference_glyph(c)) << code;
    if (code != 0) {
      EXPECT_EQ(host::cp437_of_unicode(host::unicode_of_cp437(c)), c) << code;
    }
  }
  EXPECT_EQ(host::unicode_of_cp437(255), U'\u00A0');
  EXPECT_EQ(host::cp437_of_unicode(U'é'), 0x82);
  EXPECT_EQ(host::cp437_of_unicode(U'€'), std::nullopt);
  EXPECT_EQ(host::cp437_of_unicode(0), std::nullopt);
  EXPECT_EQ(host::cp437_of_unicode(U'\U0001F600'), std::nullopt);
}

TEST(TerminalTables, ColourDepthFromEnvironment) {
  EXPECT_EQ(colour_depth_of("truecolor"), ColourDepth::truecolour);
  EXPECT_EQ(colour_depth_of("24bit"), ColourDepth::truecolour);
  EXPECT_EQ(colour_depth_of("yes"), ColourDepth::ansi16);
  EXPECT_EQ(colour_depth_of(nullptr), ColourDepth::ansi16);
}

TEST(TerminalTables, BlinkIsTheVgaCycle) {
  const std::int64_t half = 16LL * 1'000'000'000 / 70;  // 16 frames at 70 Hz
  EXPECT_TRUE(blink_visible_at(0));
  EXPECT_TRUE(blink_visible_at(half - 1));
  EXPECT_FALSE(blink_visible_at(half));
  EXPECT_FALSE(blink_visible_at(2 * half - 1));
  EXPECT_TRUE(blink_visible_at(2 * half));
  EXPECT_EQ(next_blink_change(0), half);
  EXPECT_EQ(next_blink_change(half), 2 * half);
}

// Every code in many colours: code i at cell i, attributes running through all 256 values.
CellMemory every_code_and_colour() {
  CellMemory cells{};
  for (int i = 0; i < screen_rows * screen_columns; ++i) {
    cells[i] = {static_cast<std::uint8_t>(i % 256),
                static_cast<std::uint8_t>((i * 7 + i / 256) % 256)};
  }
  return cells;
}

struct Renderer {
  explicit Renderer(ColourDepth d) : depth(d) { screen.feed(enter_sequence); }
  ColourDepth depth;
  TerminalPicture picture;
  VtermScreen screen{screen_rows, screen_columns};
  std::string last;

  void frame(const CellMemory& cells, bool blink_visible = true, CursorPlace cursor = {1, 1},
             bool cursor_visible = false) {
    last.clear();
    render_frame(picture, {cells, blink_visible, cursor, cursor_visible}, depth, last);
    screen.feed(last);
  }
  CheckColours check() const {
    return depth == ColourDepth::truecolour ? CheckColours::rgb : CheckColours::ansi;
  }
};

class TerminalPicture_ : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(TerminalPicture_, FullPictureAndRandomChangesReadBackExactly) {
  Renderer r(GetParam());
  CellMemory cells = every_code_and_colour();
  r.frame(cells);
  ASSERT_EQ(picture_mismatch(r.screen, cells, r.check()), "");
  EXPECT_EQ(r.last.substr(0, begin_frame.size()), begin_frame);
  EXPECT_EQ(r.last.substr(r.last.size() - end_frame.size()), end_frame);

  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    const int changes = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % cells.size();
      // Often the same colours as a neighbour, so that moves and pens are shared.
      const ScreenCell like = cells[(at + 1) % cells.size()];
      cells[at] = {static_cast<std::uint8_t>(random() % 256),
                   random() % 2 ? like.attribute : static_cast<std::uint8_t>(random() % 256)};
    }
    if (round % 17 == 0) std::fill(cells.begin() + 400, cells.begin() + 480, ScreenCell{32, 0x17});
    const bool blink_visible = round % 3 != 0;
    r.frame(cells, blink_visible);
    ASSERT_EQ(picture_mismatch(r.screen, cells, r.check(), blink_visible), "") << "round " << round;
  }
}

TEST_P(TerminalPicture_, NothingChangedSendsNothing) {
  Renderer r(GetParam());
  const CellMemory cells = every_code_and_colour();
  r.frame(cells);
  r.frame(cells);
  EXPECT_EQ(r.last, "");
}

TEST_P(TerminalPicture_, NoCellContentReachesTheTerminalAsAControl) {
  Renderer r(GetParam());
  CellMemory cells = every_code_and_colour();
  r.frame(cells);
  // Outside escape sequences the output is UTF-8 text with no control characters other than
  // the carriage return and line feed of cursor moves.
  const std::string& out = r.last;
  for (std::size_t i = 0; i < out.size();) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1B) {
      ASSERT_LT(i + 1, out.size());
      ASSERT_EQ(out[i + 1], '[') << "at " << i;
      std::size_t end = i + 2;
      while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
      ASSERT_LT(end, out.size());
      i = end + 1;
      continue;
    }
    if (byte == '\r' || byte == '\n') {
      ++i;
      continue;
    }
    ASSERT_GE(byte, 0x20) << "control byte at " << i;
    ASSERT_NE(byte, 0x7F) << "at " << i;
    if (byte >= 0xC2 && byte <= 0xC3) {
      ASSERT_LT(i + 1, out.size());
      const int c = ((byte & 0x1F) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3F);
      ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << "C1 control at " << i;
    }
    ++i;
  }
}

TEST_P(TerminalPicture_, BlinkingCellsShowOnlyTheirBackgroundInTheHiddenPhase) {
  Renderer r(GetParam());
  CellMemory cells{};
  cells[cell_index(3, 5)] = {'A', 0xCF};  // blinking white on red
  r.frame(cells, true);
  EXPECT_EQ(r.screen.cell(3, 5).glyph, U'A');
  r.frame(cells, false);
  EXPECT_EQ(r.screen.cell(3, 5).glyph, U' ');
  EXPECT_EQ(picture_mismatch(r.screen, cells, r.check(), false), "");
  r.frame(cells, true);
  EXPECT_EQ(r.screen.cell(3, 5).glyph, U'A');
}

TEST_P(TerminalPicture_, CursorShownOnlyWhenVisibleAndAtItsCell) {
  Renderer r(GetParam());
  CellMemory cells{};
  r.frame(cells);
  EXPECT_FALSE(r.screen.cursor_visible());
  r.frame(cells, true, {25, 3}, true);
  EXPECT_TRUE(r.screen.cursor_visible());
  EXPECT_EQ(r.screen.cursor_row(), 25);
  EXPECT_EQ(r.screen.cursor_column(), 3);
  cells[cell_index(25, 3)] = {'2', 7};
  r.frame(cells, true, {25, 4}, true);
  EXPECT_EQ(r.screen.cursor_column(), 4);
  EXPECT_EQ(r.screen.cell(25, 3).glyph, U'2');
  r.frame(cells, true, {25, 4}, false);
  EXPECT_FALSE(r.screen.cursor_visible());
}

TEST_P(TerminalPicture_, LargerTerminalKeepsTheRestBlankBlack) {
  Renderer r(GetParam());
  r.screen.resize(30, 100);
  CellMemory cells{};
  cells.fill({'#', 0x1E});
  r.frame(cells);
  EXPECT_EQ(picture_mismatch(r.screen, cells, r.check()), "");
  for (const auto& [row, column] : {std::pair{1, 81}, {25, 100}, {26, 1}, {30, 100}}) {
    const VtermCell cell = r.screen.cell(row, column);
    EXPECT_EQ(cell.glyph, U' ');
    EXPECT_EQ(cell.background, (ReferenceRgb{0, 0, 0})) << row << "," << column;
  }
}

TEST_P(TerminalPicture_, SizeNoticeThenTheWholePictureAgain) {
  Renderer r(GetParam());
  CellMemory cells = every_code_and_colour();
  r.frame(cells);
  r.screen.resize(20, 60);
  std::string out;
  render_size_notice(r.picture, 60, 20, r.depth, out);
  r.screen.feed(out);
  std::u32string row;
  for (int column = 1; column <= 60; ++column) row += r.screen.cell(10, column).glyph;
  const std::u32string notice = U"Velloran needs 80 × 25; this terminal is 60 × 20";
  EXPECT_EQ(row.find(notice), (60 - notice.size()) / 2);
  r.screen.resize(25, 80);
  r.frame(cells);
  EXPECT_EQ(picture_mismatch(r.screen, cells, r.check()), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalPicture_,
                         ::testing::Values(ColourDepth::ansi16, ColourDepth::truecolour));

TEST(TerminalPictureBytes, OneCellChangeIsOneMoveAndOneCharacter) {
  Renderer r(ColourDepth::truecolour);
  CellMemory cells{};
  cells.fill({32, 7});
  r.frame(cells);
  cells[cell_index(12, 40)] = {'A', 7};
  r.frame(cells);
  EXPECT_EQ(r.last, "\x1b[?2026h\x1b[12;40HA\x1b[?2026l");
  // Typing at a prompt: the character, and the cursor already stands after it.
  r.frame(cells, true, {25, 3}, true);
  cells[cell_index(25, 3)] = {'2', 7};
  r.frame(cells, true, {25, 4}, true);
  EXPECT_EQ(r.last, "\x1b[?2026h2\x1b[?2026l");
}

TEST(TerminalPictureBytes, ColoursAsSgr) {
  for (const auto depth : {ColourDepth::ansi16, ColourDepth::truecolour}) {
    Renderer r(depth);
    CellMemory cells{};
    cells.fill({32, 7});
    r.frame(cells);
    cells[cell_index(1, 1)] = {'x', 0x1E};  // yellow on blue
    r.frame(cells);
    const std::string sgr =
        depth == ColourDepth::ansi16 ? "\x1b[93;44m" : "\x1b[38;2;255;255;85;48;2;0;0;170m";
    EXPECT_EQ(r.last, "\x1b[?2026h\x1b[H" + sgr + "x\x1b[?2026l");
  }
}

}  // namespace
}  // namespace velloran::testing
