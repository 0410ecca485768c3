#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ImageCheck.h"
#include "TempDisc.h"

namespace welcome::check {
namespace {

using welcome::testing::TTempDisc;

// An image's first sectors: the system area, then one descriptor a sector, each named by its
// identifier after a type byte (an empty name leaves the sector blank).
std::string Image(const std::vector<std::string>& descriptors) {
  std::string image(std::size_t{16} * 2048, '\0');
  for (const std::string& identifier : descriptors) {
    std::string sector(2048, '\0');
    sector.replace(1, identifier.size(), identifier);
    image += sector;
  }
  return image;
}

TEST(DiscImage, IsToldByItsFirstDescriptor) {
  TTempDisc disc;
  disc.Write("disc.iso", Image({"CD001", "CD001"}));
  disc.Write("notes.iso", "not an image");
  disc.Write("blank.iso", Image({"", ""}));
  disc.MakeFolder("folder.iso");
  EXPECT_TRUE(IsDiscImageFile(disc.PathOf("disc.iso")));
  EXPECT_FALSE(IsDiscImageFile(disc.PathOf("notes.iso")));
  EXPECT_FALSE(IsDiscImageFile(disc.PathOf("blank.iso")));
  EXPECT_FALSE(IsDiscImageFile(disc.PathOf("folder.iso")));
  EXPECT_FALSE(IsDiscImageFile(disc.PathOf("none.iso")));
}

// A bridge image names UDF in the recognition sequence after its ISO 9660 descriptors; what follows the
// last descriptor (path tables, files) is never read as one.
TEST(DiscImage, CarriesUdfWhenTheRecognitionSequenceNamesIt) {
  const struct {
    std::vector<std::string> Descriptors;
    bool Udf;
  } cases[] = {
      {{"CD001", "CD001", "CD001", "BEA01", "NSR02", "TEA01"}, true},
      {{"CD001", "CD001", "BEA01", "NSR03", "TEA01"}, true},
      {{"CD001", "CD001", "CD001"}, false},
      {{"CD001", "CD001", "BEA01", "TEA01"}, false},
      {{"CD001", "CD001", "", "NSR02"}, false},
      {{"CD001"}, false},
  };
  for (const auto& c : cases) {
    TTempDisc disc;
    disc.Write("disc.iso", Image(c.Descriptors));
    EXPECT_EQ(CarriesUdf(disc.PathOf("disc.iso")), c.Udf) << c.Descriptors.size() << " descriptors";
  }
}

}  // namespace
}  // namespace welcome::check
