#pragma once
// What a correct terminal picture of the PC text screen holds, written out independently of the
// tables the program draws with: code page 437 as the characters themselves, the VGA colours
// from the bits of the colour number.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/display.h"

namespace velloran::testing {

// The 256 codes as they look, 32 to a row; code 0 and code 255 look blank.
inline constexpr std::string_view cp437_rows[8] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ",
};

inline std::array<char32_t, 256> make_reference_glyphs() {
  std::array<char32_t, 256> glyphs{};
  int code = 0;
  for (std::string_view row : cp437_rows) {
    for (std::size_t i = 0; i < row.size();) {
      const auto lead = static_cast<unsigned char>(row[i]);
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
      glyphs[code++] = c;
      i += length;
    }
  }
  return glyphs;
}

inline char32_t reference_glyph(std::uint8_t code) {
  static const std::array<char32_t, 256> glyphs = make_reference_glyphs();
  return glyphs[code];
}

struct ReferenceRgb {
  int red, green, blue;
  friend bool operator==(const ReferenceRgb&, const ReferenceRgb&) = default;
};

// VGA text colours: bit 2 red, bit 1 green, bit 0 blue at two thirds, bit 3 adds one third to
// each; colour 6 is brown, its green at one third.
inline ReferenceRgb reference_rgb(int colour) {
  const int bright = (colour & 8) ? 0x55 : 0;
  const auto level = [&](int bit) { return ((colour & bit) ? 0xAA : 0) + bright; };
  ReferenceRgb rgb{level(4), level(2), level(1)};
  if (colour == 6) rgb.green = 0x55;
  return rgb;
}

// The ANSI number a PC colour must become: ANSI has red in bit 0 and blue in bit 2.
inline int reference_ansi(int colour) {
  return (colour & 8) | ((colour & 4) >> 2) | (colour & 2) | ((colour & 1) << 2);
}

}  // namespace velloran::testing
