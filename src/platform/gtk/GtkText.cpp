#include "platform/gtk/GtkText.h"

#include <glib.h>

#include "platform/gtk/GObjectPtr.h"

namespace welcome {

namespace {

std::string Windows1252ToUtf8(std::string_view text) {
  const TGCharPtr converted(g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", "WINDOWS-1252",
                                      nullptr, nullptr, nullptr));
  if (converted) return converted.Get();
  const TGCharPtr repaired(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return repaired.Get();
}

}  // namespace

std::string ToUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  return Windows1252ToUtf8(text);
}

std::string TGtkCodePages::LegacyToUtf8(std::string_view text) const { return Windows1252ToUtf8(text); }

std::string CrToLineFeed(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      lines += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      lines += '\n';
    }
  }
  return lines;
}

}  // namespace welcome
