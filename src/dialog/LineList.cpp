#include "dialog/LineList.h"

#include <algorithm>
#include <utility>

#include "platform/DesktopServices.h"
#include "util/AsciiText.h"

namespace welcome {

bool ReadSettingsLines(TDesktopServices& desktop, const std::string& path, size_t most, TLineList& list) {
  std::string text;
  const bool read = desktop.ReadDiscText(path, most + 1, text);
  list.SetTextWithin(read ? std::move(text) : std::string(), most);
  return read;
}

void TLineList::SetTextWithin(std::string text, size_t most) {
  if (text.size() > most) {
    const size_t lineEnd = most == 0 ? std::string::npos : text.find_last_of("\r\n", most - 1);
    text.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
  }
  SetText(std::move(text));
}

void TLineList::SetText(std::string text) {
  // The text ends at its first NUL: a file saved as 16-bit text therefore yields no keys.
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  FText = std::move(text);
  FLines.clear();

  const std::string_view all(FText);
  size_t start = 0;
  size_t i = 0;
  while (i < all.size()) {
    const char c = all[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    FLines.push_back(all.substr(start, i - start));
    // CR LF is one line end; LF CR is two, the second ending an empty line.
    i += (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < all.size()) FLines.push_back(all.substr(start));
}

std::string_view TLineList::KeyOf(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

std::string_view TLineList::ValueOf(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

bool TLineList::SameKey(std::string_view a, std::string_view b) { return EqualIgnoringCase(a, b); }

int TLineList::IndexOfName(std::string_view name) const {
  for (size_t i = 0; i < FLines.size(); ++i) {
    const auto line = FLines[i];
    if (line.find('=') != std::string_view::npos && SameKey(KeyOf(line), name)) return static_cast<int>(i);
  }
  return -1;
}

std::string TLineList::Value(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : std::string(ValueOf(FLines[static_cast<size_t>(index)]));
}

}  // namespace welcome
