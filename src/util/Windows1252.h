#pragma once

#include <string>
#include <string_view>

namespace welcome {

// Text in Windows-1252, the Western code page that discs made for Windows hold their 8-bit text in, as
// UTF-8. Every byte is one character; each of the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) becomes U+FFFD, and NUL stays NUL.
std::string Windows1252ToUtf8(std::string_view text);

// Disc text as UTF-8 when the system's legacy code page is Windows-1252 (the Linux launcher, the
// headless toolkit, the disc checker): valid UTF-8 as it is, anything else read as Windows-1252 as a
// whole. NUL is a character like any other, so the text is never cut short.
std::string DiscTextToUtf8(std::string_view text);

}  // namespace welcome
