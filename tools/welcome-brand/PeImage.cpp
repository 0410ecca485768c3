#include "PeImage.h"

#include <algorithm>

namespace brand {
namespace {

constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Offsets in the optional header, the same in PE32 and PE32+.
constexpr std::size_t kSizeOfInitializedData = 8;
constexpr std::size_t kSectionAlignment = 32;
constexpr std::size_t kFileAlignment = 36;
constexpr std::size_t kSizeOfImage = 56;
constexpr std::size_t kCheckSum = 64;

bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Where the COFF header starts: after the PE signature that the MZ header points to.
std::optional<std::size_t> FindCoffHeader(TByteSpan data, std::string& why) {
  if (data.size() < 64 || data[0] != 'M' || data[1] != 'Z') {
    why = "is not a Windows program (no MZ header)";
    return std::nullopt;
  }
  const std::uint32_t pe = *Read32(data, 0x3C);
  if (!Fits(data, pe, 4 + kCoffHeaderSize)) {
    why = "is truncated: its PE header lies beyond the end of the file";
    return std::nullopt;
  }
  if (data[pe] != 'P' || data[pe + 1] != 'E' || data[pe + 2] != 0 || data[pe + 3] != 0) {
    why = "is not a Windows program (no PE signature)";
    return std::nullopt;
  }
  return std::size_t{pe} + 4;
}

// The optional header at the image's offset, of the size the COFF header gives: its kind, its data
// directories and the alignments.
bool ReadOptionalHeader(TPeImage& image, std::size_t optionalSize, std::string& why) {
  const TByteSpan data = image.File;
  const auto magic = Read16(data, image.OptionalHeaderOffset);
  if (!magic || !Fits(data, image.OptionalHeaderOffset, optionalSize)) {
    why = "is truncated: its optional header lies beyond the end of the file";
    return false;
  }
  if (*magic != kPe32Magic && *magic != kPe32PlusMagic) {
    why = "is not a Windows program (unknown optional header)";
    return false;
  }
  image.Pe32Plus = *magic == kPe32PlusMagic;
  const std::size_t countOffset = image.Pe32Plus ? 108 : 92;
  image.DirectoriesOffset = image.OptionalHeaderOffset + countOffset + 4;
  if (optionalSize < countOffset + 4) {
    why = "has an optional header too short for its data directories";
    return false;
  }
  image.DirectoryCount =
      std::min<std::uint32_t>(*Read32(data, image.OptionalHeaderOffset + countOffset),
                              static_cast<std::uint32_t>((optionalSize - countOffset - 4) / 8));
  image.SectionAlignment = *Read32(data, image.OptionalHeaderOffset + kSectionAlignment);
  image.FileAlignment = *Read32(data, image.OptionalHeaderOffset + kFileAlignment);
  if (!IsPowerOfTwo(image.SectionAlignment) || !IsPowerOfTwo(image.FileAlignment) ||
      image.FileAlignment > image.SectionAlignment) {
    why = "has section and file alignments that are not powers of two, the file's no larger";
    return false;
  }
  return true;
}

// An entry of the section table, which the caller has checked to lie in the file.
TPeSection ReadSectionHeader(TByteSpan data, std::size_t at) {
  TPeSection section;
  for (std::size_t c = 0; c < 8 && data[at + c] != 0; ++c) section.Name += static_cast<char>(data[at + c]);
  section.VirtualSize = *Read32(data, at + 8);
  section.VirtualAddress = *Read32(data, at + 12);
  section.RawSize = *Read32(data, at + 16);
  section.RawOffset = *Read32(data, at + 20);
  section.HeaderOffset = at;
  return section;
}

// A section's data lies in the file, after the headers (which end with the section table).
bool CheckSectionData(TByteSpan data, const TPeSection& section, std::size_t headersEnd, std::string& why) {
  if (section.RawSize != 0 && !Fits(data, section.RawOffset, section.RawSize)) {
    why = "is truncated: section " + section.Name + " ends beyond the end of the file";
    return false;
  }
  if (section.RawSize != 0 && section.RawOffset < headersEnd) {
    why = "has section " + section.Name + " inside its headers";
    return false;
  }
  return true;
}

bool ReadSectionTable(TPeImage& image, std::size_t table, std::uint16_t sectionCount, std::string& why) {
  const TByteSpan data = image.File;
  if (!Fits(data, table, std::size_t{sectionCount} * kSectionHeaderSize)) {
    why = "is truncated: its section table lies beyond the end of the file";
    return false;
  }
  const std::size_t tableEnd = table + std::size_t{sectionCount} * kSectionHeaderSize;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const TPeSection section = ReadSectionHeader(data, table + i * kSectionHeaderSize);
    if (!CheckSectionData(data, section, tableEnd, why)) return false;
    image.Sections.push_back(section);
  }
  return true;
}

// Whether an address lies in the part of the section that is mapped from its virtual size.
bool Holds(const TPeSection& section, std::uint32_t address) {
  return address >= section.VirtualAddress && address - section.VirtualAddress < section.VirtualSize;
}

// The section that holds the resources, when its data starts with their directory.
const TPeSection* StartingResourceSection(const TPeImage& image, std::string& why) {
  const TPeSection* found = image.ResourceSection();
  if (found == nullptr) {
    why = "has no resource section";
    return nullptr;
  }
  if (image.Directory(kResourceDirectory).Address != found->VirtualAddress) {
    why = "has a resource directory that does not start its section";
    return nullptr;
  }
  return found;
}

// Whether a data directory other than the base relocations points into the section: the certificate
// table gives a file offset, not an address, and does not count.
bool AnotherDirectoryPointsInto(const TPeImage& image, const TPeSection& section) {
  for (std::size_t index = 0; index < image.DirectoryCount; ++index) {
    const TDataDirectory other = image.Directory(index);
    if (index == kBaseRelocationTable || index == kCertificateTable || other.Size == 0) continue;
    if (Holds(section, other.Address)) return true;
  }
  return false;
}

// Sections after the resources move with its new size: only the base relocations may, since nothing
// points into them but their data directory. (The linker puts them last.) In the order of their
// addresses.
std::optional<std::vector<const TPeSection*>> SectionsToMove(const TPeImage& image, const TPeSection& old,
                                                             std::string& why) {
  const TDataDirectory relocations = image.Directory(kBaseRelocationTable);
  std::vector<const TPeSection*> following;
  for (const TPeSection& section : image.Sections) {
    if (section.VirtualAddress <= old.VirtualAddress) continue;
    if (relocations.Size == 0 || !Holds(section, relocations.Address)) {
      why = "has section " + section.Name + " after its resource section, which cannot be moved";
      return std::nullopt;
    }
    if (AnotherDirectoryPointsInto(image, section)) {
      why = "has section " + section.Name +
            " after its resource section, which another part of the file points into";
      return std::nullopt;
    }
    if (section.RawOffset < old.RawOffset + old.RawSize) {
      why = "has sections whose data is not in the order of their addresses";
      return std::nullopt;
    }
    following.push_back(&section);
  }
  std::ranges::sort(following, {}, &TPeSection::VirtualAddress);
  return following;
}

// The file is cut at the resources' data: every section's data that does not move must lie before it.
bool StaysBeforeResources(const TPeImage& image, const TPeSection& old,
                          const std::vector<const TPeSection*>& following, std::string& why) {
  for (const TPeSection& section : image.Sections) {
    if (&section == &old || section.RawSize == 0 || std::ranges::find(following, &section) != following.end())
      continue;
    if (section.RawOffset + section.RawSize > old.RawOffset) {
      why = "has sections whose data is not in the order of their addresses";
      return false;
    }
  }
  return true;
}

// Where the moved sections end: their addresses, aligned, and their data in the original file.
struct TMovedEnd {
  std::uint32_t ImageEnd;
  std::uint32_t OldRawEnd;
};

// Appends the sections that follow the resources, the first at the given address, each at its new
// place in the section table, and points the base relocations' directory at where they went.
TMovedEnd AppendMovedSections(const TPeImage& image, const std::vector<const TPeSection*>& following,
                              std::uint32_t nextAddress, std::uint32_t oldRawEnd, TBytes& out) {
  const TDataDirectory relocations = image.Directory(kBaseRelocationTable);
  TMovedEnd end{nextAddress, oldRawEnd};
  for (const TPeSection* section : following) {
    const std::uint32_t shift = nextAddress - section->VirtualAddress;  // wraps when it moves down
    const std::uint32_t newRawOffset = static_cast<std::uint32_t>(out.size());
    const TByteSpan data = TByteSpan(image.File).subspan(section->RawOffset, section->RawSize);
    out.insert(out.end(), data.begin(), data.end());
    Set32(out, section->HeaderOffset + 12, nextAddress);
    Set32(out, section->HeaderOffset + 20, section->RawSize == 0 ? 0 : newRawOffset);
    if (Holds(*section, relocations.Address))
      Set32(out, image.DirectoriesOffset + kBaseRelocationTable * 8, relocations.Address + shift);
    end.OldRawEnd = std::max(end.OldRawEnd, section->RawOffset + section->RawSize);
    end.ImageEnd =
        AlignUp(nextAddress + std::max(section->VirtualSize, section->RawSize), image.SectionAlignment);
    nextAddress = end.ImageEnd;
  }
  return end;
}

// The optional header's sizes and the resources' data directory as the new section has them, and the
// checksum last, over everything else.
void UpdateHeaders(const TPeImage& image, const TPeSection& old, std::uint32_t resourcesSize,
                   std::uint32_t newRawSize, std::uint32_t imageEnd, TBytes& out) {
  const std::size_t optional = image.OptionalHeaderOffset;
  Set32(out, optional + kSizeOfImage, imageEnd);
  const std::uint32_t initialized = *Read32(image.File, optional + kSizeOfInitializedData);
  Set32(out, optional + kSizeOfInitializedData, initialized - old.RawSize + newRawSize);
  Set32(out, image.DirectoriesOffset + kResourceDirectory * 8, old.VirtualAddress);
  Set32(out, image.DirectoriesOffset + kResourceDirectory * 8 + 4, resourcesSize);
  Set32(out, optional + kCheckSum, PeChecksum(out, optional + kCheckSum));
}

// The file with the resources in place of the old section's data, the sections that follow moved after
// them, and the headers to match.
TBytes WithNewResources(const TPeImage& image, const TPeSection& old,
                        const std::vector<const TPeSection*>& following, const TBytes& resources) {
  const auto resourcesSize = static_cast<std::uint32_t>(resources.size());
  const std::uint32_t newRawSize = AlignUp(resourcesSize, image.FileAlignment);
  TBytes out(image.File.begin(), image.File.begin() + old.RawOffset);
  out.insert(out.end(), resources.begin(), resources.end());
  out.resize(old.RawOffset + newRawSize, 0);
  Set32(out, old.HeaderOffset + 8, resourcesSize);
  Set32(out, old.HeaderOffset + 16, newRawSize);

  const TMovedEnd end = AppendMovedSections(
      image, following, AlignUp(old.VirtualAddress + resourcesSize, image.SectionAlignment),
      old.RawOffset + old.RawSize, out);
  // What follows the last section (no certificate: signed files are refused before) stays at the end.
  const TByteSpan rest =
      TByteSpan(image.File).subspan(std::min<std::size_t>(end.OldRawEnd, image.File.size()));
  out.insert(out.end(), rest.begin(), rest.end());
  UpdateHeaders(image, old, resourcesSize, newRawSize, end.ImageEnd, out);
  return out;
}

}  // namespace

