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

struct TBrandRequest {
  std::optional<TBytes> Icon;  // an .ico file's bytes
  std::optional<std::string> ProductName;
  std::optional<std::string> Description;
  std::optional<std::string> Company;
  std::optional<std::string> Copyright;
  std::optional<std::string> ProductVersion;
  std::optional<std::string> FileVersion;
};

// "1", "1.2", "1.2.3" or "1.2.3.4", each number at most 65535; the missing ones are 0.
std::optional<TVersionNumbers> ParseVersionNumbers(std::string_view text, std::string& why);

// The branded program, or why there is none: the reason reads after the input's name ("Welcome.exe
// is signed: ...").
std::optional<TBytes> BrandProgram(TBytes program, const TBrandRequest& request, std::string& why);

}  // namespace brand
