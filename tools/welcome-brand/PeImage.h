#pragma once
// A Windows program's file as far as its resources are concerned: the headers, the section table and
// the data directories, read with every offset checked, and the one change this tool makes, a new
// resource section in place of the old one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace brand {

struct TPeSection {
  std::string Name;
  std::uint32_t VirtualSize = 0;
  std::uint32_t VirtualAddress = 0;
  std::uint32_t RawSize = 0;
  std::uint32_t RawOffset = 0;
  std::size_t HeaderOffset = 0;  // where its entry in the section table is
};

struct TDataDirectory {
  std::uint32_t Address = 0;  // an RVA, except for the certificate table's file offset
  std::uint32_t Size = 0;
};

enum TDataDirectoryIndex : std::size_t {
  kResourceDirectory = 2,
  kCertificateTable = 4,
  kBaseRelocationTable = 5,
};

struct TPeImage {
  TBytes File;
  bool Pe32Plus = false;
  std::size_t OptionalHeaderOffset = 0;
  std::size_t DirectoriesOffset = 0;
  std::uint32_t DirectoryCount = 0;
  std::uint32_t SectionAlignment = 0;
  std::uint32_t FileAlignment = 0;
  std::vector<TPeSection> Sections;

  TDataDirectory Directory(std::size_t index) const;
  // The section that holds the resource directory, when there is one.
  const TPeSection* ResourceSection() const;
  // The section's bytes as the loader maps them, up to what the file holds.
  TByteSpan SectionData(const TPeSection& section) const;
};

// Reads the headers of a PE file; on a file that is not one, or whose headers or sections lie outside
// it, says why.
std::optional<TPeImage> ReadPeImage(TBytes file, std::string& why);

// The file with its resource section's contents replaced by the given ones, laid out for the section's
// address, and everything that depends on their size (the sections after it, the image size, the data
// directories, the checksum) updated. Only sections that nothing points into can follow the resource
// section, as the base relocations do in what the linker writes.
std::optional<TBytes> ReplaceResourceSection(const TPeImage& image, const TBytes& resources,
                                             std::string& why);

// The checksum the loader checks for drivers, over a file whose checksum field is at the given offset.
std::uint32_t PeChecksum(TByteSpan file, std::size_t checksumOffset);

}  // namespace brand
