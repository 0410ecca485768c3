#pragma once

#include <string>
#include <string_view>

namespace welcome::fuzz {

// Whether the C library's own UTF-8 decoder takes the bytes whole.
bool DecodesAsUtf8(std::string_view text);

// Each byte read by the C library's own Windows-1252 table, a byte it has no letter for as U+FFFD.
std::string Windows1252AsUtf8(std::string_view text);

// Disc text as the headless toolkit's UTF-8 process takes it: UTF-8 as it is, anything else read as
// Windows-1252.
std::string AsProcessText(std::string_view text);

}  // namespace welcome::fuzz
