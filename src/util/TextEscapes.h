#pragma once

#include <string>
#include <string_view>

namespace welcome {

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char c);

// The text with its %XX escapes decoded. An escape that is not two hex digits stays as written, as
// browsers leave it.
std::string PercentDecoded(std::string_view text);

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, unsigned code);

}  // namespace welcome
