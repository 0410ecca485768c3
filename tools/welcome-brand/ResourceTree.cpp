#include "ResourceTree.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace brand {
namespace {

constexpr std::uint32_t kSubdirectoryBit = 0x80000000U;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr int kLevels = 3;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

class TDirectoryReader {
 public:
  TDirectoryReader(TByteSpan section, std::uint32_t address, std::string& why)
      : FSection(section), FAddress(address), FWhy(why) {}

  bool Read(std::size_t at, int level, TResource& path, std::vector<TResource>& out) {
    if (!FVisitedDirectories.insert(at).second) return Fail("a resource directory is reached twice");
    const auto named = Read16(FSection, at + 12);
    const auto numbered = Read16(FSection, at + 14);
    if (!named || !numbered) return Fail("a resource directory lies beyond its section");
    const std::size_t count = std::size_t{*named} + *numbered;
    if (!Fits(FSection, at + kDirectoryHeaderSize, count * kEntrySize))
      return Fail("a resource directory's entries lie beyond its section");
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = at + kDirectoryHeaderSize + i * kEntrySize;
      const std::uint32_t id = *Read32(FSection, entry);
      const std::uint32_t target = *Read32(FSection, entry + 4);
      TResourceId key;
      if ((id & kSubdirectoryBit) != 0) {
        if (!ReadName(id & ~kSubdirectoryBit, key.Name)) return false;
      } else {
        if (id > 0xFFFF) return Fail("a resource has a number over 65535");
        key.Number = static_cast<std::uint16_t>(id);
      }
      (level == 0 ? path.Type : level == 1 ? path.Name : path.Language) = key;
      const bool subdirectory = (target & kSubdirectoryBit) != 0;
      if (subdirectory != (level + 1 < kLevels))
        return Fail("the resource directory is not three levels deep (type, name, language)");
      if (subdirectory) {
        if (!Read(target & ~kSubdirectoryBit, level + 1, path, out)) return false;
      } else if (!ReadData(target, path, out)) {
        return false;
      }
    }
    return true;
  }

 private:
  bool Fail(const char* reason) {
    FWhy = std::string("has a resource section that does not parse: ") + reason;
    return false;
  }

  bool ReadName(std::size_t at, std::u16string& name) {
    const auto length = Read16(FSection, at);
    if (!length || !Fits(FSection, at + 2, std::size_t{*length} * 2))
      return Fail("a resource name lies beyond its section");
    if (*length == 0) return Fail("a resource has an empty name");
    for (std::size_t i = 0; i < *length; ++i)
      name.push_back(static_cast<char16_t>(*Read16(FSection, at + 2 + i * 2)));
    return true;
  }

  bool ReadData(std::size_t at, TResource& path, std::vector<TResource>& out) {
    if (!FVisitedData.insert(at).second) return Fail("a resource's data entry is reached twice");
    const auto rva = Read32(FSection, at);
    const auto size = Read32(FSection, at + 4);
    const auto codePage = Read32(FSection, at + 8);
    if (!rva || !size || !codePage || !Fits(FSection, at, kDataEntrySize))
      return Fail("a resource's data entry lies beyond its section");
    if (*rva < FAddress || !Fits(FSection, *rva - FAddress, *size))
      return Fail("a resource's data lies outside its section");
    FTotal += *size;
    if (FTotal > FSection.size()) return Fail("the resources' data overlaps");
    TResource resource = path;
    resource.CodePage = *codePage;
    const auto data = FSection.subspan(*rva - FAddress, *size);
    resource.Data.assign(data.begin(), data.end());
    out.push_back(std::move(resource));
    return true;
  }

  TByteSpan FSection;
  std::uint32_t FAddress;
  std::string& FWhy;
  std::set<std::size_t> FVisitedDirectories;
  std::set<std::size_t> FVisitedData;
  std::size_t FTotal = 0;
};

// The tree the writer lays out: type -> name -> language -> index into the resources.
using TLanguageTable = std::map<TResourceId, std::size_t>;
using TNameTable = std::map<TResourceId, TLanguageTable>;
using TTypeTable = std::map<TResourceId, TNameTable>;

std::size_t DirectorySize(std::size_t entries) { return kDirectoryHeaderSize + entries * kEntrySize; }

void PutDirectoryHeader(TBytes& out, std::size_t at, std::size_t named, std::size_t numbered) {
  // Characteristics, time stamp and version stay zero, so that the same resources give the same bytes.
  Set16(out, at + 12, static_cast<std::uint16_t>(named));
  Set16(out, at + 14, static_cast<std::uint16_t>(numbered));
}

}  // namespace

std::strong_ordering TResourceId::operator<=>(const TResourceId& other) const {
  if (IsName() != other.IsName())
    return IsName() ? std::strong_ordering::less : std::strong_ordering::greater;
  if (!IsName()) return Number <=> other.Number;
  // Names are compared as the loader compares them, without regard to case.
  const std::size_t common = std::min(Name.size(), other.Name.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const auto order = Upper(Name[i]) <=> Upper(other.Name[i]); std::is_neq(order)) return order;
  }
  if (const auto order = Name.size() <=> other.Name.size(); std::is_neq(order)) return order;
  return Name <=> other.Name;
}

