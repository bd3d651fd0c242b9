#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/host/cp437.h"
#include "platform/vga/vga_palette.h"

namespace velloran::platform::terminal {

namespace {

// clang-format off
// PC order is blue, green, red in bits 0 to 2; ANSI order is red, green, blue.
constexpr std::array<int, 16> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// clang-format on

// The 256-colour palette past the 16 of the terminal's own: a 6 x 6 x 6 cube (16 to 231) and 24
// greys (232 to 255).
constexpr std::uint32_t palette_256(int index) {
  constexpr int levels[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = index - 16;
  return static_cast<std::uint32_t>(levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 |
                                    levels[cube % 6]);
}

constexpr int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr std::array<int, 16> indexed_of_pc = [] {
  std::array<int, 16> nearest{};
  for (int pc = 0; pc < 16; ++pc) {
    int best = 16;
    for (int index = 16; index < 256; ++index)
      if (distance(palette_256(index), vga::vga_palette[pc]) <
          distance(palette_256(best), vga::vga_palette[pc]))
        best = index;
    nearest[pc] = best;
  }
  return nearest;
}();
static_assert(indexed_of_pc[6] == 130, "brown is 130, not a dark yellow");

constexpr std::int64_t blink_half_ns = 16LL * 1'000'000'000 / 70;

bool is_blank_glyph(char32_t glyph) {
  return glyph == U' ';
}

void append_number(std::string& out, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::size_t number_length(int value) {
  return value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

// One frame in the making: the output and what the terminal will show once it has it.
struct FrameWriter {
  TerminalPicture& shown;
  ColourDepth depth;
  std::string& out;

  // --- colours ------------------------------------------------------------------------------
  void colour_parameters(bool foreground, int pc_colour) {
    if (depth == ColourDepth::truecolour) {
      const Rgb rgb = vga_colour(pc_colour);
      out += foreground ? "38;2;" : "48;2;";
      append_number(out, rgb.red);
      out += ';';
      append_number(out, rgb.green);
      out += ';';
      append_number(out, rgb.blue);
    } else if (depth == ColourDepth::indexed256) {
      out += foreground ? "38;5;" : "48;5;";
      append_number(out, indexed_colour(pc_colour));
    } else {
      const int ansi = ansi_of_pc[pc_colour];
      append_number(out, foreground ? (ansi < 8 ? 30 + ansi : 90 + ansi - 8) : 40 + ansi);
    }
  }

  void set_pen(std::uint8_t foreground, std::uint8_t background) {
    const bool change_foreground =
        foreground != any_foreground && shown.pen_foreground != foreground;
    const bool change_background = shown.pen_background != background;
    if (!change_foreground && !change_background) return;
    out += "\x1b[";
    if (change_foreground) colour_parameters(true, foreground);
    if (change_foreground && change_background) out += ';';
    if (change_background) colour_parameters(false, background);
    out += 'm';
    if (change_foreground) shown.pen_foreground = foreground;
    shown.pen_background = background;
  }

  bool pen_fits(const ShownCell& cell) const {
    return cell.background == shown.pen_background &&
           (cell.foreground == any_foreground || cell.foreground == shown.pen_foreground);
  }

  // --- cursor -------------------------------------------------------------------------------
  static std::size_t glyph_length(char32_t glyph) {
    char bytes[4];
    return host::encode_utf8(glyph, bytes);
  }

  void put_glyph(char32_t glyph) {
    char bytes[4];
    out.append(bytes, host::encode_utf8(glyph, bytes));
  }

  void absolute_move(int row, int column) {
    out += "\x1b[";
    if (row != 1 || column != 1) append_number(out, row);
    if (column != 1) {
      out += ';';
      append_number(out, column);
    }
    out += 'H';
  }

  void relative_move(char direction, int distance) {
    out += "\x1b[";
    if (distance != 1) append_number(out, distance);
    out += direction;
  }

  // The cheapest way there: an absolute move, a relative one, carriage return and line feed,
  // or writing the unchanged cells in between again.
  void move_to(int row, int column) {
    const int from_row = shown.cursor_row;
    const int from_column = shown.cursor_column;
    if (from_row == row && from_column == column) return;
    const int terminal_row = row + shown.top, terminal_column = column + shown.left;
    const std::size_t absolute_cost =
        3 + (terminal_row != 1 || terminal_column != 1 ? number_length(terminal_row) : 0) +
        (terminal_column != 1 ? 1 + number_length(terminal_column) : 0);
    std::size_t best_cost = absolute_cost;
    enum class Way {
      absolute,
      forward,
      back,
      carriage_return,
      next_line,
      rewrite
    } way = Way::absolute;
    const auto consider = [&](Way candidate, std::size_t cost) {
      if (cost < best_cost) {
        best_cost = cost;
        way = candidate;
      }
    };
    if (from_row != 0) {
      if (from_row == row && column > from_column) {
        const int gap = column - from_column;
        consider(Way::forward, 3 + (gap != 1 ? number_length(gap) : 0));
        std::size_t rewrite_cost = 0;
        bool can_rewrite = true;
        for (int c = from_column; c < column && can_rewrite; ++c) {
          const ShownCell& cell = shown.cells[cell_index(row, c)];
          can_rewrite = pen_fits(cell);
          rewrite_cost += glyph_length(cell.glyph);
        }
        if (can_rewrite) consider(Way::rewrite, rewrite_cost);
      } else if (from_row == row) {
        const int gap = from_column - column;
        consider(Way::back, 3 + (gap != 1 ? number_length(gap) : 0));
        if (column == 1 && shown.left == 0) consider(Way::carriage_return, 1);
      } else if (row == from_row + 1 && column == 1 && shown.left == 0) {
        consider(Way::next_line, 2);
      }
    }
    switch (way) {
      case Way::absolute:
        absolute_move(terminal_row, terminal_column);
        break;
      case Way::forward:
        relative_move('C', column - from_column);
        break;
      case Way::back:
        relative_move('D', from_column - column);
        break;
      case Way::carriage_return:
        out += '\r';
        break;
      case Way::next_line:
        out += "\r\n";
        break;
      case Way::rewrite:
        for (int c = from_column; c < column; ++c) put_glyph(shown.cells[cell_index(row, c)].glyph);
        break;
    }
    shown.cursor_row = row;
    shown.cursor_column = column;
  }

  // --- cells --------------------------------------------------------------------------------
  void write_cell(int row, int column, const ShownCell& cell) {
    move_to(row, column);
    set_pen(cell.foreground, cell.background);
    put_glyph(cell.glyph);
    shown.cells[cell_index(row, column)] = cell;
    // Without autowrap the cursor stops on the last column; where exactly is left unassumed.
    if (column < screen_columns) {
      shown.cursor_column = column + 1;
    } else {
      shown.cursor_row = 0;
      shown.cursor_column = 0;
    }
  }

  // Blanks `count` cells from (row, column) in one erase (ECH), which leaves the cursor in place.
  void erase_cells(int row, int column, int count, std::uint8_t background) {
    move_to(row, column);
    set_pen(any_foreground, background);
    relative_move('X', count);
    for (int c = column; c < column + count; ++c) {
      shown.cells[cell_index(row, c)] = ShownCell{U' ', any_foreground, background};
    }
  }

  // Without background colour erase the cleared cells show the terminal's own background, which
  // no cell of ours has: every cell is drawn after it. So too when the grid is centred, where the
  // surround is cleared in the terminal's own colours.
  void clear_terminal(bool erase_in_colour) {
    if (shown.centred()) {
      out += "\x1b[0m\x1b[2J";
      shown.pen_foreground = shown.pen_background = -1;
    } else {
      set_pen(7, 0);  // the pen always holds a colour of ours, never the terminal's default
      out += "\x1b[2J";
    }
    shown.cells.fill(cleared_cell(shown, erase_in_colour));
    shown.grid_known = true;
  }

  static ShownCell cleared_cell(const TerminalPicture& shown, bool erase_in_colour) {
    const bool ours = erase_in_colour && !shown.centred();
    return {U' ', any_foreground, ours ? std::uint8_t{0} : unknown_background};
  }
};

// Erasing a run of blanks costs about 6 bytes and a move after it; below this, spaces are cheaper.
constexpr int shortest_erase = 10;

// --- planning: which cells change, in which colour order, as writes or erases -----------------

// One step of a frame: the wanted cell at `index` written, or `erase` blanks from it erased.
struct FrameStep {
  std::uint16_t index;
  std::uint16_t erase;
};

struct FramePlan {
  std::array<ShownCell, screen_rows * screen_columns> want;
  std::array<FrameStep, screen_rows * screen_columns> steps;
  std::size_t step_count = 0;
  std::size_t cells_changed = 0;
};

struct Pen {
  std::uint8_t foreground, background;
};

// The pens of the changed cells in drawing order, one pass each: a pen change costs up to 32
// bytes, a move 3 to 8. The pen in force comes first, if any cell needs it; blanks go with the
// first pen of their background; the pen of the text before a visible cursor comes last, so that
// typing goes on in it.
struct PenOrder {
  std::array<Pen, 16 * 8 + 8> pens{};
  std::size_t count = 0;
};

PenOrder order_pens(const FramePlan& plan,
                    const std::array<ShownCell, screen_rows * screen_columns>& before,
                    int pen_foreground, int pen_background, const WantedPicture& wanted) {
  PenOrder order;
  std::array<std::array<bool, 16>, 8> pen_listed{};
  std::array<bool, 8> blanks_changed{};
  std::array<bool, 8> background_listed{};
  const auto list_pen = [&](std::uint8_t foreground, std::uint8_t background) {
    if (pen_listed[background][foreground]) return;
    pen_listed[background][foreground] = true;
    background_listed[background] = true;
    order.pens[order.count++] = {foreground, background};
  };
  const auto& want = plan.want;
  if (pen_foreground >= 0 && pen_background >= 0) {
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (want[i] != before[i] && want[i].foreground == pen_foreground &&
          want[i].background == pen_background) {
        list_pen(want[i].foreground, want[i].background);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] == before[i]) continue;
    if (want[i].foreground == any_foreground) {
      blanks_changed[want[i].background] = true;
    } else {
      list_pen(want[i].foreground, want[i].background);
    }
  }
  for (std::uint8_t background = 0; background < 8; ++background) {
    if (blanks_changed[background] && !background_listed[background]) {
      background_listed[background] = true;
      order.pens[order.count++] = {any_foreground, background};
    }
  }
  if (wanted.cursor_visible && order.count > 1) {
    for (int column = wanted.cursor.column - 1; column >= 1; --column) {
      const ShownCell& cell = want[cell_index(wanted.cursor.row, column)];
      if (cell.foreground == any_foreground) continue;
      for (std::size_t p = 0; p + 1 < order.count; ++p) {
        if (order.pens[p].foreground == cell.foreground &&
            order.pens[p].background == cell.background) {
          std::rotate(order.pens.begin() + static_cast<std::ptrdiff_t>(p),
                      order.pens.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                      order.pens.begin() + static_cast<std::ptrdiff_t>(order.count));
          break;
        }
      }
      break;
    }
  }
  return order;
}

// The steps that turn `shown` into `wanted`; a terminal not yet known is planned for as cleared.
void plan_frame(const TerminalPicture& shown, const WantedPicture& wanted, bool erase_in_colour,
                FramePlan& plan) {
  for (std::size_t i = 0; i < plan.want.size(); ++i) {
    plan.want[i] = shown_cell(wanted.cells[i], wanted.blink_visible);
  }
  std::array<ShownCell, screen_rows * screen_columns> cleared;
  if (!shown.grid_known) cleared.fill(FrameWriter::cleared_cell(shown, erase_in_colour));
  const auto& before = shown.grid_known ? shown.cells : cleared;
  const auto& want = plan.want;
  plan.step_count = 0;
  plan.cells_changed = 0;
  for (std::size_t i = 0; i < want.size(); ++i) plan.cells_changed += want[i] != before[i];
  if (plan.cells_changed == 0) return;

  const PenOrder order = shown.grid_known ? order_pens(plan, before, shown.pen_foreground,
                                                       shown.pen_background, wanted)
                                          : order_pens(plan, before, 7, 0, wanted);
  for (std::size_t p = 0; p < order.count; ++p) {
    const Pen pen = order.pens[p];
    const bool takes_blanks = [&] {
      for (std::size_t q = 0; q < p; ++q) {
        if (order.pens[q].background == pen.background) return false;
      }
      return true;
    }();
    for (int row = 1; row <= screen_rows; ++row) {
      int column = 1;
      while (column <= screen_columns) {
        const std::size_t at = cell_index(row, column);
        const ShownCell& cell = want[at];
        const bool blank = cell.foreground == any_foreground;
        const bool in_pass = cell.background == pen.background &&
                             (blank ? takes_blanks : cell.foreground == pen.foreground);
        if (!in_pass || cell == before[at]) {
          ++column;
          continue;
        }
        if (blank && erase_in_colour) {
          // A run of blanks of one colour, up to its last cell that needs changing.
          int run = 0;
          int needed = 0;
          for (int c = column; c <= screen_columns; ++c) {
            const ShownCell& next = want[cell_index(row, c)];
            if (next != cell) break;
            ++run;
            if (next != before[cell_index(row, c)]) needed = run;
          }
          if (needed >= shortest_erase) {
            plan.steps[plan.step_count++] = {static_cast<std::uint16_t>(at),
                                             static_cast<std::uint16_t>(needed)};
            column += needed;
            continue;
          }
        }
        plan.steps[plan.step_count++] = {static_cast<std::uint16_t>(at), 0};
        ++column;
      }
    }
  }
}

// --- drawing: the bytes of a plan ---------------------------------------------------------------

void draw_frame(FrameWriter& frame, const FramePlan& plan, const WantedPicture& wanted,
                bool erase_in_colour) {
  TerminalPicture& shown = frame.shown;
  if (!shown.grid_known) frame.clear_terminal(erase_in_colour);
  for (std::size_t s = 0; s < plan.step_count; ++s) {
    const FrameStep step = plan.steps[s];
    const int row = step.index / screen_columns + 1;
    const int column = step.index % screen_columns + 1;
    const ShownCell& cell = plan.want[step.index];
    if (step.erase != 0) {
      frame.erase_cells(row, column, step.erase, cell.background);
    } else {
      frame.write_cell(row, column, cell);
    }
  }
  if (wanted.cursor_visible) {
    frame.move_to(wanted.cursor.row, wanted.cursor.column);
    if (!shown.cursor_shown) frame.out += "\x1b[?25h";
    shown.cursor_shown = true;
  } else if (shown.cursor_shown) {
    frame.out += "\x1b[?25l";
    shown.cursor_shown = false;
  }
}

}  // namespace

ColourDepth colour_depth_of(const char* colorterm, const char* term, int terminfo_colours) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColourDepth::truecolour;
  }
  if (terminfo_colours >= 256 || (term != nullptr && std::string_view(term).ends_with("-256color")))
    return ColourDepth::indexed256;
  return ColourDepth::ansi16;
}

int indexed_colour(int pc_colour) {
  return indexed_of_pc[pc_colour & 15];
}

Rgb vga_colour(int pc_colour) {
  const std::uint32_t rgb = vga::vga_palette[pc_colour & 15];
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

int ansi_colour(int pc_colour) {
  return ansi_of_pc[pc_colour & 15];
}

ShownCell shown_cell(ScreenCell cell, bool blink_visible) {
  const auto background = static_cast<std::uint8_t>((cell.attribute >> 4) & 7);
  const bool hidden_by_blink = (cell.attribute & 0x80) != 0 && !blink_visible;
  const char32_t glyph = hidden_by_blink ? U' ' : host::glyph_of_cp437(cell.code);
  if (is_blank_glyph(glyph)) return ShownCell{U' ', any_foreground, background};
  return ShownCell{glyph, static_cast<std::uint8_t>(cell.attribute & 15), background};
}

bool has_blinking_cells(const CellMemory& cells) {
  for (const ScreenCell& cell : cells) {
    if (cell.attribute & 0x80) return true;
  }
  return false;
}

bool blink_visible_at(std::int64_t steady_ns) {
  return (steady_ns / blink_half_ns) % 2 == 0;
}

std::int64_t next_blink_change(std::int64_t steady_ns) {
  return (steady_ns / blink_half_ns + 1) * blink_half_ns;
}

void render_frame(TerminalPicture& shown, const WantedPicture& wanted,
                  const TerminalTraits& terminal, std::string& out) {
  static thread_local FramePlan plan;
  plan_frame(shown, wanted, terminal.erase_in_colour, plan);
  // A frame of one cell cannot be seen half drawn: it goes without the synchronized-output
  // brackets, so that a typed character costs only itself.
  const bool bracketed = plan.cells_changed > 1 || !shown.grid_known;
  const std::size_t start = out.size();
  if (bracketed) out += begin_frame;
  const std::size_t body = out.size();
  FrameWriter frame{shown, terminal.depth, out};
  draw_frame(frame, plan, wanted, terminal.erase_in_colour);
  if (out.size() == body) {
    out.resize(start);
  } else if (bracketed) {
    out += end_frame;
  }
}

void centre_in(TerminalPicture& shown, int columns, int rows) {
  const int top = std::max(0, (rows - screen_rows) / 2);
  const int left = std::max(0, (columns - screen_columns) / 2);
  if (top == shown.top && left == shown.left) return;
  shown.top = top;
  shown.left = left;
  shown.grid_known = false;
  shown.cursor_row = shown.cursor_column = 0;
}

void render_size_notice(TerminalPicture& shown, int columns, int rows, ColourDepth depth,
                        std::string& out) {
  std::string need = "Velloran needs 80 \u00d7 25;";
  std::string have = "this terminal is ";
  append_number(have, columns);
  have += " \u00d7 ";
  append_number(have, rows);
  // Characters, not bytes.
  const auto width_of = [](const std::string& text) {
    return static_cast<int>(host::utf8_length(text));
  };
  const auto cut_to_width = [&](std::string& text) {
    std::size_t cut = 0;
    int width = 0;
    while (cut < text.size() && width < columns) {
      ++width;
      ++cut;
      while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    }
    text.resize(cut);
  };
  // One line if it fits, else the need above the size, so that a narrow terminal still says both;
  // then what to do, and that the keys typed meanwhile are dropped (they would act on screens
  // nobody has seen).
  std::vector<std::string> lines = {need + " " + have};
  if (width_of(lines[0]) > columns && rows > 1) lines = {need, have};
  const int first_row = rows > 1 ? (rows + 1) / 2 - (static_cast<int>(lines.size()) - 1) : 1;
  lines.insert(lines.end(), {"", "Enlarge it to go on; keys typed till then are ignored.",
                             "Closing the terminal ends the program."});

  out += begin_frame;
  FrameWriter frame{shown, depth, out};
  frame.set_pen(7, 0);
  out += "\x1b[?25l\x1b[2J";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    if (row > rows) break;
    if (lines[i].empty()) continue;
    cut_to_width(lines[i]);
    frame.absolute_move(row, 1 + (columns - width_of(lines[i])) / 2);
    out += lines[i];
  }
  out += end_frame;
  shown.grid_known = false;
  shown.cursor_row = 0;
  shown.cursor_column = 0;
  shown.cursor_shown = false;
}

}  // namespace velloran::platform::terminal
