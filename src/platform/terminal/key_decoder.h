#pragma once
// Terminal input bytes to keystrokes as the PC BIOS gives them: UTF-8 text as code page 437
// characters, control characters as Ctrl keys, and the escape sequences of cursor, editing and
// function keys (xterm, VT and Linux console forms, CSI and SS3, with modifiers) as character 0
// and the BIOS scan code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace velloran::platform::terminal {

// Keys struck and not yet taken, in order.
struct KeyQueue {
  static constexpr std::size_t capacity = 1024;
  std::array<KeyCode, capacity> keys{};
  std::size_t first = 0;
  std::size_t count = 0;

  bool empty() const { return count == 0; }
  std::size_t room() const { return capacity - count; }
  // Only with room: the decoder takes no byte whose keys would not all fit.
  void push(KeyCode key) { keys[(first + count++) % capacity] = key; }
  KeyCode pop() {
    const KeyCode key = keys[first];
    first = (first + 1) % capacity;
    --count;
    return key;
  }
};

// An Esc with nothing after it for this long is the Esc key, not the start of a sequence.
inline constexpr std::int64_t lone_escape_ns = 25'000'000;

// The bytes of a key that has not fully arrived yet.
struct KeyDecoder {
  std::array<std::uint8_t, 32> pending{};
  std::size_t length = 0;
  bool overlong = false;  // more parameter bytes came than are kept: the sequence is dropped
  std::int64_t last_byte_ns = 0;
};

// Decodes `bytes` that arrived at `now_ns` (steady clock) and queues the keys they complete. A
// sequence may be split anywhere across calls; a sequence that is not a known key is dropped
// whole, as is a character that code page 437 does not have. Bytes are taken in order while the
// queue has room for every key the next one completes (one byte may complete two: an Esc and the
// key after it); returns how many were taken, the rest waiting for room.
std::size_t decode_bytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_ns,
                         KeyQueue& keys);

// With no more bytes by `now_ns`: a lone Esc (or Esc and one byte) that has waited long enough is
// a key; any other unfinished sequence is dropped. With the queue full it waits for room.
void decode_pause(KeyDecoder& decoder, std::int64_t now_ns, KeyQueue& keys);

// When decode_pause has something to decide; nullopt while nothing is pending.
std::optional<std::int64_t> decoder_deadline(const KeyDecoder& decoder);

}  // namespace velloran::platform::terminal
