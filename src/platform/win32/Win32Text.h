#pragma once

#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace welcome::win32 {

// Our text is 8-bit in the process's ANSI code page (UTF-8 where the manifest's request is honoured);
// the browser control speaks UTF-16.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

// Legacy text is read in the ANSI code page of the system's own locale, the one programs got before
// they could ask for UTF-8.
class TWin32CodePages final : public TCodePages {
 public:
  bool ProcessTextIsUtf8() const override;
  std::string LegacyToUtf8(std::string_view text) const override;
};

}  // namespace welcome::win32
