// Feeds arbitrary bytes to welcome-brand's readers: as a program, its resource directory and version
// resources; as an icon file. Whatever parses must be written back to what it was read from.

#include <cstdint>
#include <cstdlib>

#include "Brand.h"
#include "IconFile.h"
#include "PeImage.h"
#include "ResourceTree.h"
#include "VersionInfo.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameResources(const std::vector<brand::TResource>& a, const std::vector<brand::TResource>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].Type == b[i].Type) || !(a[i].Name == b[i].Name) || !(a[i].Language == b[i].Language) ||
        a[i].Data != b[i].Data)
      return false;
  }
  return true;
}

std::vector<brand::TResource> Sorted(std::vector<brand::TResource> resources) {
  brand::SortResources(resources);
  return resources;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brand::TBytes input(data, data + size);
  std::string why;
  (void)brand::ReadIconFile(input, why);

  auto image = brand::ReadPeImage(input, why);
  if (!image) return 0;
  const brand::TPeSection* section = image->ResourceSection();
  if (section == nullptr) return 0;
  auto resources = brand::ReadResources(image->SectionData(*section), section->VirtualAddress, why);
  if (!resources) return 0;
  for (const brand::TResource& resource : *resources) {
    if (resource.Type == brand::TResourceId::Numbered(brand::kVersionResource)) {
      // Once written, a version resource reads back to the same bytes.
      const auto version = brand::ReadVersionInfo(resource.Data, why);
      const auto written = version ? brand::WriteVersionInfo(*version) : std::nullopt;
      if (!written) continue;
      const auto again = brand::ReadVersionInfo(*written, why);
      Require(again.has_value());
      Require(brand::WriteVersionInfo(*again) == written);
    }
  }
  // Laid out again, the same resources come back (duplicates, which the loader would never reach, go).
  const brand::TBytes written = brand::WriteResources(*resources, section->VirtualAddress);
  const auto again = brand::ReadResources(written, section->VirtualAddress, why);
  Require(again.has_value());
  Require(brand::WriteResources(*again, section->VirtualAddress) == written);

  // A brand that asks for nothing keeps every resource.
  if (const auto branded = brand::BrandProgram(input, {}, why)) {
    auto reread = brand::ReadPeImage(*branded, why);
    Require(reread.has_value());
    const brand::TPeSection* newSection = reread->ResourceSection();
    Require(newSection != nullptr);
    const auto after =
        brand::ReadResources(reread->SectionData(*newSection), newSection->VirtualAddress, why);
    Require(after.has_value());
    Require(SameResources(Sorted(*after), Sorted(*again)));
  }
  return 0;
}
