/*
 * Turns key presses and typed characters into pairs of a character and a scan code. Two constant
 * tables feed it: one built at compile time for ASCII characters, one written out for the named
 * keys with their modifiers. The press_of functions take a key press and get its code from the
 * key_of, alt_key_of and ctrl_key_of functions. A plain character key gets no code there, only
 * PressKind::character; key_of_typed_character supplies the code once the typed character is
 * known. No state changes between calls, so they may come in any order.
 */
#include "platform/host/bios_keys.h"

#include <array>

#include "platform/host/cp437.h"

namespace velloran::platform::host {

namespace {

// Scan codes of the US keyboard for the printable ASCII characters, shifted or not.
constexpr std::array<std::uint8_t, 128> make_ascii_scans() {
  // Entries that no row sets stay 0: the control characters and 127.
  std::array<std::uint8_t, 128> scans{};
  struct KeyRow {
    const char* plain;
    const char* shifted;
    std::uint8_t first_scan;
  };
  constexpr KeyRow rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
  };
  for (const KeyRow& row : rows) {
    // Only the end of `plain` is tested, so both strings of a row must be equally long. Position
    // gives the scan code: 'e' and 'E' stand at index 2 of the second row, so both get 0x10 + 2 =
    // 0x12.
    for (int i = 0; row.plain[i] != 0; ++i) {
      scans[static_cast<std::uint8_t>(row.plain[i])] =
          static_cast<std::uint8_t>(row.first_scan + i);
      scans[static_cast<std::uint8_t>(row.shifted[i])] =
          static_cast<std::uint8_t>(row.first_scan + i);
    }
  }
  // Set apart because 0x2B falls between the rows: the third ends at 0x29 and the fourth starts at
  // 0x2C.
  scans['\\'] = 0x2B;
  scans['|'] = 0x2B;
  scans[' '] = scan::space;
  return scans;
}
constexpr std::array<std::uint8_t, 128> ascii_scans = make_ascii_scans();

// Setting bit 0x20 folds upper case to lower: 'Q' (0x51) becomes 'q' (0x71), scan code 0x10. The
// argument must be an ASCII letter; a byte from 128 up would index past the table.
std::uint8_t letter_scan(std::uint8_t letter) {
  return ascii_scans[letter | 0x20];
}

// One row per NamedKey, in the order of the enumerators, because key_of_named uses the
// enumerator's value as the index. A key added to or moved in the enum needs the same change here.
struct ModifiedScans {
  std::uint8_t plain, shift, ctrl, alt;
};

// clang-format off
constexpr ModifiedScans named_scans[] = {
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x52, 0x52, 0x92, 0xA2},  // insert
    {0x53, 0x53, 0x93, 0xA3},  // delete
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1 to F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4 to F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7 to F9
    {0x44, 0x5D, 0x67, 0x71},                                                      // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
};
// clang-format on

}  // namespace

KeyCode key_of_named(NamedKey key, KeyModifiers modifiers) {
  const ModifiedScans& scans = named_scans[static_cast<int>(key)];
  if (modifiers.alt) return {0, scans.alt};
  if (modifiers.ctrl) return {0, scans.ctrl};
  if (modifiers.shift) return {0, scans.shift};
  return {0, scans.plain};
}

KeyCode key_of_ascii(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return {0, 0x03};  // Ctrl+2 (Ctrl+@, Ctrl+Space)
    // Both bytes count as Backspace and come out as character 8; character 127 is made only by
    // Ctrl+Backspace in press_of_control_key.
    case 8:
    case 127:
      return {8, scan::backspace};
    case 9:
      return {9, scan::tab};
    case 10:
      return {10, 0x24};  // Ctrl+J
    case 13:
      return {13, scan::enter};
    case 27:
      return {27, scan::escape};
    case 28:
      return {28, 0x2B};
    case 29:
      return {29, 0x1B};
    case 30:
      return {30, 0x07};
    case 31:
      return {31, 0x0C};
    default:
      break;
  }
  // The control characters that are left belong to Ctrl with a letter: byte 3 gives 'a' + 2 = 'c',
  // so the result is {3, 0x2E}. Bytes 27 to 31 have returned above, so the next line sees
  // printable characters alone.
  if (byte < 27) return {byte, letter_scan(static_cast<std::uint8_t>('a' + byte - 1))};
  if (byte < 0x80) return {byte, ascii_scans[byte]};
  return {0, 0};
}

KeyCode key_of_character(std::uint8_t code) {
  if (code < 0x80) return key_of_ascii(code);
  return {code, 0};
}

