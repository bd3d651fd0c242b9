// The terminal renderer without a terminal: its bytes fed to an emulator and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "app/catalogue/song_catalogue.h"
#include "no_bce_screen.h"
#include "platform/host/cp437.h"
#include "platform/terminal/terminal_pc.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/vga/vga_palette.h"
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
  const struct {
    const char* colorterm;
    const char* term;
    int terminfo_colours;
    ColourDepth depth;
  } cases[] = {
      {"truecolor", "xterm", 8, ColourDepth::truecolour},
      {"24bit", nullptr, -1, ColourDepth::truecolour},
      {nullptr, "xterm-256color", -1, ColourDepth::indexed256},  // xterm sets no COLORTERM
      {nullptr, "rxvt-unicode-256color", 256, ColourDepth::indexed256},
      {"yes", "tmux", 256, ColourDepth::indexed256},
      {nullptr, "screen", 8, ColourDepth::ansi16},
      {"yes", "xterm", 8, ColourDepth::ansi16},
      {nullptr, nullptr, -1, ColourDepth::ansi16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_depth_of(c.colorterm, c.term, c.terminfo_colours), c.depth)
        << (c.term ? c.term : "no TERM");
}

// The contrast of two colours as WCAG reckons it, from their relative luminance.
double contrast(std::uint32_t a, std::uint32_t b) {
  const auto luminance = [](std::uint32_t rgb) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
      const double c = (rgb >> (16 - 8 * i) & 0xFF) / 255.0;
      sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

std::uint32_t rgb_of_256(int index) {
  const int levels[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = index - 16;
  return static_cast<std::uint32_t>(levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 |
                                    levels[cube % 6]);
}

// Every song's text on its background reads in the 256 colours wherever it reads on the VGA (3:1
// or more), and brown is brown (#af5f00), not the dark yellow of many 16-colour palettes (yellow
// on brown, songs 3 and 7, is 1.6:1 there).
TEST(TerminalTables, The256ColourPaletteKeepsEverySongReadable) {
  EXPECT_EQ(indexed_colour(6), 130);
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_GE(indexed_colour(pc), 16) << pc;  // never the terminal's own 16
    EXPECT_LT(contrast(rgb_of_256(indexed_colour(pc)), vga::vga_palette[pc]), 1.25) << pc;
  }
  for (const app::SongRecord& song : app::song_catalogue()) {
    std::vector<std::uint8_t> colours = {song.clear_colour};
    if (song.layout == app::SongLayout::framed) colours.push_back(song.box_colour);
    for (const app::ScreenStroke& stroke : song.strokes) colours.push_back(stroke.colour);
    for (const std::uint8_t colour : colours) {
      const int foreground = colour & 15, background = colour >> 4 & 7;
      const double vga = contrast(vga::vga_palette[foreground], vga::vga_palette[background]);
      if (vga < 3) continue;
      EXPECT_GE(
          contrast(rgb_of_256(indexed_colour(foreground)), rgb_of_256(indexed_colour(background))),
          3)
          << "song " << song.number << ": " << foreground << " on " << background;
    }
  }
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
  EXPECT_EQ(r.last, "\x1b[12;40HA");
  // Typing at a prompt: the character, and the cursor already stands after it.
  r.frame(cells, true, {25, 3}, true);
  cells[cell_index(25, 3)] = {'2', 7};
  r.frame(cells, true, {25, 4}, true);
  EXPECT_EQ(r.last, "2");
  // Backspace: back, a blank, back again.
  cells[cell_index(25, 3)] = {' ', 7};
  r.frame(cells, true, {25, 3}, true);
  EXPECT_EQ(r.last, "\x1b[D \x1b[D");
  // Two cells: inside synchronized output, which keeps the terminal from showing half a frame.
  cells[cell_index(1, 1)] = {'x', 7};
  cells[cell_index(25, 3)] = {'3', 7};
  r.frame(cells, true, {25, 4}, true);
  EXPECT_EQ(r.last, "\x1b[?2026h\x1b[Hx\x1b[25;3H3\x1b[?2026l");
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
    EXPECT_EQ(r.last, "\x1b[H" + sgr + "x");
  }
}

// --- Terminals without background colour erase -------------------------------------------------

TEST(TerminalTraitsOfTerm, BackgroundColourEraseFromTheTerminfoDatabase) {
  EXPECT_TRUE(erases_in_colour("xterm-256color"));
  EXPECT_TRUE(erases_in_colour("linux"));
  EXPECT_FALSE(erases_in_colour("screen"));
  EXPECT_FALSE(erases_in_colour("screen-256color"));
  // Unknown or none: the common xterm-like terminal, which erases in colour.
  EXPECT_TRUE(erases_in_colour("no-such-terminal-anywhere"));
  EXPECT_TRUE(erases_in_colour(""));
  EXPECT_TRUE(erases_in_colour(nullptr));
}

// Screens as the program draws them: a title panel of blue with text on its letter rows only, a
// grey field with a few words, a prompt on black.
CellMemory panel_screen() {
  CellMemory cells{};
  cells.fill({' ', 0x07});
  const auto text = [&](int row, int column, std::string_view words, std::uint8_t attribute) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      cells[cell_index(row, column + static_cast<int>(i))] = {static_cast<std::uint8_t>(words[i]),
                                                              attribute};
    }
  };
  for (int row = 2; row <= 6; ++row) text(row, 5, std::string(70, ' '), 0x1F);
  text(4, 30, "A TITLE IN THE PANEL", 0x1E);
  for (int row = 9; row <= 20; ++row) text(row, 11, std::string(60, ' '), 0x70);
  text(12, 20, "1. A song", 0x70);
  text(13, 20, "2. Another song", 0x74);
  text(23, 2, "Song number? ", 0x0F);
  return cells;
}

