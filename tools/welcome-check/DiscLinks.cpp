#include "DiscLinks.h"

#include <system_error>

#include "TextMatch.h"
#include "dialog/PageCommandUrl.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

// The scheme of an absolute address ("http" in "http://..."), or empty for a relative one. A single
// letter is a drive, not a scheme.
std::string SchemeOf(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon < 2) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char c = address[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return {};
  }
  return LowerAscii(address.substr(0, colon));
}

std::string_view TrimSpace(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
}

bool InsideDisc(const fs::path& discRoot, const fs::path& path) {
  const fs::path relative = path.lexically_relative(discRoot);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

TLinkTarget ResolveDiscLink(const fs::path& discRoot, const fs::path& baseFolder, std::string_view address) {
  address = TrimSpace(address);
  if (IsScriptUrl(address)) return {.Kind = TLinkTarget::TKind::Script};
  const std::string scheme = SchemeOf(address);
  if (scheme == "file") return {.Kind = TLinkTarget::TKind::MachinePath};
  if (scheme == "http" || scheme == "https") return {.Kind = TLinkTarget::TKind::Web};
  if (!scheme.empty()) return {.Kind = TLinkTarget::TKind::External};

  std::string_view local = address.substr(0, address.find_first_of("?#"));
  if (local.empty()) return {};
  std::string decoded = PercentDecoded(local);
  // Pages written on Windows use backslashes, and both engines read them as slashes.
  for (auto& c : decoded)
    if (c == '\\') c = '/';
  if (decoded.size() >= 2 && decoded[1] == ':') return {.Kind = TLinkTarget::TKind::MachinePath};
  if (decoded.starts_with("//")) return {.Kind = TLinkTarget::TKind::MachinePath};

  // A root-relative address starts at the disc's root, as it does when the disc is a drive.
  const fs::path path = decoded.starts_with('/') ? (discRoot / decoded.substr(1)).lexically_normal()
                                                 : (baseFolder / decoded).lexically_normal();
  if (!InsideDisc(discRoot, path)) return {.Kind = TLinkTarget::TKind::OutsideDisc, .Path = path};
  return {.Kind = TLinkTarget::TKind::DiscFile, .Path = path};
}

std::string DiscRelative(const fs::path& discRoot, const fs::path& path) {
  return path.lexically_relative(discRoot).string();
}

bool IsHtmlPage(const fs::path& path) {
  const std::string extension = LowerAscii(path.extension().string());
  return extension == ".htm" || extension == ".html" || extension == ".xhtml" || extension == ".shtml";
}

}  // namespace welcome::check
