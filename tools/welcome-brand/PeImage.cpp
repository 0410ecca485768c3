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

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
std::optional<TPeImage> ReadPeImage(TBytes file, std::string& why) {
  TPeImage image;
  image.File = std::move(file);
  const TByteSpan data = image.File;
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
  const std::size_t coff = pe + 4;
  const std::uint16_t sectionCount = *Read16(data, coff + 2);
  const std::uint16_t optionalSize = *Read16(data, coff + 16);
  image.OptionalHeaderOffset = coff + kCoffHeaderSize;
  const auto magic = Read16(data, image.OptionalHeaderOffset);
  if (!magic || !Fits(data, image.OptionalHeaderOffset, optionalSize)) {
    why = "is truncated: its optional header lies beyond the end of the file";
    return std::nullopt;
  }
  if (*magic != kPe32Magic && *magic != kPe32PlusMagic) {
    why = "is not a Windows program (unknown optional header)";
    return std::nullopt;
  }
  image.Pe32Plus = *magic == kPe32PlusMagic;
  const std::size_t countOffset = image.Pe32Plus ? 108 : 92;
  image.DirectoriesOffset = image.OptionalHeaderOffset + countOffset + 4;
  if (optionalSize < countOffset + 4) {
    why = "has an optional header too short for its data directories";
    return std::nullopt;
  }
  image.DirectoryCount =
      std::min<std::uint32_t>(*Read32(data, image.OptionalHeaderOffset + countOffset),
                              static_cast<std::uint32_t>((optionalSize - countOffset - 4) / 8));
  image.SectionAlignment = *Read32(data, image.OptionalHeaderOffset + kSectionAlignment);
  image.FileAlignment = *Read32(data, image.OptionalHeaderOffset + kFileAlignment);
  if (!IsPowerOfTwo(image.SectionAlignment) || !IsPowerOfTwo(image.FileAlignment) ||
      image.FileAlignment > image.SectionAlignment) {
    why = "has section and file alignments that are not powers of two, the file's no larger";
    return std::nullopt;
  }
  const std::size_t table = image.OptionalHeaderOffset + optionalSize;
  if (!Fits(data, table, std::size_t{sectionCount} * kSectionHeaderSize)) {
    why = "is truncated: its section table lies beyond the end of the file";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::size_t at = table + i * kSectionHeaderSize;
    TPeSection section;
    for (std::size_t c = 0; c < 8 && data[at + c] != 0; ++c) section.Name += static_cast<char>(data[at + c]);
    section.VirtualSize = *Read32(data, at + 8);
    section.VirtualAddress = *Read32(data, at + 12);
    section.RawSize = *Read32(data, at + 16);
    section.RawOffset = *Read32(data, at + 20);
    section.HeaderOffset = at;
    if (section.RawSize != 0 && !Fits(data, section.RawOffset, section.RawSize)) {
      why = "is truncated: section " + section.Name + " ends beyond the end of the file";
      return std::nullopt;
    }
    if (section.RawSize != 0 && section.RawOffset < table + std::size_t{sectionCount} * kSectionHeaderSize) {
      why = "has section " + section.Name + " inside its headers";
      return std::nullopt;
    }
    image.Sections.push_back(section);
  }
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

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
std::optional<TBytes> ReplaceResourceSection(const TPeImage& image, const TBytes& resources,
                                             std::string& why) {
  const TPeSection* found = image.ResourceSection();
  if (found == nullptr) {
    why = "has no resource section";
    return std::nullopt;
  }
  const TPeSection& old = *found;
  if (image.Directory(kResourceDirectory).Address != old.VirtualAddress) {
    why = "has a resource directory that does not start its section";
    return std::nullopt;
  }
  // Sections after the resources move with its new size: only the base relocations may, since nothing
  // points into them but their data directory. (The linker puts them last.)
  const TDataDirectory relocations = image.Directory(kBaseRelocationTable);
  std::vector<const TPeSection*> following;
  for (const TPeSection& section : image.Sections) {
    if (section.VirtualAddress <= old.VirtualAddress) continue;
    const bool holdsRelocations = relocations.Size != 0 && relocations.Address >= section.VirtualAddress &&
                                  relocations.Address - section.VirtualAddress < section.VirtualSize;
    if (!holdsRelocations) {
      why = "has section " + section.Name + " after its resource section, which cannot be moved";
      return std::nullopt;
    }
    // Nothing else may point into it: the certificate table gives a file offset, not an address.
    for (std::size_t index = 0; index < image.DirectoryCount; ++index) {
      const TDataDirectory other = image.Directory(index);
      if (index == kBaseRelocationTable || index == kCertificateTable || other.Size == 0) continue;
      if (other.Address >= section.VirtualAddress &&
          other.Address - section.VirtualAddress < section.VirtualSize) {
        why = "has section " + section.Name +
              " after its resource section, which another part of the file points into";
        return std::nullopt;
      }
    }
    if (section.RawOffset < old.RawOffset + old.RawSize) {
      why = "has sections whose data is not in the order of their addresses";
      return std::nullopt;
    }
    following.push_back(&section);
  }
  std::ranges::sort(following, {}, &TPeSection::VirtualAddress);
  // The file is cut at the resources' data: every other section's data must lie before it.
  for (const TPeSection& section : image.Sections) {
    if (&section == &old || section.RawSize == 0 || std::ranges::find(following, &section) != following.end())
      continue;
    if (section.RawOffset + section.RawSize > old.RawOffset) {
      why = "has sections whose data is not in the order of their addresses";
      return std::nullopt;
    }
  }

  const std::uint32_t oldRawEnd = old.RawOffset + old.RawSize;
  const std::uint32_t newRawSize = AlignUp(static_cast<std::uint32_t>(resources.size()), image.FileAlignment);
  TBytes out(image.File.begin(), image.File.begin() + old.RawOffset);
  out.insert(out.end(), resources.begin(), resources.end());
  out.resize(old.RawOffset + newRawSize, 0);

  Set32(out, old.HeaderOffset + 8, static_cast<std::uint32_t>(resources.size()));
  Set32(out, old.HeaderOffset + 16, newRawSize);
  std::uint32_t nextAddress =
      AlignUp(old.VirtualAddress + static_cast<std::uint32_t>(resources.size()), image.SectionAlignment);
  std::uint32_t lastEnd = nextAddress;
  std::uint32_t rawEnd = oldRawEnd;
  for (const TPeSection* section : following) {
    const std::uint32_t shift = nextAddress - section->VirtualAddress;  // wraps when it moves down
    const std::uint32_t newRawOffset = static_cast<std::uint32_t>(out.size());
    const TByteSpan data = TByteSpan(image.File).subspan(section->RawOffset, section->RawSize);
    out.insert(out.end(), data.begin(), data.end());
    Set32(out, section->HeaderOffset + 12, nextAddress);
    Set32(out, section->HeaderOffset + 20, section->RawSize == 0 ? 0 : newRawOffset);
    if (relocations.Address >= section->VirtualAddress &&
        relocations.Address - section->VirtualAddress < section->VirtualSize)
      Set32(out, image.DirectoriesOffset + kBaseRelocationTable * 8, relocations.Address + shift);
    rawEnd = std::max(rawEnd, section->RawOffset + section->RawSize);
    lastEnd = AlignUp(nextAddress + std::max(section->VirtualSize, section->RawSize), image.SectionAlignment);
    nextAddress = lastEnd;
  }
  // What follows the last section (no certificate: signed files are refused before) stays at the end.
  const TByteSpan rest = TByteSpan(image.File).subspan(std::min<std::size_t>(rawEnd, image.File.size()));
  out.insert(out.end(), rest.begin(), rest.end());

  const std::size_t optional = image.OptionalHeaderOffset;
  Set32(out, optional + kSizeOfImage, lastEnd);
  const std::uint32_t initialized = *Read32(image.File, optional + kSizeOfInitializedData);
  Set32(out, optional + kSizeOfInitializedData, initialized - old.RawSize + newRawSize);
  Set32(out, image.DirectoriesOffset + kResourceDirectory * 8, old.VirtualAddress);
  Set32(out, image.DirectoriesOffset + kResourceDirectory * 8 + 4,
        static_cast<std::uint32_t>(resources.size()));
  Set32(out, optional + kCheckSum, PeChecksum(out, optional + kCheckSum));
  return out;
}

}  // namespace brand
