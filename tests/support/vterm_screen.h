#pragma once
// A terminal emulator (libvterm) to feed the front end's output to and read the picture back,
// cell by cell with its colours, cursor and modes.

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal_reference.h"

namespace velloran::testing {

struct VtermCell {
  char32_t glyph = U' ';  // an empty cell reads as a blank
  ReferenceRgb foreground{};
  ReferenceRgb background{};
  int foreground_index = -1;  // the ANSI palette number if the colour was given as one
  int background_index = -1;
  bool default_background = false;  // the terminal's own background, not a colour sent
  bool reverse = false;
};

class VtermScreen {
 public:
  // `alternate_screen` false: a terminal that ignores the alternate screen and its saved cursor
  // (mode 1049) altogether, as GNU screen does by default.
  VtermScreen(int rows, int columns, bool alternate_screen = true)
      : rows_(rows), columns_(columns), has_alternate_screen_(alternate_screen) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &VtermScreen::on_property;
    callbacks_.movecursor = &VtermScreen::on_cursor;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, alternate_screen ? 1 : 0);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermScreen() { vterm_free(vt_); }
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes) {
    if (has_alternate_screen_) {
      vterm_input_write(vt_, bytes.data(), bytes.size());
      return;
    }
    std::string kept(bytes);
    for (const std::string_view mode : {"\x1b[?1049h", "\x1b[?1049l"})
      for (std::size_t at; (at = kept.find(mode)) != std::string::npos;)
        kept.erase(at, mode.size());
    vterm_input_write(vt_, kept.data(), kept.size());
  }
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
  }

  // Row and column from 1, as on the PC.
  VtermCell cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, {row - 1, column - 1}, &raw);
    VtermCell cell;
    cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.foreground = colour_of(raw.fg, cell.foreground_index);
    cell.default_background = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
    cell.background = colour_of(raw.bg, cell.background_index);
    cell.reverse = raw.attrs.reverse != 0;
    return cell;
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool alternate_screen() const { return alternate_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }

 private:
  ReferenceRgb colour_of(VTermColor colour, int& index) const {
    index = VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
  }

  static int on_property(VTermProp property, VTermValue* value, void* self_pointer) {
    auto* self = static_cast<VtermScreen*>(self_pointer);
    if (property == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = value->boolean;
    if (property == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = value->number;
    return 1;
  }
  static int on_cursor(VTermPos position, VTermPos, int, void* self_pointer) {
    auto* self = static_cast<VtermScreen*>(self_pointer);
    self->cursor_row_ = position.row + 1;
    self->cursor_column_ = position.col + 1;
    return 1;
  }

  int rows_;
  int columns_;
  bool has_alternate_screen_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
};

}  // namespace velloran::testing
