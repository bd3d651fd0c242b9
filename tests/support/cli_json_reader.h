/*
 * Turns a JSON text into a tree of values by recursive descent, with one position moving forward
 * through the text. The first character of a value picks the method that reads it, and arrays and
 * objects call back into the same choice for their members. Failure travels upward as an empty
 * optional: each caller gives up at once, so no partial tree comes out. Strings are copied into
 * the tree, which therefore does not depend on the text after reading.
 */
#pragma once
// A small JSON reader for the tests: enough of the grammar to read back what the program writes
// (objects, arrays, strings with every escape, numbers, true, false, null), strictly.

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velloran::testing {

struct JsonValue {
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;
  // Numbers are held as double, so integers beyond 2^53 may lose their last digits.
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  // The accessors below do not convert: std::get throws std::bad_variant_access when the value is
  // of another kind.
  bool is_string() const { return std::holds_alternative<std::string>(value); }
  const std::string& string() const { return std::get<std::string>(value); }
  double number() const { return std::get<double>(value); }
  const Array& array() const { return std::get<Array>(value); }
  const Object& object() const { return std::get<Object>(value); }
};

class JsonReader {
 public:
  // The value, if `text` is exactly one JSON value (white space around it allowed).
  static std::optional<JsonValue> read(std::string_view text) {
    JsonReader reader(text);
    std::optional<JsonValue> value = reader.value();
    reader.blanks();
    // Anything left over refuses the whole text: "1 2" stops with at_ at 2 of 3 characters.
    if (!value || reader.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // Skips white space even when the character then fails to match; only the match itself is
  // consumed.
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Unlike take, skips no white space, so the second half of a surrogate pair must follow
  // directly. It matches a prefix only: in "truex" the x is left for the caller to refuse.
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  std::optional<JsonValue> value() {
    blanks();
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      return JsonValue{*s};
    }
    if (word("true")) return JsonValue{true};
    if (word("false")) return JsonValue{false};
    if (word("null")) return JsonValue{nullptr};
    return number();
  }

  std::optional<JsonValue> number() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
            text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
      ++at_;
    // A character that no number contains, such as the ] after a trailing comma, leaves at_
    // unmoved and is refused here.
    if (at_ == start) return std::nullopt;
    return JsonValue{std::stod(std::string(text_.substr(start, at_ - start)))};
  }

  // The lead byte carries the top bits and each later byte six more: 0xE9 becomes 0xC3 0xA9.
  static void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Reads exactly four digits, the first being the most significant. On a bad digit at_ has
  // already moved, which does no harm because the caller abandons the read.
  std::optional<std::uint32_t> hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      // Without the cast, bytes of UTF-8 text would be negative where char is signed and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // must be escaped
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          auto high = hex4();
          if (!high) return std::nullopt;
          std::uint32_t code = *high;
          if (code >= 0xD800 && code < 0xDC00) {
            if (!word("\\u")) return std::nullopt;
            auto low = hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
            // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          }
          append_utf8(out, code);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::optional<JsonValue> array() {
    take('[');
    JsonValue::Array items;
    // The empty array is settled here, because the loop below demands a value after the bracket
    // and after every comma.
    if (take(']')) return JsonValue{items};
    do {
      auto item = value();
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    } while (take(','));
    if (!take(']')) return std::nullopt;
    return JsonValue{items};
  }

  std::optional<JsonValue> object() {
    take('{');
    JsonValue::Object members;
    if (take('}')) return JsonValue{members};
    do {
      blanks();
      auto key = string();
      if (!key || !take(':')) return std::nullopt;
      auto item = value();
      // A repeated key refuses the object, rather than letting one value silently win.
      if (!item || members.count(*key) != 0) return std::nullopt;
      members.emplace(*key, std::move(*item));
    } while (take(','));
    if (!take('}')) return std::nullopt;
    return JsonValue{members};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace velloran::testing
