#pragma once
// The browser's key presses to keystrokes as the PC BIOS gives them, through the shared BIOS key
// table. A key that types a character gives it by the host's layout (the event's `key`) with the
// scan code of the US key for it; keys without a character, and Ctrl and Alt with a key, come
// from the key's name and its place on the keyboard (the event's `code`).

#include <string_view>

#include "platform/keyboard.h"

namespace velloran::platform::web {

struct DomKey {
  std::string_view key;   // KeyboardEvent.key: "a", "A", "é", "Enter", "ArrowUp", "F1", ...
  std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", "Enter", "Numpad8", ...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

enum class DomMeaning {
  key,          // `key` is the keystroke; the page keeps the key from the browser
  full_screen,  // Alt+Enter, as in the window
  browser,      // not the program's: the browser does with it what it does
};

struct DomResult {
  DomMeaning meaning = DomMeaning::browser;
  KeyCode key;
  friend bool operator==(const DomResult&, const DomResult&) = default;
};

DomResult key_of_dom(const DomKey& press);

}  // namespace velloran::platform::web
