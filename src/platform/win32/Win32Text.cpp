#include "platform/win32/Win32Text.h"

#include "platform/win32/Win32.h"

namespace welcome::win32 {
namespace {

// Western European, for a system whose locale names no ANSI code page of its own.
constexpr UINT kWesternCodePage = 1252;

std::wstring ToWide(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> ToUtf8(std::wstring_view text, DWORD flags) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// The ANSI code page of the system's own locale.
UINT SystemLegacyCodePage() {
  // Asked of the locale rather than GetACP, which answers UTF-8 in a process whose manifest asks for it.
  // By LCID because Wine refuses the name LOCALE_NAME_SYSTEM_DEFAULT.
  DWORD codePage = 0;
  const int read = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                  reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(WCHAR));
  if (read == 0 || codePage == CP_ACP || codePage == CP_UTF8) return kWesternCodePage;
  return codePage;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) { return ToWide(text, CP_UTF8); }

std::string WideToUtf8(std::wstring_view text) { return ToUtf8(text, 0).value_or(std::string()); }

std::optional<std::string> ExactUtf8(std::wstring_view text) { return ToUtf8(text, WC_ERR_INVALID_CHARS); }

std::string SystemMessage(unsigned long code) {
  wchar_t text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      code, 0, text, ARRAYSIZE(text), nullptr);
  std::string words = WideToUtf8({text, length});
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
    words.pop_back();
  return words;
}

std::string TWin32CodePages::LegacyToUtf8(std::string_view text) const {
  return WideToUtf8(ToWide(text, SystemLegacyCodePage()));
}

}  // namespace welcome::win32
