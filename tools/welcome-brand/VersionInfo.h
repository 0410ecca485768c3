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

struct TVersionBlock {
  std::u16string Key;
  bool Text = false;  // the value is UTF-16 text (a string), else bytes
  TBytes Value;
  std::vector<TVersionBlock> Children;
};

using TVersionNumbers = std::array<std::uint16_t, 4>;

std::optional<TVersionBlock> ReadVersionInfo(TByteSpan data, std::string& why);
// Empty when the block does not fit the 16-bit lengths the format has.
std::optional<TBytes> WriteVersionInfo(const TVersionBlock& root);

// Sets the fixed numbers; false when the root holds no fixed file information.
bool SetFixedVersion(TVersionBlock& root, const std::optional<TVersionNumbers>& file,
                     const std::optional<TVersionNumbers>& product);
// Sets the string in every string table, adding it where a table lacks it; false when there is no
// string table.
bool SetVersionString(TVersionBlock& root, const std::u16string& name, const std::u16string& value);

}  // namespace brand
