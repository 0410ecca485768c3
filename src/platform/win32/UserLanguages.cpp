#include "platform/win32/UserLanguages.h"

#include <algorithm>
#include <string_view>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Text.h"

namespace welcome::win32 {

std::vector<std::string> UserPreferredUILanguages() {
  ULONG count = 0;
  ULONG length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) return {};
  std::wstring buffer(length, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &length)) return {};
  // One name after another, each ended by a NUL, the list by an empty one.
  std::vector<std::string> names;
  for (std::wstring_view rest(buffer.data(), std::min<size_t>(length, buffer.size()));;) {
    const std::wstring_view name = rest.substr(0, rest.find(L'\0'));
    if (name.empty()) break;
    names.push_back(WideToUtf8(name));
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
  }
  return names;
}

}  // namespace welcome::win32
