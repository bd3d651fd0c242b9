#pragma once
// The PC BIOS codes of the keyboard's keys, shared by every host keyboard: which scan code a key
// of the US layout has, what Ctrl and Alt make of a character key, and the codes of the cursor,
// editing and function keys with Shift, Ctrl and Alt.

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace velloran::platform::host {

// Keys with a scan code and no character.
enum class NamedKey : std::uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Character 0 and the key's scan code as the BIOS gives it with these modifiers (Alt before Ctrl
// before Shift when several are held).
KeyCode key_of_named(NamedKey key, KeyModifiers modifiers);

// The key of one byte below 128 typed on its own: a printable character with its key's scan
// code, or a control character as the Ctrl key (or Enter, Tab, Backspace, Esc) that gives it.
// Bytes from 128 up have no key: {0, 0}.
KeyCode key_of_ascii(std::uint8_t byte);

// A code page 437 character as typed: ASCII as key_of_ascii, the upper half with scan code 0
// (the BIOS gives such characters, typed through Alt and the keypad, no scan code either).
KeyCode key_of_character(std::uint8_t code);

// Alt with the key of this ASCII character (or with Backspace, Tab and Enter: bytes 8 or 127, 9
// and 13): character 0 and the Alt scan code; nullopt for keys the BIOS gives none.
std::optional<KeyCode> alt_key_of_ascii(std::uint8_t byte);

// Ctrl with the key of this unshifted US character (a letter, 2, 6, -, [, ], \ or space): the
// control character the PC keyboard gives; nullopt for keys the BIOS gives none.
std::optional<KeyCode> ctrl_key_of_ascii(std::uint8_t us_character);

// What a key press comes to, by the rules that every host keyboard with key presses shares (the
// window's and the page's): a keystroke, Alt+Enter's full screen, a character that the host types
// by its own layout, or nothing.
enum class PressKind { key, full_screen, character, nothing };
struct KeyPress {
  PressKind kind = PressKind::nothing;
  KeyCode key{};  // for PressKind::key
};

// The keys with rules of their own.
enum class ControlKey { enter, escape, backspace, tab, break_key };

// Enter (Alt+Enter is full screen, Ctrl+Enter a line feed), Escape, Backspace, Tab (Shift+Tab is
// back tab) and Break (only Ctrl+Break is a key) with these modifiers.
KeyPress press_of_control_key(ControlKey key, KeyModifiers modifiers);

// A named key with these modifiers: always a key.
KeyPress press_of_named_key(NamedKey key, KeyModifiers modifiers);

// A character key, by the unshifted US character of its place (0 for none): with Alt or Ctrl the
// BIOS's code or nothing; without them the character it types, by the host's layout.
KeyPress press_of_character_key(std::uint8_t us_character, KeyModifiers modifiers);

// The keystroke of one typed character (by the host's layout): code page 437 with the scan code
// of the US key; nullopt for characters the code page lacks and for control characters (their
// keys come from the key press).
std::optional<KeyCode> key_of_typed_character(char32_t character);

}  // namespace velloran::platform::host
