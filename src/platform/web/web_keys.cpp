#include "platform/web/web_keys.h"

#include <array>
#include <optional>
#include <string>

#include "platform/host/bios_keys.h"
#include "platform/host/cp437.h"

namespace velloran::platform::web {

namespace {

using host::NamedKey;

struct NamedEntry {
  std::string_view key;
  NamedKey named;
};

// By the key's name, so that the keypad's keys without Num Lock name themselves as well.
constexpr std::array<NamedEntry, 22> named_keys = {{
    {"ArrowUp", NamedKey::up},     {"ArrowDown", NamedKey::down},
    {"ArrowLeft", NamedKey::left}, {"ArrowRight", NamedKey::right},
    {"Home", NamedKey::home},      {"End", NamedKey::end},
    {"PageUp", NamedKey::page_up}, {"PageDown", NamedKey::page_down},
    {"Insert", NamedKey::insert},  {"Delete", NamedKey::del},
    {"F1", NamedKey::f1},          {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},          {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},          {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},          {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},          {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},        {"F12", NamedKey::f12},
}};

std::optional<NamedKey> named_of(std::string_view key) {
  for (const NamedEntry& entry : named_keys) {
    if (entry.key == key) return entry.named;
  }
  return std::nullopt;
}

struct CodeEntry {
  std::string_view code;
  char character;
};

constexpr std::array<CodeEntry, 12> punctuation_codes = {{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"Space", ' '},
}};

// The unshifted ASCII character of the US key at this place, for Ctrl and Alt combinations; 0
// for none.
std::uint8_t us_character_of(std::string_view code) {
  // The length is tested first, so that code[3] exists. "KeyQ" gives 'Q' - 'A' + 'a' = 'q'; a
  // place such as "Numpad8" matches nothing here and ends as 0.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<std::uint8_t>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<std::uint8_t>(code[5]);
  }
  for (const CodeEntry& entry : punctuation_codes) {
    if (entry.code == code) return static_cast<std::uint8_t>(entry.character);
  }
  return 0;
}

// The one character a key types, if its name is one.
std::optional<char32_t> typed_character(std::string_view key) {
  // Counts code points, not bytes: "é" is two bytes but one character, while "Enter" decodes to
  // five and gives none. The copy supplies the terminating zero that a string_view need not have.
  const std::u32string characters = host::decode_utf8(std::string(key).c_str());
  if (characters.size() != 1) return std::nullopt;
  return characters[0];
}

std::optional<host::ControlKey> control_key_of(std::string_view key) {
  if (key == "Enter") return host::ControlKey::enter;
  if (key == "Escape") return host::ControlKey::escape;
  if (key == "Backspace") return host::ControlKey::backspace;
  if (key == "Tab") return host::ControlKey::tab;
  if (key == "Pause" || key == "Cancel") return host::ControlKey::break_key;
  return std::nullopt;
}

// The press as the page takes it; a typed character by the host's layout, from the key's name.
DomResult result_of(const host::KeyPress& press, std::string_view key) {
  switch (press.kind) {
    case host::PressKind::key:
      return {DomMeaning::key, press.key};
    case host::PressKind::full_screen:
      return {DomMeaning::full_screen, {}};
    case host::PressKind::character:
      if (const auto character = typed_character(key))
        if (const auto typed = host::key_of_typed_character(*character))
          return {DomMeaning::key, *typed};
      break;
    case host::PressKind::nothing:
      break;
  }
  return {};
}

}  // namespace

DomResult key_of_dom(const DomKey& press) {
  // The system's own shortcuts (Command on a Mac), and reload, full screen and the developer
  // tools, stay the browser's.
  if (press.meta) return {};
  if (press.key == "F5" || press.key == "F11" || press.key == "F12") return {};
  // AltGr arrives as Ctrl and Alt together with the character it types.
  const bool alt_graph = press.ctrl && press.alt && typed_character(press.key).has_value() &&
                         us_character_of(press.code) != 0;
  const bool alt = press.alt && !alt_graph;
  const bool ctrl = press.ctrl && !alt_graph;
  const host::KeyModifiers modifiers{press.shift, ctrl, alt};
  if (const auto control = control_key_of(press.key)) {
    return result_of(host::press_of_control_key(*control, modifiers), press.key);
  }
  if (const auto named = named_of(press.key)) {
    return result_of(host::press_of_named_key(*named, modifiers), press.key);
  }
  return result_of(host::press_of_character_key(us_character_of(press.code), modifiers), press.key);
}

}  // namespace velloran::platform::web
