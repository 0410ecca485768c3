#pragma once

#include <string>
#include <string_view>

namespace welcome {

// The 8-bit text of the process, and the legacy code page that discs written before it may hold text in.
class TCodePages {
 public:
  virtual ~TCodePages() = default;

  // Whether the process's own 8-bit text (paths, URLs, captions, command lines) is UTF-8. When it is
  // not, the process still speaks the system's legacy code page and disc text is already its own.
  virtual bool ProcessTextIsUtf8() const = 0;
  // Text written in the system's legacy 8-bit code page (the one Windows used for programs before they
  // could ask for UTF-8), as UTF-8. Each platform says what becomes of a byte its code page has no
  // letter for.
  virtual std::string LegacyToUtf8(std::string_view text) const = 0;
};

}  // namespace welcome
