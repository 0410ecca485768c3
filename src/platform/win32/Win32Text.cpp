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

std::string FromWide(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// The ANSI code page of the system's own locale.
UINT SystemLegacyCodePage() {
  // Not GetACP: it answers UTF-8 once the manifest's request is honoured. The locale's own answer is
  // asked by LCID because Wine refuses the name LOCALE_NAME_SYSTEM_DEFAULT.
  DWORD codePage = 0;
  const int read = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                  reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(WCHAR));
  if (read == 0 || codePage == CP_ACP || codePage == CP_UTF8) return kWesternCodePage;
  return codePage;
}

}  // namespace

std::wstring AnsiToWide(std::string_view text) { return ToWide(text, CP_ACP); }

std::string WideToAnsi(std::wstring_view text) { return FromWide(text, CP_ACP); }

bool TWin32CodePages::ProcessTextIsUtf8() const { return GetACP() == CP_UTF8; }

std::string TWin32CodePages::LegacyToUtf8(std::string_view text) const {
  return FromWide(ToWide(text, SystemLegacyCodePage()), CP_UTF8);
}

}  // namespace welcome::win32
