/*
 * Translates SDL key presses and typed text into PC keystrokes, keeping no state. A press is
 * looked up by scancode as a control key, then as a named key, and otherwise goes on as a US
 * character or 0. The host functions weigh it with the modifiers, and result_of puts their answer
 * into the window's terms. Typed text takes a separate path through characters_of_utf8 and
 * key_of_text.
 */
#include "platform/window/window_keys.h"

#include "platform/host/bios_keys.h"
#include "platform/host/cp437.h"

namespace velloran::platform::window {

namespace {

using host::NamedKey;

std::optional<NamedKey> named_of_scancode(SDL_Scancode scancode, bool num_lock) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return NamedKey::up;
    case SDL_SCANCODE_DOWN:
      return NamedKey::down;
    case SDL_SCANCODE_LEFT:
      return NamedKey::left;
    case SDL_SCANCODE_RIGHT:
      return NamedKey::right;
    case SDL_SCANCODE_HOME:
      return NamedKey::home;
    case SDL_SCANCODE_END:
      return NamedKey::end;
    case SDL_SCANCODE_PAGEUP:
      return NamedKey::page_up;
    case SDL_SCANCODE_PAGEDOWN:
      return NamedKey::page_down;
    case SDL_SCANCODE_INSERT:
      return NamedKey::insert;
    case SDL_SCANCODE_DELETE:
      return NamedKey::del;
    default:
      break;
  }
  // Works by offset, so NamedKey must keep f1 to f12 consecutive and in SDL's order: F5 is f1 + 4.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (scancode - SDL_SCANCODE_F1));
  }
  // Stands after the dedicated keys, which therefore work the same whatever Num Lock says. A
  // keypad digit that leaves here finds no US character either, and so reaches the host function
  // as 0.
  if (num_lock) return std::nullopt;  // the keypad types digits then
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return NamedKey::up;
    case SDL_SCANCODE_KP_2:
      return NamedKey::down;
    case SDL_SCANCODE_KP_4:
      return NamedKey::left;
    case SDL_SCANCODE_KP_6:
      return NamedKey::right;
    case SDL_SCANCODE_KP_7:
      return NamedKey::home;
    case SDL_SCANCODE_KP_1:
      return NamedKey::end;
    case SDL_SCANCODE_KP_9:
      return NamedKey::page_up;
    case SDL_SCANCODE_KP_3:
      return NamedKey::page_down;
    case SDL_SCANCODE_KP_0:
      return NamedKey::insert;
    case SDL_SCANCODE_KP_PERIOD:
      return NamedKey::del;
    default:
      return std::nullopt;
  }
}

// The ASCII character of a US key, unshifted, for Ctrl and Alt combinations; 0 for none.
std::uint8_t us_character_of(SDL_Scancode scancode) {
  // SDL numbers the letters in alphabetical order, so SDL_SCANCODE_C gives 'a' + 2, which is 'c'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<std::uint8_t>('a' + (scancode - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9, as on the keyboard, so 0 can't join this range and has its own case
  // below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<std::uint8_t>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    case SDL_SCANCODE_SPACE:
      return ' ';
    default:
      return 0;
  }
}

// Keypad Enter is found here before Num Lock is ever looked at, so it is Enter in both states.
std::optional<host::ControlKey> control_key_of_scancode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return host::ControlKey::enter;
    case SDL_SCANCODE_ESCAPE:
      return host::ControlKey::escape;
    case SDL_SCANCODE_BACKSPACE:
      return host::ControlKey::backspace;
    case SDL_SCANCODE_TAB:
      return host::ControlKey::tab;
    case SDL_SCANCODE_PAUSE:
      return host::ControlKey::break_key;
    default:
      return std::nullopt;
  }
}

// The key is filled in only for PressMeaning::key; the other meanings carry an empty one.
// PressKind::nothing leaves the switch and returns the default result, whose meaning is none.
PressResult result_of(const host::KeyPress& press) {
  switch (press.kind) {
    case host::PressKind::key:
      return {PressMeaning::key, press.key};
    case host::PressKind::full_screen:
      return {PressMeaning::full_screen, {}};
    case host::PressKind::character:
      // WindowPc::handle lets text input through only after this meaning. After any other it drops
      // text until the next key press, so that one press doesn't give two keystrokes.
      return {PressMeaning::text_follows, {}};
    case host::PressKind::nothing:
      break;
  }
  return {};
}

}  // namespace

PressResult key_of_press(const SDL_Keysym& keysym) {
  const SDL_Scancode scancode = keysym.scancode;
  const Uint16 mod = keysym.mod;
  // AltGr types characters of its own: it counts as no Alt.
  const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
  // The order is shift, Ctrl, Alt, and the left and right keys count alike.
  const host::KeyModifiers modifiers{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, alt};
  if (const auto control = control_key_of_scancode(scancode)) {
    return result_of(host::press_of_control_key(*control, modifiers));
  }
  if (const auto named = named_of_scancode(scancode, (mod & KMOD_NUM) != 0)) {
    return result_of(host::press_of_named_key(*named, modifiers));
  }
  // The scancode names a place on the keyboard, so Ctrl and Alt combinations follow the US layout
  // whatever the host's is. Ctrl with the key at the US C passes 'c' and the Ctrl flag; a modifier
  // pressed alone passes 0.
  return result_of(host::press_of_character_key(us_character_of(scancode), modifiers));
}

// On nullopt WindowPc::handle skips just this character and goes on with the rest of the text.
std::optional<KeyCode> key_of_text(char32_t character) {
  return host::key_of_typed_character(character);
}

std::u32string characters_of_utf8(const char* utf8) {
  return host::decode_utf8(utf8);
}

}  // namespace velloran::platform::window
