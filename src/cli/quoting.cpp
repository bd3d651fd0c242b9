/*
 * Turns a user's text into a quoted word for a message in one pass from left to right. Printable
 * ASCII is copied, other ASCII becomes a C escape, and from 0x80 up sequence_length decides
 * between copying a whole character and escaping in hex. Each turn consumes at least one byte, so
 * malformed input also comes to an end.
 */
#include "cli/quoting.h"

#include <cstdio>

namespace velloran::cli {

namespace {

void append_hex(std::string& out, unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  out += escape;
}

// The length of the UTF-8 sequence at the start of `text`, or 0 if none starts there.
std::size_t sequence_length(std::string_view text) {
  // Reads the first byte unchecked, so `text` must not be empty; quoted() calls this only while
  // bytes remain.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned int code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
  // For example, E0 9F BF decodes to 0x7FF, below the 0x800 that three bytes must reach, and is
  // refused.
  if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string out = "'";
  out.reserve(text.size() + 2);
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += text[at++];
      continue;
    }
    if (byte < 0x80) {
      switch (byte) {
        case '\a':
          out += "\\a";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\v':
          out += "\\v";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\r':
          out += "\\r";
          break;
        default: {
          // Three digits every time, so a digit that follows in the text cannot be read as part of
          // the escape.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\%03o", byte);
          out += escape;
        }
      }
      ++at;
      continue;
    }
    const std::size_t length = sequence_length(text.substr(at));
    if (length == 0) {
      // Only the one byte is given up: E2 followed by "A" gives "\xe2A", and the "A" is looked at
      // afresh.
      append_hex(out, byte);
      ++at;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      // A C1 control: shown as the control's own value.
      append_hex(out, static_cast<unsigned char>(text[at + 1]));
      at += 2;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out + "'";
}

}  // namespace velloran::cli
