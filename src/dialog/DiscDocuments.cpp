#include "dialog/DiscDocuments.h"

#include <array>

#include "dialog/NavigationSource.h"
#include "util/AsciiText.h"

namespace welcome {
namespace {

constexpr std::array<std::string_view, 6> kWebPageExtensions = {"htm",   "html", "shtm",
                                                                "shtml", "xht",  "xhtml"};

// What the Windows shell starts rather than shows when it opens a file.
constexpr std::array<std::string_view, 22> kProgramExtensions = {
    "application", "bat", "cmd", "com", "cpl", "exe", "hta", "jar", "js",  "jse", "lnk",
    "msc",         "msi", "msp", "pif", "reg", "scf", "scr", "vbe", "vbs", "wsf", "wsh"};

// The text after the last dot of the last segment; empty when there is none.
std::string_view ExtensionOf(std::string_view name) {
  name = name.substr(name.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

template <size_t N>
bool HasExtensionOf(std::string_view name, const std::array<std::string_view, N>& extensions) {
  const std::string_view extension = ExtensionOf(name);
  for (const auto known : extensions)
    if (EqualIgnoringCase(extension, known)) return true;
  return false;
}

}  // namespace

bool IsWebPageName(std::string_view name) { return HasExtensionOf(name, kWebPageExtensions); }

bool IsProgramName(std::string_view name) { return HasExtensionOf(name, kProgramExtensions); }

std::optional<std::string> DiscDocumentToView(std::string_view url, const TNavigationSource& source,
                                              std::string_view programFolder) {
  if (!source.TopFrame || !IsDiscSource(source, programFolder)) return std::nullopt;
  auto relative = DiscRelativePath(url, programFolder);
  if (!relative) return std::nullopt;
  const bool folder = relative->empty() || relative->ends_with('/');
  if (!folder && (IsWebPageName(*relative) || IsProgramName(*relative))) return std::nullopt;
  return relative;
}

}  // namespace welcome
