#pragma once

#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace welcome {

// The launcher's text on Linux is UTF-8; discs made for Windows before it may hold Windows-1252, read
// by util/Windows1252.h (a byte it has no letter for becomes U+FFFD). GTK takes UTF-8 only: what it
// shows goes through DiscTextToUtf8.
class TGtkCodePages final : public TCodePages {
 public:
  bool ProcessTextIsUtf8() const override { return true; }
  std::string LegacyToUtf8(std::string_view text) const override;
};

// Message texts break lines with CR (or CR LF), as on Windows; GTK breaks them with LF.
std::string CrToLineFeed(const std::string& text);

}  // namespace welcome