// The frames of a session: the panel from nothing, a digit typed, the panel's field turned
// green, the grey field cleared to black.
std::vector<std::string> session_frames(const TerminalTraits& traits) {
  std::vector<std::string> frames;
  TerminalPicture picture;
  CellMemory cells = panel_screen();
  const auto frame = [&](CursorPlace cursor) {
    frames.emplace_back();
    render_frame(picture, {cells, true, cursor, true}, traits, frames.back());
  };
  frame({23, 15});
  cells[cell_index(23, 15)] = {'7', 0x0F};
  frame({23, 16});
  for (int row = 2; row <= 6; ++row) {
    for (int column = 5; column < 75; ++column) {
      cells[cell_index(row, column)].attribute =
          static_cast<std::uint8_t>((cells[cell_index(row, column)].attribute & 0x0F) | 0x20);
    }
  }
  frame({23, 16});
  for (int row = 9; row <= 20; ++row) {
    for (int column = 11; column < 71; ++column) cells[cell_index(row, column)] = {' ', 0x07};
  }
  frame({23, 16});
  return frames;
}

struct Capabilities {
  const char* name;
  ColourDepth depth;
  bool erase_in_colour;
};
constexpr Capabilities capability_sets[] = {
    {"ansi16-bce", ColourDepth::ansi16, true},
    {"ansi16-no-bce", ColourDepth::ansi16, false},
    {"truecolour-bce", ColourDepth::truecolour, true},
    {"truecolour-no-bce", ColourDepth::truecolour, false},
};

class TerminalCapabilities : public ::testing::TestWithParam<Capabilities> {};

// On a terminal without colour erase the blanks are spaces: every cell shows its colour there
// too. On one with it, long runs of blanks are still erased in one sequence.
TEST_P(TerminalCapabilities, EveryFrameShowsRightOnTheTerminalsItIsFor) {
  const Capabilities c = GetParam();
  const TerminalTraits traits{c.depth, c.erase_in_colour};
  const bool truecolour = c.depth == ColourDepth::truecolour;
  Renderer r(c.depth);
  NoBceScreen plain;
  TerminalPicture picture;
  CellMemory cells = every_code_and_colour();
  std::mt19937 random(777);
  std::string sent;
  for (int round = 0; round < 120; ++round) {
    if (round % 10 == 1) {
      // A field of one colour, as the screens clear theirs.
      const std::size_t from = random() % (cells.size() - 400);
      const auto attribute = static_cast<std::uint8_t>((random() % 8) << 4 | 7);
      std::fill(cells.begin() + static_cast<std::ptrdiff_t>(from),
                cells.begin() + static_cast<std::ptrdiff_t>(from + 1 + random() % 400),
                ScreenCell{' ', attribute});
    } else if (round > 0) {
      for (int k = 0; k < 30; ++k) {
        cells[random() % cells.size()] = {static_cast<std::uint8_t>(random() % 256),
                                          static_cast<std::uint8_t>(random() % 128)};
      }
    }
    std::string out;
    render_frame(picture, {cells, true, {1, 1}, false}, traits, out);
    sent += out;
    r.screen.feed(out);
    if (!c.erase_in_colour) {
      plain.feed(out);
      ASSERT_EQ(no_bce_mismatch(plain, cells, truecolour), "") << "round " << round;
    }
    ASSERT_EQ(picture_mismatch(r.screen, cells, r.check()), "") << "round " << round;
  }
  const bool erased = std::regex_search(sent, std::regex("\x1b\\[[0-9]*X"));
  EXPECT_EQ(erased, c.erase_in_colour);
}

// The bytes of a session, byte for byte as recorded in tests/golden/terminal/<capabilities>.ansi
// (VELLORAN_UPDATE_GOLDEN=1 writes them anew), so that a change to what reaches the terminal is
// seen in review.
TEST_P(TerminalCapabilities, SessionBytesAsRecorded) {
  const Capabilities c = GetParam();
  std::string sent;
  for (const std::string& frame : session_frames({c.depth, c.erase_in_colour})) sent += frame;
  const std::string path =
      std::string(VELLORAN_SOURCE_DIR) + "/tests/golden/terminal/" + c.name + ".ansi";
  if (std::getenv("VELLORAN_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << sent;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path;
  std::stringstream recorded;
  recorded << file.rdbuf();
  EXPECT_EQ(sent, recorded.str()) << path;
}

INSTANTIATE_TEST_SUITE_P(Sets, TerminalCapabilities, ::testing::ValuesIn(capability_sets),
                         [](const ::testing::TestParamInfo<Capabilities>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// What the bce form does on a terminal without it: the blanks show the terminal's own colours
// (what GNU screen showed), which the model of such a terminal catches.
TEST(TerminalWithoutBce, TheShortFormThereLeavesTheTerminalsOwnBackground) {
  const CellMemory cells = panel_screen();
  for (const bool erase_in_colour : {true, false}) {
    TerminalPicture picture;
    std::string out;
    render_frame(picture, {cells, true, {1, 1}, false}, {ColourDepth::ansi16, erase_in_colour},
                 out);
    NoBceScreen plain;
    plain.feed(out);
    EXPECT_EQ(no_bce_mismatch(plain, cells, false).empty(), !erase_in_colour);
  }
}

}  // namespace
}  // namespace velloran::testing