std::optional<KeyCode> alt_key_of_ascii(std::uint8_t byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
    return KeyCode{0, letter_scan(byte)};
  }
  // The codes run on in keyboard order: '1' gives 0x78, '9' gives 0x80, and '0', to the right of
  // 9, follows with 0x81.
  if (byte >= '1' && byte <= '9') return KeyCode{0, static_cast<std::uint8_t>(0x78 + byte - '1')};
  switch (byte) {
    case '0':
      return KeyCode{0, 0x81};
    case '-':
      return KeyCode{0, 0x82};
    case '=':
      return KeyCode{0, 0x83};
    case '[':
    case ']':
    case ';':
    case '\'':
    case '`':
    case '\\':
    case ',':
    case '.':
    case '/':
      // These keys keep their ordinary scan code under Alt; character 0 alone tells them from the
      // plain key.
      return KeyCode{0, ascii_scans[byte]};
    case 8:
    case 127:
      return KeyCode{0, scan::backspace};
    case 9:
      return KeyCode{0, 0xA5};
    case 13:
      return KeyCode{0, scan::enter};
    default:
      return std::nullopt;
  }
}

std::optional<KeyCode> ctrl_key_of_ascii(std::uint8_t c) {
  // Lower case only: an upper-case letter falls through to nullopt. 'c' becomes 3, the number of
  // the letter in the alphabet.
  if (c >= 'a' && c <= 'z') return key_of_ascii(static_cast<std::uint8_t>(c - 'a' + 1));
  switch (c) {
    case '2':
    case ' ':
      return key_of_ascii(0);
    case '6':
      return key_of_ascii(30);
    case '-':
      return key_of_ascii(31);
    case '[':
      // Built here because key_of_ascii(27) would answer with the scan code of Escape; 0x1A is the
      // bracket key's own, 0x10 + 10.
      return KeyCode{27, 0x1A};
    case ']':
      return key_of_ascii(29);
    case '\\':
      return key_of_ascii(28);
    default:
      return std::nullopt;
  }
}

KeyPress press_of_control_key(ControlKey key, KeyModifiers modifiers) {
  const auto pressed = [](KeyCode code) { return KeyPress{PressKind::key, code}; };
  switch (key) {
    case ControlKey::enter:
      if (modifiers.alt) return {PressKind::full_screen, {}};
      if (modifiers.ctrl) return pressed({10, scan::enter});
      return pressed(key_of_ascii(13));
    case ControlKey::escape:
      return pressed(modifiers.alt ? KeyCode{0, scan::escape} : key_of_ascii(27));
    case ControlKey::backspace:
      // Dereferenced without a test because alt_key_of_ascii has a case for 8, as it has for 9
      // below. Removing either case there would break this.
      if (modifiers.alt) return pressed(*alt_key_of_ascii(8));
      return pressed(modifiers.ctrl ? KeyCode{127, scan::backspace} : key_of_ascii(8));
    case ControlKey::tab:
      if (modifiers.alt) return pressed(*alt_key_of_ascii(9));
      if (modifiers.ctrl) return pressed({0, 0x94});
      return pressed(modifiers.shift ? KeyCode{0, scan::tab} : key_of_ascii(9));
    case ControlKey::break_key:
      // Ctrl+Break; Break (Pause) alone holds a real PC and gives no key.
      return modifiers.ctrl ? pressed({0, 0}) : KeyPress{};
  }
  return {};
}

KeyPress press_of_named_key(NamedKey key, KeyModifiers modifiers) {
  return {PressKind::key, key_of_named(key, modifiers)};
}

// With Alt held Ctrl is not tried, even when Alt has no code for the key. Character 0 matches no
// case in either lookup and so gives nothing with a modifier, but still PressKind::character
// without one.
KeyPress press_of_character_key(std::uint8_t us_character, KeyModifiers modifiers) {
  if (modifiers.alt) {
    if (const auto code = alt_key_of_ascii(us_character)) return {PressKind::key, *code};
    return {};
  }
  if (modifiers.ctrl) {
    if (const auto code = ctrl_key_of_ascii(us_character)) return {PressKind::key, *code};
    return {};
  }
  return {PressKind::character, {}};
}

// For example, U+00E9 is code 0x82 in the code page and gives {0x82, 0}, while 'a' gives {0x61,
// 0x1E}.
std::optional<KeyCode> key_of_typed_character(char32_t character) {
  if (character < 32 || character == 127) return std::nullopt;
  const std::optional<std::uint8_t> code = cp437_of_unicode(character);
  if (!code) return std::nullopt;
  return key_of_character(*code);
}

}  // namespace velloran::platform::host
