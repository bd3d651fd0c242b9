#pragma once
// SDL's key presses and text input to keystrokes as the PC BIOS gives them. Keys that type text
// come from the text input (so the host's keyboard layout decides the character) with the scan
// code of the US key for it; keys without a character, and Ctrl and Alt with a key, come from the
// key press and its modifiers.

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace velloran::platform::window {

enum class PressMeaning {
  key,           // `key` is the keystroke
  text_follows,  // the character arrives as text input (or not at all)
  full_screen,   // Alt+Enter: the window's own
  none,          // a modifier alone, or a key the BIOS gives nothing for
};

struct PressResult {
  PressMeaning meaning = PressMeaning::none;
  KeyCode key;
  friend bool operator==(const PressResult&, const PressResult&) = default;
};

PressResult key_of_press(const SDL_Keysym& keysym);

// The keystroke of one character of text input; nullopt for characters that code page 437 lacks
// and for control characters (their keys come from the key press).
std::optional<KeyCode> key_of_text(char32_t character);

// The characters of UTF-8 text input; malformed bytes are skipped.
std::u32string characters_of_utf8(const char* utf8);

}  // namespace velloran::platform::window
