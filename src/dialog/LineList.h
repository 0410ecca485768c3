#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace welcome {

class TDesktopServices;

// A text file held as a list of lines, with name=value lookups in the way disc settings files have
// always been read: no sections, nothing trimmed, key case ignored, the first matching line wins.
class TLineList {
 public:
  // A text read no further than one byte beyond the bound `most`, which tells a text that ends there
  // from one that goes on: a line that the bound cuts has not ended, so it is left out, as is all that
  // follows.
  void SetTextWithin(std::string text, size_t most);
  void SetText(std::string text);

  const std::vector<std::string_view>& Lines() const { return FLines; }
  // Index of the first line whose key is the name, or -1. A line without '=' has no key.
  int IndexOfName(std::string_view name) const;
  // The value of the first line whose key is the name; empty when there is none.
  std::string Value(std::string_view name) const;

  static std::string_view KeyOf(std::string_view line);
  static std::string_view ValueOf(std::string_view line);
  static bool SameKey(std::string_view a, std::string_view b);

 private:
  std::string FText;
  std::vector<std::string_view> FLines;
};

// Reads a settings file through the desktop as the launcher does: the file's text one byte beyond the
// bound `most`, cut within it. A file that cannot be read leaves the list empty and answers false.
bool ReadSettingsLines(TDesktopServices& desktop, const std::string& path, size_t most, TLineList& list);

}  // namespace welcome
