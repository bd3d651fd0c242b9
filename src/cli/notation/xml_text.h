#pragma once
// Text inside an XML file (an element's content or an attribute's value in double quotes), with
// the characters XML gives a meaning to there written as entities.

#include <string>
#include <string_view>

namespace velloran::cli::notation {

inline std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace velloran::cli::notation
