#pragma once

#include <string>
#include <string_view>

namespace welcome {

// Disc texts are 8-bit: UTF-8 on discs made for Linux, the Windows code page on discs made for
// Windows. Text that is not valid UTF-8 is read as Windows-1252, as the Windows launcher reads it on a
// Western system; in text with a byte that code page leaves undefined, each byte that starts no UTF-8
// sequence becomes U+FFFD. On GLib alone, so that the disc checker reads disc text by the launcher's
// own rule.
std::string LegacyTextToUtf8(std::string_view text);

// UTF-8 as it is, anything else by the rule above.
std::string DiscTextToUtf8(std::string_view text);

}  // namespace welcome
