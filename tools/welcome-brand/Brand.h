#pragma once
// The brand: a copy of the launcher's program with the author's icon and version strings in its
// resources, every other resource and every other byte of its sections kept.
#include <optional>
#include <string>
#include <string_view>

#include "Bytes.h"
#include "VersionInfo.h"

namespace brand {

// The longest version string the tool writes, in UTF-16 units.
constexpr std::size_t kMaxStringLength = 255;

struct BrandRequest {
  std::optional<Bytes> icon;  // an .ico file's bytes
  std::optional<std::string> productName;
  std::optional<std::string> description;
  std::optional<std::string> company;
  std::optional<std::string> copyright;
  std::optional<std::string> productVersion;
  std::optional<std::string> fileVersion;
};

// "1", "1.2", "1.2.3" or "1.2.3.4", each number at most 65535; the missing ones are 0.
std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text, std::string& why);

// The branded program, or why there is none: the reason reads after the input's name ("Welcome.exe
// is signed: ...").
std::optional<Bytes> BrandProgram(Bytes program, const BrandRequest& request, std::string& why);

}  // namespace brand
