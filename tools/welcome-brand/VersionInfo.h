#pragma once
// A version resource (VS_VERSIONINFO) as its tree of blocks, read and written back, and the changes the
// brand makes: the fixed file and product numbers and the values of every string table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace brand {

struct VersionBlock {
  std::u16string key;
  bool text = false;  // the value is UTF-16 text (a string), else bytes
  Bytes value;
  std::vector<VersionBlock> children;
};

using VersionNumbers = std::array<std::uint16_t, 4>;

std::optional<VersionBlock> ReadVersionInfo(ByteSpan data, std::string& why);
// Empty when the block does not fit the 16-bit lengths the format has.
std::optional<Bytes> WriteVersionInfo(const VersionBlock& root);

// Sets the fixed numbers; false when the root holds no fixed file information.
bool SetFixedVersion(VersionBlock& root, const std::optional<VersionNumbers>& file,
                     const std::optional<VersionNumbers>& product);
// Sets the string in every string table, adding it where a table lacks it; false when there is no
// string table.
bool SetVersionString(VersionBlock& root, const std::u16string& name, const std::u16string& value);

}  // namespace brand
