#include "platform/terminal/key_decoder.h"

#include "platform/host/bios_keys.h"
#include "platform/host/cp437.h"

namespace velloran::platform::terminal {

namespace {

constexpr std::uint8_t esc = 0x1B;

// The keys one input byte completes: at most two (an Esc that turned out to be a key of its own,
// and the key the byte starts).
struct ByteKeys {
  std::array<KeyCode, 2> keys{};
  std::size_t count = 0;
  void push(KeyCode key) { keys[count++] = key; }
};

using Named = host::NamedKey;

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken as Alt).
KeyCode named_key(Named key, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return host::key_of_named(key, {(bits & 1) != 0, (bits & 4) != 0, (bits & (2 | 8)) != 0});
}

constexpr int shift_modifier = 2;
constexpr int ctrl_modifier = 5;

// The keys of "ESC [ n ~" (and of the rxvt forms ending in $, ^ or @).
std::optional<Named> tilde_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return Named::home;
    case 2:
      return Named::insert;
    case 3:
      return Named::del;
    case 4:
    case 8:
      return Named::end;
    case 5:
      return Named::page_up;
    case 6:
      return Named::page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Named>(static_cast<int>(Named::f1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Named>(static_cast<int>(Named::f6) + number - 17);
    case 23:
      return Named::f11;
    case 24:
      return Named::f12;
    default:
      return std::nullopt;
  }
}

// The keys of a final letter: "ESC [ A", "ESC O A", "ESC [ 1 ; 5 A" and the like.
std::optional<Named> letter_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return Named::up;
    case 'B':
      return Named::down;
    case 'C':
      return Named::right;
    case 'D':
      return Named::left;
    case 'H':
      return Named::home;
    case 'F':
      return Named::end;
    case 'P':
      return Named::f1;
    case 'Q':
      return Named::f2;
    case 'R':
      return Named::f3;
    case 'S':
      return Named::f4;
    default:
      return std::nullopt;
  }
}

// rxvt: "ESC [ a" is Shift+Up, "ESC O a" Ctrl+Up, and so on for b, c, d.
std::optional<Named> rxvt_arrow(std::uint8_t final_byte) {
  if (final_byte < 'a' || final_byte > 'd') return std::nullopt;
  return letter_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A'));
}

struct Parameters {
  int values[4] = {0, 0, 0, 0};
  int count = 0;
  bool valid = true;
};

// Decimal numbers separated by ';'. Private forms ('<', '=', '>', '?' first; ':' sub-parameters)
// are no keys.
Parameters parse_parameters(const std::uint8_t* bytes, std::size_t length) {
  Parameters p;
  if (length == 0) return p;
  p.count = 1;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = bytes[i];
    if (b >= '0' && b <= '9') {
      int& value = p.values[p.count - 1];
      if (value < 10000) value = value * 10 + (b - '0');
    } else if (b == ';' && p.count < 4) {
      ++p.count;
    } else {
      p.valid = false;
    }
  }
  return p;
}

std::optional<KeyCode> csi_key(const Parameters& p, std::uint8_t final_byte) {
  const int first = p.count >= 1 ? p.values[0] : 0;
  const int modifier = p.count >= 2 ? p.values[1] : 1;
  if (const auto named = letter_key(final_byte)) return named_key(*named, modifier);
  if (const auto arrow = rxvt_arrow(final_byte); arrow && p.count == 0) {
    return named_key(*arrow, shift_modifier);
  }
  switch (final_byte) {
    case 'Z':
      return KeyCode{0, scan::tab};  // Shift+Tab
    case '~':
    case '$':
    case '^':
    case '@': {
      const auto named = tilde_key(first);
      if (!named) return std::nullopt;
      if (final_byte == '$') return named_key(*named, shift_modifier);
      if (final_byte == '^') return named_key(*named, ctrl_modifier);
      if (final_byte == '@') return named_key(*named, ctrl_modifier + 1);
      return named_key(*named, modifier);
    }
    default:
      return std::nullopt;
  }
}

// SS3: cursor and F1 to F4 keys in application mode, and the keypad.
std::optional<KeyCode> ss3_key(const Parameters& p, std::uint8_t final_byte) {
  const int modifier = p.count >= 1 ? p.values[p.count - 1] : 1;
  if (const auto named = letter_key(final_byte)) return named_key(*named, modifier);
  if (const auto arrow = rxvt_arrow(final_byte)) return named_key(*arrow, ctrl_modifier);
  constexpr std::string_view keypad_finals = "jklmnopqrstuvwxyX";
  constexpr std::string_view keypad_characters = "*+,-./0123456789=";
  if (final_byte == 'M') return host::key_of_ascii(13);
  const std::size_t at = keypad_finals.find(static_cast<char>(final_byte));
  if (at != std::string_view::npos) {
    return host::key_of_ascii(static_cast<std::uint8_t>(keypad_characters[at]));
  }
  return std::nullopt;
}

// The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
std::optional<KeyCode> linux_function_key(std::uint8_t final_byte) {
  if (final_byte < 'A' || final_byte > 'E') return std::nullopt;
  return named_key(static_cast<Named>(static_cast<int>(Named::f1) + final_byte - 'A'), 1);
}

std::size_t utf8_length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void emit(ByteKeys& keys, std::optional<KeyCode> key) {
  if (key) keys.push(*key);
}

