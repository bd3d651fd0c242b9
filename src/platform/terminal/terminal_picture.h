#pragma once
// Turning the cell memory into terminal output: code page 437 as Unicode, the PC text colours,
// blink done here, and only the cells that changed sent, with the fewest colour changes and
// cursor moves. Pure: it knows nothing of file descriptors, so it can be tested byte for byte.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace velloran::platform::terminal {

// How colours reach the terminal: as exact RGB, as the nearest of the fixed 256-colour palette
// (its colour cube and grey ramp, which every 256-colour terminal has alike), or as the 16 ANSI
// colours of its own palette (where brown is often a dark yellow).
enum class ColourDepth { ansi16, indexed256, truecolour };

// From the value of COLORTERM (null when unset): "truecolor" and "24bit" give truecolour; else a
// TERM ending in "-256color" or a terminfo entry of at least 256 colours (`terminfo_colours`, -1
// when unknown) gives indexed256; else ansi16.
ColourDepth colour_depth_of(const char* colorterm, const char* term = nullptr,
                            int terminfo_colours = -1);
// The index of the 256-colour palette (16 to 255) nearest to a PC colour's VGA colour.
int indexed_colour(int pc_colour);

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
// The VGA text colour of a PC colour number 0 to 15.
Rgb vga_colour(int pc_colour);
// The ANSI colour number (0 to 15, ANSI order: red before blue) of a PC colour number.
int ansi_colour(int pc_colour);

inline constexpr std::uint8_t any_foreground = 0xFF;

// A cell erased by a terminal without background colour erase shows the terminal's own
// background colour, which is none of ours.
inline constexpr std::uint8_t unknown_background = 0xFF;

// One cell as the terminal shows it. A blank shows no foreground, so any pen will do for it.
struct ShownCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = any_foreground;
  std::uint8_t background = 0;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// What a cell looks like; `blink_visible` is the blink phase (a blinking cell's character shows
// only in the visible half).
ShownCell shown_cell(ScreenCell cell, bool blink_visible);

bool has_blinking_cells(const CellMemory& cells);

// The blink phase at a time on the steady clock: the VGA's 32-frame cycle at 70 Hz, 16 frames
// visible, 16 not (about twice a second).
bool blink_visible_at(std::int64_t steady_ns);
// The next time after `steady_ns` at which the phase changes.
std::int64_t next_blink_change(std::int64_t steady_ns);

// What this renderer knows the terminal shows.
struct TerminalPicture {
  std::array<ShownCell, screen_rows * screen_columns> cells{};
  bool grid_known = false;  // false: the next frame clears the terminal and draws every cell
  int pen_foreground = -1;  // the ANSI or PC colour of the pen; -1 not known
  int pen_background = -1;
  int cursor_row = 0;  // 0: not known
  int cursor_column = 0;
  bool cursor_shown = false;
  // Where the grid stands in a terminal larger than 80 x 25: the rows above it and the columns to
  // its left, so that it is centred as a monitor centres the picture. The surround keeps the
  // terminal's own background.
  int top = 0;
  int left = 0;
  bool centred() const { return top != 0 || left != 0; }
};

// The grid's place in a terminal of `columns` x `rows` (at least 80 x 25): centred.
void centre_in(TerminalPicture& shown, int columns, int rows);

struct WantedPicture {
  const CellMemory& cells;
  bool blink_visible;
  CursorPlace cursor;
  bool cursor_visible;
};

// What the terminal can do that changes the bytes of a frame.
struct TerminalTraits {
  // From the colour depth alone: a terminal that erases in colour, as most do.
  TerminalTraits(ColourDepth colours, bool erases_in_colour = true)
      : depth(colours), erase_in_colour(erases_in_colour) {}
  ColourDepth depth;
  // Erasing (ECH, ED) fills with the pen's background colour ("bce"); without it blanks are
  // written as spaces.
  bool erase_in_colour;
};

// Appends to `out` the bytes of one frame that turn `shown` into `wanted`, and updates `shown`.
// A frame that changes more than one cell comes inside synchronized output. Appends nothing when
// nothing would change.
void render_frame(TerminalPicture& shown, const WantedPicture& wanted,
                  const TerminalTraits& terminal, std::string& out);

// The notice shown instead of the grid while the terminal is smaller than 80 x 25. Afterwards the
// grid is not known, so the next frame draws all of it.
void render_size_notice(TerminalPicture& shown, int columns, int rows, ColourDepth depth,
                        std::string& out);

// Taking the terminal over (alternate screen, no autowrap, underline cursor, hidden) and handing
// it back (normal screen, autowrap, the terminal's own cursor shape, shown, default colours).
inline constexpr std::string_view enter_sequence = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[3 q";
// The cursor, its shape and the colours are set after leaving the alternate screen, whose end
// restores the cursor state saved at its start.
// Before that the screen is cleared in the terminal's own colours and the cursor put at the start
// of the last row, so that a terminal that has no alternate screen (GNU screen by default) is left
// clean, with the shell's prompt at the foot.
inline constexpr std::string_view leave_sequence =
    "\x1b[?2026l\x1b[0m\x1b[2J\x1b[999;1H\x1b[?7h\x1b[?1049l\x1b[0m\x1b[0 q\x1b[?25h";

// The title line saved on the terminal's title stack before it is replaced, and put back.
inline constexpr std::string_view title_save = "\x1b[22;0t";
inline constexpr std::string_view title_restore = "\x1b[23;0t";

inline constexpr std::string_view begin_frame = "\x1b[?2026h";
inline constexpr std::string_view end_frame = "\x1b[?2026l";

}  // namespace velloran::platform::terminal
