#include "platform/gtk/GtkText.h"

#include "util/Windows1252.h"

namespace welcome {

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