void clear(KeyDecoder& d) {
  d.length = 0;
  d.overlong = false;
}

void append(KeyDecoder& d, std::uint8_t byte) {
  if (d.length < d.pending.size()) {
    d.pending[d.length++] = byte;
  } else {
    d.overlong = true;
  }
}

void start(KeyDecoder& d, std::uint8_t byte, ByteKeys& keys) {
  if (byte == esc || utf8_length(byte) != 0) {
    append(d, byte);
  } else if (byte < 0x80) {
    keys.push(host::key_of_ascii(byte));
  }
  // Any other byte cannot start a character: dropped.
}

void finish_utf8(KeyDecoder& d, ByteKeys& keys) {
  const std::size_t n = d.length;
  char32_t c = d.pending[0] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (d.pending[i] & 0x3F);
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  clear(d);
  if (c < smallest[n] || (c >= 0xD800 && c <= 0xDFFF)) return;  // not a character
  if (const auto code = host::cp437_of_unicode(c)) keys.push(KeyCode{*code, 0});
}

void finish_sequence(KeyDecoder& d, ByteKeys& keys) {
  if (!d.overlong) {
    const std::uint8_t introducer = d.pending[1];
    const std::uint8_t final_byte = d.pending[d.length - 1];
    if (introducer == '[' && d.length == 4 && d.pending[2] == '[') {
      emit(keys, linux_function_key(final_byte));
    } else {
      const Parameters p = parse_parameters(d.pending.data() + 2, d.length - 3);
      if (p.valid) emit(keys, introducer == '[' ? csi_key(p, final_byte) : ss3_key(p, final_byte));
    }
  }
  clear(d);
}

void continue_escape(KeyDecoder& d, std::uint8_t byte, ByteKeys& keys) {
  if (d.length == 1) {
    if (byte == '[' || byte == 'O') {
      append(d, byte);
    } else if (byte == esc) {
      keys.push(host::key_of_ascii(esc));  // the first Esc was a key of its own; the second pends
    } else if (const auto alt = byte < 0x80 ? host::alt_key_of_ascii(byte) : std::nullopt) {
      keys.push(*alt);
      clear(d);
    } else {
      // No Alt form (a control character, a UTF-8 lead): the Esc was a key, the byte is next.
      keys.push(host::key_of_ascii(esc));
      clear(d);
      start(d, byte, keys);
    }
    return;
  }
  const bool csi = d.pending[1] == '[';
  if (csi && d.length == 2 && byte == '[') {
    append(d, byte);  // the Linux console's function keys
  } else if (csi && d.length == 3 && d.pending[2] == '[') {
    append(d, byte);
    finish_sequence(d, keys);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    append(d, byte);
    finish_sequence(d, keys);
  } else if (csi && byte == '$' && d.length > 2) {
    append(d, byte);  // rxvt's Shift form ends in '$'
    finish_sequence(d, keys);
  } else if (byte >= 0x20 && byte <= 0x3F) {
    append(d, byte);
  } else {
    // Not part of a sequence: what came so far is dropped, the byte starts afresh.
    clear(d);
    start(d, byte, keys);
  }
}

void decode_byte(KeyDecoder& decoder, std::uint8_t byte, ByteKeys& keys) {
  if (decoder.length == 0) {
    start(decoder, byte, keys);
  } else if (decoder.pending[0] == esc) {
    continue_escape(decoder, byte, keys);
  } else if ((byte & 0xC0) == 0x80) {
    append(decoder, byte);
    if (decoder.length == utf8_length(decoder.pending[0])) finish_utf8(decoder, keys);
  } else {
    clear(decoder);  // a character cut short
    start(decoder, byte, keys);
  }
}

}  // namespace

std::size_t decode_bytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_ns,
                         KeyQueue& keys) {
  std::size_t taken = 0;
  for (; taken < bytes.size(); ++taken) {
    const auto byte = static_cast<std::uint8_t>(bytes[taken]);
    ByteKeys made;
    if (keys.room() >= made.keys.size()) {
      decode_byte(decoder, byte, made);
    } else {
      // Near the end of the room: the byte is taken only if all its keys fit.
      KeyDecoder after = decoder;
      decode_byte(after, byte, made);
      if (made.count > keys.room()) break;
      decoder = after;
    }
    for (std::size_t k = 0; k < made.count; ++k) keys.push(made.keys[k]);
  }
  if (taken > 0) decoder.last_byte_ns = now_ns;
  return taken;
}

void decode_pause(KeyDecoder& decoder, std::int64_t now_ns, KeyQueue& keys) {
  if (decoder.length == 0 || now_ns - decoder.last_byte_ns < lone_escape_ns) return;
  if (keys.room() == 0) return;  // decided once there is room for the key it may make
  ByteKeys made;
  if (decoder.pending[0] == esc && decoder.length == 1) {
    made.push(host::key_of_ascii(esc));
  } else if (decoder.pending[0] == esc && decoder.length == 2) {
    emit(made, host::alt_key_of_ascii(decoder.pending[1]));  // Alt+[ or Alt+O
  }
  clear(decoder);
  for (std::size_t k = 0; k < made.count; ++k) keys.push(made.keys[k]);
}

std::optional<std::int64_t> decoder_deadline(const KeyDecoder& decoder) {
  if (decoder.length == 0) return std::nullopt;
  return decoder.last_byte_ns + lone_escape_ns;
}

}  // namespace velloran::platform::terminal
