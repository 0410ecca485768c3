#pragma once

#include <string>
#include <string_view>

namespace welcome::win32 {

// Our text is 8-bit in the system's ANSI code page; the browser control speaks UTF-16.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

}  // namespace welcome::win32
