#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace welcome::fuzz {

// Whether the C library's own UTF-8 decoder takes the bytes whole.
bool DecodesAsUtf8(std::string_view text);

// Disc text as the headless toolkit's UTF-8 process takes it: UTF-8 as it is, anything else read as
// ISO 8859-1.
std::string AsProcessText(std::string_view text);

// The ISO 8859-1 bytes that UTF-8 text was made from, or nothing when it holds a letter past U+00FF.
std::optional<std::string> Latin1Of(std::string_view utf8);

}  // namespace welcome::fuzz
