#pragma once
// Little-endian reads that check their bounds, and the writes that go with them: every field of a PE
// file, an icon file and a version resource is read through these, so that no offset from the file is
// trusted before it is checked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brand {

using TBytes = std::vector<std::uint8_t>;
using TByteSpan = std::span<const std::uint8_t>;

inline bool Fits(TByteSpan data, std::size_t at, std::size_t size) {
  return at <= data.size() && size <= data.size() - at;
}

inline std::optional<std::uint16_t> Read16(TByteSpan data, std::size_t at) {
  if (!Fits(data, at, 2)) return std::nullopt;
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

inline std::optional<std::uint32_t> Read32(TByteSpan data, std::size_t at) {
  if (!Fits(data, at, 4)) return std::nullopt;
  return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
         (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

// PNG's numbers are big-endian.
inline std::optional<std::uint32_t> Read32BigEndian(TByteSpan data, std::size_t at) {
  if (!Fits(data, at, 4)) return std::nullopt;
  return (static_cast<std::uint32_t>(data[at]) << 24) | (static_cast<std::uint32_t>(data[at + 1]) << 16) |
         (static_cast<std::uint32_t>(data[at + 2]) << 8) | static_cast<std::uint32_t>(data[at + 3]);
}

inline void Put16(TBytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32(TBytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Overwrites a field that the caller has already checked to lie in the buffer.
inline void Set16(TBytes& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Set32(TBytes& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PadTo(TBytes& out, std::size_t alignment) {
  while (out.size() % alignment != 0) out.push_back(0);
}

constexpr std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace brand
