// The web page's key presses as the PC BIOS gives them: the same keys as in the window, from the
// browser's `key` (what the key types or is called) and `code` (where it sits).

#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

namespace velloran::platform::web {
namespace {

// Each row is independent, since key_of_dom is given nothing but the press.
TEST(WebKeys, KeyPressesGiveThePcKeyboardsCodes) {
  struct Case {
    const char* what;
    // The initialisers run key, code, Shift, Ctrl, Alt, Command; flags left out are false.
    DomKey press;
    DomResult result;
  };
  // The character comes first, then the scan code. Keys that type nothing have character 0 and are
  // told apart by the scan code: F1 is 0 with 3Bh.
  const auto key = [](std::uint8_t character, std::uint8_t scan) {
    return DomResult{DomMeaning::key, {character, scan}};
  };
  // A default result means that the press is left to the browser.
  const DomResult browser{};
  // With Alt alone the code decides, so KeyX gives 2Dh even where the layout types another letter.
  // Ctrl and Alt together with a typed character count as AltGr: @ from KeyQ keeps its character
  // and takes scan code 03h, that of the 2 key, where a US keyboard has it. A character of the
  // upper half, such as C3 A9, becomes its code page 437 code, 130, with scan code 0.
  const Case cases[] = {
      {"a", {"a", "KeyA"}, key('a', 0x1E)},
      {"Shift+A", {"A", "KeyA", true}, key('A', 0x1E)},
      {"5", {"5", "Digit5"}, key('5', 0x06)},
      {"space", {" ", "Space"}, key(' ', 0x39)},
      {"Enter", {"Enter", "Enter"}, key(13, 0x1C)},
      {"keypad Enter", {"Enter", "NumpadEnter"}, key(13, 0x1C)},
      {"Ctrl+Enter", {"Enter", "Enter", false, true}, key(10, 0x1C)},
      {"Alt+Enter, full screen",
       {"Enter", "Enter", false, false, true},
       {DomMeaning::full_screen, {}}},
      {"Backspace", {"Backspace", "Backspace"}, key(8, 0x0E)},
      {"Ctrl+Backspace", {"Backspace", "Backspace", false, true}, key(127, 0x0E)},
      {"Esc", {"Escape", "Escape"}, key(27, 0x01)},
      {"Alt+Esc", {"Escape", "Escape", false, false, true}, key(0, 0x01)},
      {"Tab", {"Tab", "Tab"}, key(9, 0x0F)},
      {"Shift+Tab", {"Tab", "Tab", true}, key(0, 0x0F)},
      {"Ctrl+Tab", {"Tab", "Tab", false, true}, key(0, 0x94)},
      {"Left", {"ArrowLeft", "ArrowLeft"}, key(0, 0x4B)},
      {"Up", {"ArrowUp", "ArrowUp"}, key(0, 0x48)},
      {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", false, true}, key(0, 0x73)},
      {"Alt+Up", {"ArrowUp", "ArrowUp", false, false, true}, key(0, 0x98)},
      {"keypad 4 without Num Lock", {"ArrowLeft", "Numpad4"}, key(0, 0x4B)},
      {"keypad 4 with Num Lock", {"4", "Numpad4"}, key('4', 0x05)},
      {"Delete", {"Delete", "Delete"}, key(0, 0x53)},
      {"F1", {"F1", "F1"}, key(0, 0x3B)},
      {"Shift+F2", {"F2", "F2", true}, key(0, 0x55)},
      {"F10", {"F10", "F10"}, key(0, 0x44)},
      {"Ctrl+C", {"c", "KeyC", false, true}, key(3, 0x2E)},
      {"Ctrl+[", {"[", "BracketLeft", false, true}, key(27, 0x1A)},
      {"Ctrl+Break", {"Cancel", "Pause", false, true}, key(0, 0)},
      {"Alt+X", {"x", "KeyX", false, false, true}, key(0, 0x2D)},
      {"Alt+1", {"1", "Digit1", false, false, true}, key(0, 0x78)},
      {"Alt+X on another layout", {"\xC3\xB8", "KeyX", false, false, true}, key(0, 0x2D)},
      {"AltGr+Q typing @", {"@", "KeyQ", false, true, true}, key('@', 0x03)},
      {"a letter of the upper half", {"\xC3\xA9", "Digit2"}, key(130, 0)},
      {"a character code page 437 lacks", {"\xE2\x82\xAC", "KeyE"}, browser},
      {"Shift alone", {"Shift", "ShiftLeft", true}, browser},
      {"a dead key", {"Dead", "BracketLeft"}, browser},
      {"a touch keyboard's key, its text following", {"Unidentified", ""}, browser},
      {"Command+R stays the browser's", {"r", "KeyR", false, false, false, true}, browser},
      {"F5 stays the browser's", {"F5", "F5"}, browser},
      {"F11 stays the browser's", {"F11", "F11"}, browser},
      {"F12 stays the browser's", {"F12", "F12"}, browser},
  };
  // A failed row is reported by its name and the rows after it still run.
  for (const Case& c : cases) {
    EXPECT_EQ(key_of_dom(c.press), c.result) << c.what;
  }
}

}  // namespace
}  // namespace velloran::platform::web
