#pragma once
// Keystrokes as the PC BIOS delivers them.

#include <cstdint>

namespace velloran::platform {

// Character code (0 for keys without one) and PC scan code.
struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// BIOS scan codes of the keys the program names.
namespace scan {
inline constexpr std::uint8_t escape = 0x01;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;
inline constexpr std::uint8_t enter = 0x1C;
inline constexpr std::uint8_t space = 0x39;
inline constexpr std::uint8_t f1 = 0x3B;  // F1 to F10 are 0x3B to 0x44
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Whether a key waits; the key stays queued.
  virtual bool key_waiting() = 0;
  // Takes the next key; only called once key_waiting() said one waits.
  virtual KeyCode take_key() = 0;
};

}  // namespace velloran::platform
