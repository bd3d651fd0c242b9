/*
 * Sorts an SDL key press into a finished keystroke, the full-screen request, text still to come,
 * or nothing. key_of_press tests in a fixed order: Enter, named keys, Escape to Pause, then Alt
 * and last Ctrl, and the first match decides. What falls through is left to text input, which goes
 * through characters_of_utf8 and then key_of_text. No state is kept here, so the caller must
 * remember whether a press has already given its key before it takes the text that follows.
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
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    // Needs f1 to f12 to stand in the same unbroken order in NamedKey as in SDL: F5 is four past
    // F1, so it becomes f1 + 4.
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (scancode - SDL_SCANCODE_F1));
  }
  if (num_lock) return std::nullopt;  // the keypad types digits then
  // With Num Lock off the keypad gives the same names as the separate keys. Keypad 5 has none and
  // goes on to the later tests.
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
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Scancodes name positions on a US keyboard, so the host's layout plays no part: the third
    // letter gives 'a' + 2, 'c'.
    return static_cast<std::uint8_t>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<std::uint8_t>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    // SDL puts 0 after 9, so the digit sum above would give ':' for it.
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

// Ctrl with a character key: the control character of the PC keyboard; nullopt for keys the
// BIOS gives nothing for.
std::optional<KeyCode> ctrl_key(SDL_Scancode scancode) {
  return host::ctrl_key_of_ascii(us_character_of(scancode));
}

PressResult key(KeyCode code) {
  return {PressMeaning::key, code};
}

}  // namespace

PressResult key_of_press(const SDL_Keysym& keysym) {
  const SDL_Scancode scancode = keysym.scancode;
  const Uint16 mod = keysym.mod;
  // AltGr types characters of its own: it counts as no Alt.
  const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const host::KeyModifiers modifiers{shift, ctrl, alt};
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER ||
                     scancode == SDL_SCANCODE_RETURN2;
  if (enter) {
    // Alt is tested before Ctrl, so Ctrl+Alt+Enter also switches full screen. Ctrl+Enter gives 10,
    // a line feed, where Enter alone gives 13.
    if (alt) return {PressMeaning::full_screen, {}};
    if (ctrl) return key({10, scan::enter});
    return key(host::key_of_ascii(13));
  }
  // Comes before the Alt and Ctrl branches because a named key takes its modifiers along; those
  // branches know keys by their US character alone.
  if (const auto named = named_of_scancode(scancode, (mod & KMOD_NUM) != 0)) {
    return key(host::key_of_named(*named, modifiers));
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return key(alt ? KeyCode{0, scan::escape} : host::key_of_ascii(27));
    case SDL_SCANCODE_BACKSPACE:
      if (alt) return key(*host::alt_key_of_ascii(8));
      return key(ctrl ? KeyCode{127, scan::backspace} : host::key_of_ascii(8));
    case SDL_SCANCODE_TAB:
      if (alt) return key(*host::alt_key_of_ascii(9));
      if (ctrl) return key({0, 0x94});
      return key(shift ? KeyCode{0, scan::tab} : host::key_of_ascii(9));
    case SDL_SCANCODE_PAUSE:
      // Ctrl+Break; Pause alone holds a real PC and gives no key.
      return ctrl ? key({0, 0}) : PressResult{};
    default:
      break;
  }
  if (alt) {
    if (const auto alt_key = host::alt_key_of_ascii(us_character_of(scancode))) {
      return key(*alt_key);
    }
    // The meaning is none, not text_follows, so WindowPc drops any text SDL still sends for this
    // press.
    return {};
  }
  if (ctrl) {
    if (const auto ctrl_code = ctrl_key(scancode)) return key(*ctrl_code);
    return {};
  }
  // A modifier pressed alone ends here too; no text comes after it, so nothing is queued.
  return {PressMeaning::text_follows, {}};
}

std::optional<KeyCode> key_of_text(char32_t character) {
  return host::key_of_typed_character(character);
}

std::u32string characters_of_utf8(const char* utf8) {
  return host::decode_utf8(utf8);
}

}  // namespace velloran::platform::window
