#include "platform/gtk/LegacyText.h"

#include <glib.h>

#include "platform/glib/GObjectPtr.h"

namespace welcome {

std::string LegacyTextToUtf8(std::string_view text) {
  const TGCharPtr converted(g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", "WINDOWS-1252",
                                      nullptr, nullptr, nullptr));
  if (converted) return converted.Get();
  const TGCharPtr repaired(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return repaired.Get();
}

std::string DiscTextToUtf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  return LegacyTextToUtf8(text);
}

}  // namespace welcome
