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

DataDirectory PeImage::Directory(std::size_t index) const {
  if (index >= directoryCount) return {};
  const std::size_t at = directoriesOffset + index * 8;
  return {Read32(file, at).value_or(0), Read32(file, at + 4).value_or(0)};
}

const PeSection* PeImage::ResourceSection() const {
  const DataDirectory resources = Directory(kResourceDirectory);
  if (resources.address == 0 || resources.size == 0) return nullptr;
  for (const PeSection& section : sections) {
    if (resources.address >= section.virtualAddress &&
        resources.address - section.virtualAddress < std::max(section.virtualSize, section.rawSize))
      return &section;
  }
  return nullptr;
}

ByteSpan PeImage::SectionData(const PeSection& section) const {
  if (section.rawSize == 0) return {};
  const std::uint32_t size =
      section.virtualSize == 0 ? section.rawSize : std::min(section.virtualSize, section.rawSize);
  return ByteSpan(file).subspan(section.rawOffset, size);
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
std::optional<PeImage> ReadPeImage(Bytes file, std::string& why) {
  PeImage image;
  image.file = std::move(file);
  const ByteSpan data = image.file;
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
  image.optionalHeaderOffset = coff + kCoffHeaderSize;
  const auto magic = Read16(data, image.optionalHeaderOffset);
  if (!magic || !Fits(data, image.optionalHeaderOffset, optionalSize)) {
    why = "is truncated: its optional header lies beyond the end of the file";
    return std::nullopt;
  }
  if (*magic != kPe32Magic && *magic != kPe32PlusMagic) {
    why = "is not a Windows program (unknown optional header)";
    return std::nullopt;
  }
  image.pe32Plus = *magic == kPe32PlusMagic;
  const std::size_t countOffset = image.pe32Plus ? 108 : 92;
  image.directoriesOffset = image.optionalHeaderOffset + countOffset + 4;
  if (optionalSize < countOffset + 4) {
    why = "has an optional header too short for its data directories";
    return std::nullopt;
  }
  image.directoryCount =
      std::min<std::uint32_t>(*Read32(data, image.optionalHeaderOffset + countOffset),
                              static_cast<std::uint32_t>((optionalSize - countOffset - 4) / 8));
  image.sectionAlignment = *Read32(data, image.optionalHeaderOffset + kSectionAlignment);
  image.fileAlignment = *Read32(data, image.optionalHeaderOffset + kFileAlignment);
  if (!IsPowerOfTwo(image.sectionAlignment) || !IsPowerOfTwo(image.fileAlignment) ||
      image.fileAlignment > image.sectionAlignment) {
    why = "has section and file alignments that are not powers of two, the file's no larger";
    return std::nullopt;
  }
  const std::size_t table = image.optionalHeaderOffset + optionalSize;
  if (!Fits(data, table, std::size_t{sectionCount} * kSectionHeaderSize)) {
    why = "is truncated: its section table lies beyond the end of the file";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::size_t at = table + i * kSectionHeaderSize;
    PeSection section;
    for (std::size_t c = 0; c < 8 && data[at + c] != 0; ++c) section.name += static_cast<char>(data[at + c]);
    section.virtualSize = *Read32(data, at + 8);
    section.virtualAddress = *Read32(data, at + 12);
    section.rawSize = *Read32(data, at + 16);
    section.rawOffset = *Read32(data, at + 20);
    section.headerOffset = at;
    if (section.rawSize != 0 && !Fits(data, section.rawOffset, section.rawSize)) {
      why = "is truncated: section " + section.name + " ends beyond the end of the file";
      return std::nullopt;
    }
    if (section.rawSize != 0 && section.rawOffset < table + std::size_t{sectionCount} * kSectionHeaderSize) {
      why = "has section " + section.name + " inside its headers";
      return std::nullopt;
    }
    image.sections.push_back(section);
  }
  return image;
}

std::uint32_t PeChecksum(ByteSpan file, std::size_t checksumOffset) {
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
std::optional<Bytes> ReplaceResourceSection(const PeImage& image, const Bytes& resources, std::string& why) {
  const PeSection* found = image.ResourceSection();
  if (found == nullptr) {
    why = "has no resource section";
    return std::nullopt;
  }
  const PeSection& old = *found;
  if (image.Directory(kResourceDirectory).address != old.virtualAddress) {
    why = "has a resource directory that does not start its section";
    return std::nullopt;
  }
  // Sections after the resources move with its new size: only the base relocations may, since nothing
  // points into them but their data directory. (The linker puts them last.)
  const DataDirectory relocations = image.Directory(kBaseRelocationTable);
  std::vector<const PeSection*> following;
  for (const PeSection& section : image.sections) {
    if (section.virtualAddress <= old.virtualAddress) continue;
    const bool holdsRelocations = relocations.size != 0 && relocations.address >= section.virtualAddress &&
                                  relocations.address - section.virtualAddress < section.virtualSize;
    if (!holdsRelocations) {
      why = "has section " + section.name + " after its resource section, which cannot be moved";
      return std::nullopt;
    }
    // Nothing else may point into it: the certificate table gives a file offset, not an address.
    for (std::size_t index = 0; index < image.directoryCount; ++index) {
      const DataDirectory other = image.Directory(index);
      if (index == kBaseRelocationTable || index == kCertificateTable || other.size == 0) continue;
      if (other.address >= section.virtualAddress &&
          other.address - section.virtualAddress < section.virtualSize) {
        why = "has section " + section.name +
              " after its resource section, which another part of the file points into";
        return std::nullopt;
      }
    }
    if (section.rawOffset < old.rawOffset + old.rawSize) {
      why = "has sections whose data is not in the order of their addresses";
      return std::nullopt;
    }
    following.push_back(&section);
  }
  std::ranges::sort(following, {}, &PeSection::virtualAddress);
  // The file is cut at the resources' data: every other section's data must lie before it.
  for (const PeSection& section : image.sections) {
    if (&section == &old || section.rawSize == 0 || std::ranges::find(following, &section) != following.end())
      continue;
    if (section.rawOffset + section.rawSize > old.rawOffset) {
      why = "has sections whose data is not in the order of their addresses";
      return std::nullopt;
    }
  }

  const std::uint32_t oldRawEnd = old.rawOffset + old.rawSize;
  const std::uint32_t newRawSize = AlignUp(static_cast<std::uint32_t>(resources.size()), image.fileAlignment);
  Bytes out(image.file.begin(), image.file.begin() + old.rawOffset);
  out.insert(out.end(), resources.begin(), resources.end());
  out.resize(old.rawOffset + newRawSize, 0);

  Set32(out, old.headerOffset + 8, static_cast<std::uint32_t>(resources.size()));
  Set32(out, old.headerOffset + 16, newRawSize);
  std::uint32_t nextAddress =
      AlignUp(old.virtualAddress + static_cast<std::uint32_t>(resources.size()), image.sectionAlignment);
  std::uint32_t lastEnd = nextAddress;
  std::uint32_t rawEnd = oldRawEnd;
  for (const PeSection* section : following) {
    const std::uint32_t shift = nextAddress - section->virtualAddress;  // wraps when it moves down
    const std::uint32_t newRawOffset = static_cast<std::uint32_t>(out.size());
    const ByteSpan data = ByteSpan(image.file).subspan(section->rawOffset, section->rawSize);
    out.insert(out.end(), data.begin(), data.end());
    Set32(out, section->headerOffset + 12, nextAddress);
    Set32(out, section->headerOffset + 20, section->rawSize == 0 ? 0 : newRawOffset);
    if (relocations.address >= section->virtualAddress &&
        relocations.address - section->virtualAddress < section->virtualSize)
      Set32(out, image.directoriesOffset + kBaseRelocationTable * 8, relocations.address + shift);
    rawEnd = std::max(rawEnd, section->rawOffset + section->rawSize);
    lastEnd = AlignUp(nextAddress + std::max(section->virtualSize, section->rawSize), image.sectionAlignment);
    nextAddress = lastEnd;
  }
  // What follows the last section (no certificate: signed files are refused before) stays at the end.
  const ByteSpan rest = ByteSpan(image.file).subspan(std::min<std::size_t>(rawEnd, image.file.size()));
  out.insert(out.end(), rest.begin(), rest.end());

  const std::size_t optional = image.optionalHeaderOffset;
  Set32(out, optional + kSizeOfImage, lastEnd);
  const std::uint32_t initialized = *Read32(image.file, optional + kSizeOfInitializedData);
  Set32(out, optional + kSizeOfInitializedData, initialized - old.rawSize + newRawSize);
  Set32(out, image.directoriesOffset + kResourceDirectory * 8, old.virtualAddress);
  Set32(out, image.directoriesOffset + kResourceDirectory * 8 + 4,
        static_cast<std::uint32_t>(resources.size()));
  Set32(out, optional + kCheckSum, PeChecksum(out, optional + kCheckSum));
  return out;
}

}  // namespace brand
