#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace welcome::win32 {

// Our text is UTF-8 whatever the system's code page; Windows and the browser control take and give
// UTF-16. Bytes that are no UTF-8, and UTF-16 halves without their partner, become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// UTF-16 as UTF-8, or nothing when it is not well-formed: text that a trust decision reads must mean
// exactly what the control meant.
std::optional<std::string> ExactUtf8(std::wstring_view text);
// What the system says of an error code (GetLastError()'s or an HRESULT), without the line end it
// writes; empty when it has no words for it.
std::string SystemMessage(unsigned long code);

// Legacy text is read in the ANSI code page of the system's own locale, the one programs got before
// they could ask for UTF-8; a byte that code page has no letter for becomes what MultiByteToWideChar
// makes of it.
class TWin32CodePages final : public TCodePages {
 public:
  bool ProcessTextIsUtf8() const override { return true; }
  std::string LegacyToUtf8(std::string_view text) const override;
};

}  // namespace welcome::win32
