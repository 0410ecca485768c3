#pragma once

// Where an address written on a page leads, when it leads to a file of the disc.

#include <filesystem>
#include <string>
#include <string_view>

namespace welcome::check {

struct TLinkTarget {
  enum class TKind {
    Nothing,      // empty, or only a fragment of the same page
    Script,       // a `javascript:` URL as the engine reads it
    Web,          // http: or https:, shown inside the launcher's own window
    External,     // another scheme, handed on by the engine
    DiscFile,     // a file of the disc, which may or may not exist
    OutsideDisc,  // a relative address that climbs out of the disc
    MachinePath,  // an absolute file address or drive path, valid on one machine only
  };
  TKind Kind = TKind::Nothing;
  std::filesystem::path Path{};  // DiscFile: where it would be
};

TLinkTarget ResolveDiscLink(const std::filesystem::path& discRoot, const std::filesystem::path& baseFolder,
                            std::string_view address);

// The path relative to the disc's root, with this platform's separators.
std::string DiscRelative(const std::filesystem::path& discRoot, const std::filesystem::path& path);

bool IsHtmlPage(const std::filesystem::path& path);

}  // namespace welcome::check
