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

struct PeSection {
  std::string name;
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawOffset = 0;
  std::size_t headerOffset = 0;  // where its entry in the section table is
};

struct DataDirectory {
  std::uint32_t address = 0;  // an RVA, except for the certificate table's file offset
  std::uint32_t size = 0;
};

enum DataDirectoryIndex : std::size_t {
  kResourceDirectory = 2,
  kCertificateTable = 4,
  kBaseRelocationTable = 5,
};

struct PeImage {
  Bytes file;
  bool pe32Plus = false;
  std::size_t optionalHeaderOffset = 0;
  std::size_t directoriesOffset = 0;
  std::uint32_t directoryCount = 0;
  std::uint32_t sectionAlignment = 0;
  std::uint32_t fileAlignment = 0;
  std::vector<PeSection> sections;

  DataDirectory Directory(std::size_t index) const;
  // The section that holds the resource directory, when there is one.
  const PeSection* ResourceSection() const;
  // The section's bytes as the loader maps them, up to what the file holds.
  ByteSpan SectionData(const PeSection& section) const;
};

// Reads the headers of a PE file; on a file that is not one, or whose headers or sections lie outside
// it, says why.
std::optional<PeImage> ReadPeImage(Bytes file, std::string& why);

// The file with its resource section's contents replaced by the given ones, laid out for the section's
// address, and everything that depends on their size (the sections after it, the image size, the data
// directories, the checksum) updated. Only sections that nothing points into can follow the resource
// section, as the base relocations do in what the linker writes.
std::optional<Bytes> ReplaceResourceSection(const PeImage& image, const Bytes& resources, std::string& why);

// The checksum the loader checks for drivers, over a file whose checksum field is at the given offset.
std::uint32_t PeChecksum(ByteSpan file, std::size_t checksumOffset);

}  // namespace brand
