#pragma once

// Letter case in the ASCII range only: settings keys, URL schemes, file names and command words are
// compared this way everywhere, whatever the system's locale, and bytes of other letters never match.

#include <string>
#include <string_view>

namespace welcome {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text);

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualIgnoringCase(text.substr(0, start.size()), start);
}

constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

// A message on one line, for standard error and for a box's single line: each run of line breaks
// becomes one blank, and blanks left at the end go.
std::string OneLine(std::string_view text);

}  // namespace welcome
