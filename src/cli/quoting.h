#pragma once
// Words of the user (arguments, file names) inside messages: quoted, with every byte that could
// steer a terminal shown as an escape, so that a message prints what was given and nothing else.

#include <string>
#include <string_view>

namespace velloran::cli {

// 'text' in single quotes. Control bytes (C0 and DEL) become C escapes ("\n", "\033"), the C1
// controls of UTF-8 (U+0080 to U+009F) and bytes that are not UTF-8 become "\x9b" escapes;
// the rest of UTF-8 stays as it is.
std::string quoted(std::string_view text);

}  // namespace velloran::cli