TDataDirectory TPeImage::Directory(std::size_t index) const {
  if (index >= DirectoryCount) return {};
  const std::size_t at = DirectoriesOffset + index * 8;
  return {Read32(File, at).value_or(0), Read32(File, at + 4).value_or(0)};
}

const TPeSection* TPeImage::ResourceSection() const {
  const TDataDirectory resources = Directory(kResourceDirectory);
  if (resources.Address == 0 || resources.Size == 0) return nullptr;
  for (const TPeSection& section : Sections) {
    if (resources.Address >= section.VirtualAddress &&
        resources.Address - section.VirtualAddress < std::max(section.VirtualSize, section.RawSize))
      return &section;
  }
  return nullptr;
}

TByteSpan TPeImage::SectionData(const TPeSection& section) const {
  if (section.RawSize == 0) return {};
  const std::uint32_t size =
      section.VirtualSize == 0 ? section.RawSize : std::min(section.VirtualSize, section.RawSize);
  return TByteSpan(File).subspan(section.RawOffset, size);
}

std::optional<TPeImage> ReadPeImage(TBytes file, std::string& why) {
  TPeImage image;
  image.File = std::move(file);
  const TByteSpan data = image.File;
  const auto coff = FindCoffHeader(data, why);
  if (!coff) return std::nullopt;
  const std::uint16_t sectionCount = *Read16(data, *coff + 2);
  const std::uint16_t optionalSize = *Read16(data, *coff + 16);
  image.OptionalHeaderOffset = *coff + kCoffHeaderSize;
  if (!ReadOptionalHeader(image, optionalSize, why)) return std::nullopt;
  if (!ReadSectionTable(image, image.OptionalHeaderOffset + optionalSize, sectionCount, why))
    return std::nullopt;
  return image;
}

std::uint32_t PeChecksum(TByteSpan file, std::size_t checksumOffset) {
  std::uint64_t sum = 0;
  for (std::size_t at = 0; at < file.size(); at += 2) {
    if (at == checksumOffset || at == checksumOffset + 2) continue;
    const std::uint32_t word = file[at] | (at + 1 < file.size() ? file[at + 1] << 8 : 0);
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + file.size());
}

std::optional<TBytes> ReplaceResourceSection(const TPeImage& image, const TBytes& resources,
                                             std::string& why) {
  const TPeSection* old = StartingResourceSection(image, why);
  if (old == nullptr) return std::nullopt;
  const auto following = SectionsToMove(image, *old, why);
  if (!following || !StaysBeforeResources(image, *old, *following, why)) return std::nullopt;
  return WithNewResources(image, *old, *following, resources);
}

}  // namespace brand
