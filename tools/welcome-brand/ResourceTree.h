#pragma once
// The resources of a PE file as a flat list (type, name, language, data) and the resource directory
// that holds them: the three-level tree of tables, names and data entries that the loader walks.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace brand {

enum TResourceType : std::uint16_t {
  kIconResource = 3,
  kGroupIconResource = 14,
  kVersionResource = 16,
  kManifestResource = 24,
};

// A resource's type, name or language: a number, or a name (which sorts before every number).
struct TResourceId {
  std::u16string Name;
  std::uint16_t Number = 0;

  static TResourceId Numbered(std::uint16_t value) { return {{}, value}; }
  bool IsName() const { return !Name.empty(); }
  std::strong_ordering operator<=>(const TResourceId& other) const;
  bool operator==(const TResourceId& other) const = default;
};

struct TResource {
  TResourceId Type;
  TResourceId Name;
  TResourceId Language;
  std::uint32_t CodePage = 0;
  TBytes Data;
};

// In the order the directory lists them: by type, then name, then language.
void SortResources(std::vector<TResource>& resources);

// Reads the resource directory at the start of a section mapped at the given address. Every entry must
// lead, in three levels, to data inside the section; a directory or data entry reached twice, or data
// that adds up to more than the section, is refused as broken.
std::optional<std::vector<TResource>> ReadResources(TByteSpan section, std::uint32_t sectionAddress,
                                                    std::string& why);

// Lays out the resources, sorted as the loader's search expects, for a section at the given address; of
// resources with the same type, name and language only the first is kept.
TBytes WriteResources(std::vector<TResource> resources, std::uint32_t sectionAddress);

}  // namespace brand