void SortResources(std::vector<TResource>& resources) {
  std::ranges::stable_sort(resources, {},
                           [](const TResource& r) { return std::tie(r.Type, r.Name, r.Language); });
}

std::optional<std::vector<TResource>> ReadResources(TByteSpan section, std::uint32_t sectionAddress,
                                                    std::string& why) {
  std::vector<TResource> resources;
  TResource path;
  TDirectoryReader reader(section, sectionAddress, why);
  if (!reader.Read(0, 0, path, resources)) return std::nullopt;
  return resources;
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
TBytes WriteResources(std::vector<TResource> resources, std::uint32_t sectionAddress) {
  // A second resource of the same type, name and language is one the loader never finds: the first stays.
  SortResources(resources);
  const auto sameKey = [](const TResource& a, const TResource& b) {
    return a.Type == b.Type && a.Name == b.Name && a.Language == b.Language;
  };
  resources.erase(std::unique(resources.begin(), resources.end(), sameKey), resources.end());
  TTypeTable types;
  for (std::size_t i = 0; i < resources.size(); ++i)
    types[resources[i].Type][resources[i].Name][resources[i].Language] = i;

  // Layout: every directory (root, types, names), then the names, then the data entries, then the data.
  std::size_t directories = DirectorySize(types.size());
  for (const auto& [type, names] : types) {
    directories += DirectorySize(names.size());
    for (const auto& [name, languages] : names) directories += DirectorySize(languages.size());
  }
  std::map<std::u16string, std::size_t> nameOffsets;
  std::size_t names = directories;
  const auto addName = [&](const TResourceId& id) {
    if (id.IsName() && !nameOffsets.contains(id.Name)) {
      nameOffsets[id.Name] = names;
      names += 2 + id.Name.size() * 2;
    }
  };
  for (const auto& [type, nameTable] : types) {
    addName(type);
    for (const auto& [name, languages] : nameTable) {
      addName(name);
      for (const auto& [language, index] : languages) addName(language);
    }
  }
  const std::size_t dataEntries = AlignUp(static_cast<std::uint32_t>(names), 4);
  std::size_t dataAt =
      AlignUp(static_cast<std::uint32_t>(dataEntries + resources.size() * kDataEntrySize), 8);

  TBytes out(dataAt, 0);
  for (const auto& [name, at] : nameOffsets) {
    Set16(out, at, static_cast<std::uint16_t>(name.size()));
    for (std::size_t i = 0; i < name.size(); ++i) Set16(out, at + 2 + i * 2, name[i]);
  }
  const auto idField = [&](const TResourceId& id) -> std::uint32_t {
    return id.IsName() ? static_cast<std::uint32_t>(nameOffsets.at(id.Name)) | kSubdirectoryBit : id.Number;
  };
  const auto countNamed = [](const auto& table) {
    return static_cast<std::size_t>(
        std::ranges::count_if(table, [](const auto& entry) { return entry.first.IsName(); }));
  };

  std::size_t nextDirectory = DirectorySize(types.size());
  std::size_t nextDataEntry = dataEntries;
  PutDirectoryHeader(out, 0, countNamed(types), types.size() - countNamed(types));
  std::size_t typeEntry = kDirectoryHeaderSize;
  for (const auto& [type, nameTable] : types) {
    const std::size_t nameDirectory = nextDirectory;
    nextDirectory += DirectorySize(nameTable.size());
    Set32(out, typeEntry, idField(type));
    Set32(out, typeEntry + 4, static_cast<std::uint32_t>(nameDirectory) | kSubdirectoryBit);
    typeEntry += kEntrySize;
    PutDirectoryHeader(out, nameDirectory, countNamed(nameTable), nameTable.size() - countNamed(nameTable));
    std::size_t nameEntry = nameDirectory + kDirectoryHeaderSize;
    for (const auto& [name, languages] : nameTable) {
      const std::size_t languageDirectory = nextDirectory;
      nextDirectory += DirectorySize(languages.size());
      Set32(out, nameEntry, idField(name));
      Set32(out, nameEntry + 4, static_cast<std::uint32_t>(languageDirectory) | kSubdirectoryBit);
      nameEntry += kEntrySize;
      PutDirectoryHeader(out, languageDirectory, countNamed(languages),
                         languages.size() - countNamed(languages));
      std::size_t languageEntry = languageDirectory + kDirectoryHeaderSize;
      for (const auto& [language, index] : languages) {
        const TResource& resource = resources[index];
        Set32(out, languageEntry, idField(language));
        Set32(out, languageEntry + 4, static_cast<std::uint32_t>(nextDataEntry));
        languageEntry += kEntrySize;
        Set32(out, nextDataEntry, sectionAddress + static_cast<std::uint32_t>(out.size()));
        Set32(out, nextDataEntry + 4, static_cast<std::uint32_t>(resource.Data.size()));
        Set32(out, nextDataEntry + 8, resource.CodePage);
        nextDataEntry += kDataEntrySize;
        out.insert(out.end(), resource.Data.begin(), resource.Data.end());
        PadTo(out, 8);
      }
    }
  }
  return out;
}

}  // namespace brand
