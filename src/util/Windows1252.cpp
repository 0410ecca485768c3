#include "util/Windows1252.h"

#include <array>
#include <cstdint>

#include "util/TextEscapes.h"
#include "util/Utf8.h"

namespace welcome {
namespace {

constexpr char16_t kUndefined = 0xFFFD;

// 0x80 to 0x9F, where the code page differs from ISO 8859-1; every other byte is the code point of the
// same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,      // 80-87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,  // 88-8F
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,      // 90-97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,      // 98-9F
};

}  // namespace

std::string Windows1252ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    AppendUtf8(utf8, code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : unsigned{code});
  }
  return utf8;
}

std::string DiscTextToUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return Windows1252ToUtf8(text);
}

}  // namespace welcome
