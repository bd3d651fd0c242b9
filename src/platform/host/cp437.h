#pragma once
// Code page 437 and Unicode: what each of the 256 codes looks like, and which code a typed
// character is. Shared by every host display that draws the grid with a Unicode font.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran::platform::host {

// The Unicode character of a code: codes 1 to 31 and 127 are the IBM graphics (smileys, card
// suits, arrows, the house), 0 is U+0000 and 255 the no-break space.
char32_t unicode_of_cp437(std::uint8_t code);

// What a display draws for a code: as unicode_of_cp437, but 0 and 255 are a plain blank.
char32_t glyph_of_cp437(std::uint8_t code);

// The code of a typed character, if code page 437 has it (never 0).
std::optional<std::uint8_t> cp437_of_unicode(char32_t character);

// Writes `character` as UTF-8 into `out` (room for 4 bytes) and returns how many bytes it took.
std::size_t encode_utf8(char32_t character, char* out);

// The characters of NUL-terminated UTF-8 text; malformed bytes are skipped.
std::u32string decode_utf8(const char* utf8);

// How many characters UTF-8 text holds (the bytes that do not continue one): the columns it
// takes on a terminal, where every character the program writes is one column wide.
std::size_t utf8_length(std::string_view utf8);

}  // namespace velloran::platform::host
