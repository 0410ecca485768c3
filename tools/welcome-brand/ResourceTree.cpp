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

std::uint32_t Offset(std::size_t at) { return static_cast<std::uint32_t>(at); }

// A second resource of the same type, name and language is one the loader never finds: the first stays.
void KeepFirstOfEachKey(std::vector<TResource>& resources) {
  SortResources(resources);
  const auto sameKey = [](const TResource& a, const TResource& b) {
    return a.Type == b.Type && a.Name == b.Name && a.Language == b.Language;
  };
  resources.erase(std::unique(resources.begin(), resources.end(), sameKey), resources.end());
}

TTypeTable TreeOf(const std::vector<TResource>& resources) {
  TTypeTable types;
  for (std::size_t i = 0; i < resources.size(); ++i)
    types[resources[i].Type][resources[i].Name][resources[i].Language] = i;
  return types;
}

// Every directory of the tree: the root, one a type and one a name.
std::size_t DirectoriesSize(const TTypeTable& types) {
  std::size_t size = DirectorySize(types.size());
  for (const auto& [type, names] : types) {
    size += DirectorySize(names.size());
    for (const auto& [name, languages] : names) size += DirectorySize(languages.size());
  }
  return size;
}

// Where each name of the tree is written, once however often it is used, in the order the tree first
// uses it; and where the names end.
struct TNameLayout {
  std::map<std::u16string, std::size_t> Offsets;
  std::size_t End = 0;

  void Add(const TResourceId& id) {
    if (id.IsName() && !Offsets.contains(id.Name)) {
      Offsets[id.Name] = End;
      End += 2 + id.Name.size() * 2;
    }
  }
};

TNameLayout LayOutNames(const TTypeTable& types, std::size_t at) {
  TNameLayout layout{{}, at};
  for (const auto& [type, names] : types) {
    layout.Add(type);
    for (const auto& [name, languages] : names) {
      layout.Add(name);
      for (const auto& [language, index] : languages) layout.Add(language);
    }
  }
  return layout;
}

// A name is its length, then its UTF-16 units.
void PutNames(const std::map<std::u16string, std::size_t>& offsets, TBytes& out) {
  for (const auto& [name, at] : offsets) {
    Set16(out, at, static_cast<std::uint16_t>(name.size()));
    for (std::size_t i = 0; i < name.size(); ++i) Set16(out, at + 2 + i * 2, name[i]);
  }
}

template <typename TTable>
std::size_t CountNamed(const TTable& table) {
  return static_cast<std::size_t>(
      std::ranges::count_if(table, [](const auto& entry) { return entry.first.IsName(); }));
}

// Writes the directories in the order the tree is walked, each directory in the place that follows
// the one before, and the data as its data entry is written, so that the same resources give the same
// bytes.
class TTreeWriter {
 public:
  TTreeWriter(const std::vector<TResource>& resources, const std::map<std::u16string, std::size_t>& names,
              std::uint32_t sectionAddress, std::size_t dataEntries, TBytes& out)
      : FResources(resources),
        FNames(names),
        FSectionAddress(sectionAddress),
        FNextDataEntry(dataEntries),
        FOut(out) {}

  void Write(const TTypeTable& types) {
    FNextDirectory = DirectorySize(types.size());
    PutDirectory(0, types);
  }

 private:
  template <typename TTable>
  void PutDirectory(std::size_t at, const TTable& table) {
    PutDirectoryHeader(FOut, at, CountNamed(table), table.size() - CountNamed(table));
    std::size_t entry = at + kDirectoryHeaderSize;
    for (const auto& [id, below] : table) {
      Set32(FOut, entry, IdField(id));
      Set32(FOut, entry + 4, Target(below));
      entry += kEntrySize;
    }
  }

  // An entry of the type and name levels leads to a directory, one of the language level to data.
  std::uint32_t Target(const TNameTable& names) { return Subdirectory(names); }
  std::uint32_t Target(const TLanguageTable& languages) { return Subdirectory(languages); }
  std::uint32_t Target(std::size_t index) { return PutData(FResources[index]); }

  template <typename TTable>
  std::uint32_t Subdirectory(const TTable& table) {
    const std::size_t at = FNextDirectory;
    FNextDirectory += DirectorySize(table.size());
    PutDirectory(at, table);
    return Offset(at) | kSubdirectoryBit;
  }

  std::uint32_t PutData(const TResource& resource) {
    const std::size_t entry = FNextDataEntry;
    FNextDataEntry += kDataEntrySize;
    Set32(FOut, entry, FSectionAddress + Offset(FOut.size()));
    Set32(FOut, entry + 4, Offset(resource.Data.size()));
    Set32(FOut, entry + 8, resource.CodePage);
    FOut.insert(FOut.end(), resource.Data.begin(), resource.Data.end());
    PadTo(FOut, 8);
    return Offset(entry);
  }

  std::uint32_t IdField(const TResourceId& id) const {
    return id.IsName() ? Offset(FNames.at(id.Name)) | kSubdirectoryBit : id.Number;
  }

  const std::vector<TResource>& FResources;
  const std::map<std::u16string, std::size_t>& FNames;
  std::uint32_t FSectionAddress;
  std::size_t FNextDirectory = 0;
  std::size_t FNextDataEntry;
  TBytes& FOut;
};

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

TBytes WriteResources(std::vector<TResource> resources, std::uint32_t sectionAddress) {
  KeepFirstOfEachKey(resources);
  const TTypeTable types = TreeOf(resources);
  // Layout: every directory (root, types, names), then the names, then the data entries, then the data.
  const TNameLayout names = LayOutNames(types, DirectoriesSize(types));
  const std::size_t dataEntries = AlignUp(Offset(names.End), 4);
  TBytes out(AlignUp(Offset(dataEntries + resources.size() * kDataEntrySize), 8), 0);
  PutNames(names.Offsets, out);
  TTreeWriter(resources, names.Offsets, sectionAddress, dataEntries, out).Write(types);
  return out;
}

}  // namespace brand
