// The brand over small programs made in memory: what changes, what stays byte for byte, and the
// reason for every input it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Brand.h"
#include "PeImage.h"
#include "TestProgram.h"

namespace brand {
namespace {

using test::LauncherResources;
using test::MakeBitmap;
using test::MakeIcon;
using test::MakePng;
using test::MakeProgram;
using test::Utf16;

std::vector<TResource> Sorted(std::vector<TResource> resources) {
  SortResources(resources);
  return resources;
}

bool SameResource(const TResource& a, const TResource& b) {
  return a.Type == b.Type && a.Name == b.Name && a.Language == b.Language && a.CodePage == b.CodePage &&
         a.Data == b.Data;
}

std::vector<TResource> ResourcesOf(const TBytes& program) {
  std::string why;
  auto image = ReadPeImage(program, why);
  EXPECT_TRUE(image) << why;
  if (!image) return {};
  const TPeSection* section = image->ResourceSection();
  EXPECT_NE(section, nullptr);
  if (section == nullptr) return {};
  auto resources = ReadResources(image->SectionData(*section), section->VirtualAddress, why);
  EXPECT_TRUE(resources) << why;
  return resources ? Sorted(*resources) : std::vector<TResource>{};
}

const TResource* Find(const std::vector<TResource>& resources, std::uint16_t type, const TResourceId& name) {
  const auto found = std::ranges::find_if(
      resources, [&](const TResource& r) { return r.Type == TResourceId::Numbered(type) && r.Name == name; });
  return found == resources.end() ? nullptr : &*found;
}

std::string VersionString(const TResource& version, const char* name) {
  std::string why;
  const auto root = ReadVersionInfo(version.Data, why);
  for (const TVersionBlock& info : root->Children) {
    for (const TVersionBlock& table : info.Children) {
      for (const TVersionBlock& entry : table.Children) {
        if (entry.Key != Utf16(name)) continue;
        std::string text;
        for (std::size_t i = 0; i + 1 < entry.Value.size(); i += 2) {
          if (entry.Value[i] != 0) text.push_back(static_cast<char>(entry.Value[i]));
        }
        return text;
      }
    }
  }
  return "<none>";
}

TBytes SixSizes() {
  std::vector<test::TTestPicture> pictures;
  for (const std::uint32_t size : {16U, 24U, 32U, 48U, 64U})
    pictures.push_back({size, MakeBitmap(size, size)});
  pictures.push_back({256, MakePng(256, 256)});
  return MakeIcon(pictures);
}

TBrandRequest FullRequest() {
  TBrandRequest request;
  request.Icon = SixSizes();
  request.ProductName = "AcmePaint 5";
  request.Description = "AcmePaint installation disc";
  request.Company = "Acme Software";
  request.Copyright = "Copyright (c) 2027 Acme Software";
  request.ProductVersion = "5.2";
  request.FileVersion = "5.2.1.7";
  return request;
}

TEST(ResourceTree, WritesWhatItReads) {
  for (const std::uint32_t address : {0x2000U, 0x43F000U}) {
    const auto resources = Sorted(LauncherResources());
    const TBytes section = WriteResources(resources, address);
    std::string why;
    const auto read = ReadResources(section, address, why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->size(), resources.size());
    for (std::size_t i = 0; i < resources.size(); ++i)
      EXPECT_TRUE(SameResource(Sorted(*read)[i], resources[i])) << i;
    EXPECT_EQ(WriteResources(*read, address), section) << "the same resources give the same bytes";
  }
}

TEST(VersionInfo, WritesWhatItReads) {
  const TBytes written = *WriteVersionInfo(test::LauncherVersion());
  std::string why;
  const auto read = ReadVersionInfo(written, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(*WriteVersionInfo(*read), written);
}

TEST(Brand, ChangesTheIconAndStringsAndKeepsTheRest) {
  for (const bool pe32Plus : {false, true}) {
    SCOPED_TRACE(pe32Plus ? "PE32+" : "PE32");
    const TBytes input = MakeProgram(LauncherResources(), {.Pe32Plus = pe32Plus});
    std::string why;
    const auto output = BrandProgram(input, FullRequest(), why);
    ASSERT_TRUE(output) << why;
    const auto before = ResourcesOf(input);
    const auto after = ResourcesOf(*output);

    const TResource* version = Find(after, kVersionResource, TResourceId::Numbered(1));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(VersionString(*version, "ProductName"), "AcmePaint 5");
    EXPECT_EQ(VersionString(*version, "FileDescription"), "AcmePaint installation disc");
    EXPECT_EQ(VersionString(*version, "CompanyName"), "Acme Software");
    EXPECT_EQ(VersionString(*version, "LegalCopyright"), "Copyright (c) 2027 Acme Software");
    EXPECT_EQ(VersionString(*version, "ProductVersion"), "5.2");
    EXPECT_EQ(VersionString(*version, "FileVersion"), "5.2.1.7");
    EXPECT_EQ(VersionString(*version, "OriginalFilename"), "Welcome.exe") << "strings not asked for stay";
    const auto root = ReadVersionInfo(version->Data, why);
    EXPECT_EQ(*Read32(root->Value, 8), 0x00050002U);
    EXPECT_EQ(*Read32(root->Value, 12), 0x00010007U);
    EXPECT_EQ(*Read32(root->Value, 16), 0x00050002U);
    EXPECT_EQ(*Read32(root->Value, 20), 0x00000000U);

    const TResource* group = Find(after, kGroupIconResource, {Utf16("MAINICON"), 0});
    ASSERT_NE(group, nullptr);
    const auto members = IconGroupMembers(group->Data);
    ASSERT_EQ(members->size(), 6U);
    for (const std::uint16_t id : *members)
      EXPECT_NE(Find(after, kIconResource, TResourceId::Numbered(id)), nullptr) << id;
    EXPECT_EQ(Find(after, kIconResource, TResourceId::Numbered(1)), nullptr) << "the old pictures go";
    EXPECT_EQ(Find(after, kIconResource, TResourceId::Numbered(2)), nullptr);
    // The other group, its picture and the manifest are kept byte for byte.
    for (const auto& [type, name] : {std::pair{kIconResource, TResourceId::Numbered(3)},
                                     {kGroupIconResource, TResourceId{Utf16("OTHER"), 0}},
                                     {kManifestResource, TResourceId::Numbered(1)}}) {
      ASSERT_NE(Find(after, type, name), nullptr);
      EXPECT_TRUE(SameResource(*Find(after, type, name), *Find(before, type, name))) << type;
    }

    // The code stays; the relocations move with the larger resources and their directory with them.
    const auto image = ReadPeImage(*output, why);
    ASSERT_TRUE(image) << why;
    EXPECT_TRUE(std::all_of(output->begin() + 0x400, output->begin() + 0x600,
                            [](auto b) { return b == test::kCodeByte; }));
    const TPeSection& relocations = image->Sections.back();
    EXPECT_EQ(image->Directory(kBaseRelocationTable).Address, relocations.VirtualAddress);
    EXPECT_GT(relocations.VirtualAddress,
              image->Sections[1].VirtualAddress + image->Sections[1].VirtualSize - 1);
    EXPECT_EQ(relocations.VirtualAddress % image->SectionAlignment, 0U);
    EXPECT_EQ(relocations.RawOffset % image->FileAlignment, 0U);
    EXPECT_EQ(output->at(relocations.RawOffset), test::kRelocationByte);
    EXPECT_EQ(*Read32(*output, image->OptionalHeaderOffset + 56),
              AlignUp(relocations.VirtualAddress + relocations.VirtualSize, image->SectionAlignment));
    EXPECT_EQ(*Read32(*output, image->OptionalHeaderOffset + 64),
              PeChecksum(*output, image->OptionalHeaderOffset + 64));

    EXPECT_EQ(*BrandProgram(input, FullRequest(), why), *output) << "the same inputs give the same bytes";
  }
}

TEST(Brand, WithNothingAskedKeepsEveryResource) {
  const TBytes input = MakeProgram(LauncherResources(), {.Relocations = false});
  std::string why;
  const auto output = BrandProgram(input, {}, why);
  ASSERT_TRUE(output) << why;
  const auto before = ResourcesOf(input);
  const auto after = ResourcesOf(*output);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(SameResource(after[i], before[i])) << i;
}

TEST(Brand, AcceptsOneToFourNumbers) {
  for (const auto& [text, expected] : {std::pair{"5", TVersionNumbers{5, 0, 0, 0}},
                                       {"5.2.1", TVersionNumbers{5, 2, 1, 0}},
                                       {"65535.0.0.1", TVersionNumbers{65535, 0, 0, 1}}}) {
    std::string why;
    EXPECT_EQ(ParseVersionNumbers(text, why), expected) << text;
  }
}

struct TBadInput {
  const char* Name;
  std::function<void(TBytes& program, TBrandRequest& request)> Spoil;
  const char* Reason;  // a part of the message
};

TBytes WithPicture(const TBytes& picture, std::uint32_t size = 48) {
  return MakeIcon({{16, MakeBitmap(16, 16)}, {size, picture}});
}

TEST(Brand, RefusesBadInputsWithTheReason) {
  const std::vector<TBadInput> cases = {
      {"empty file", [](TBytes& p, TBrandRequest&) { p.clear(); }, "is not a Windows program (no MZ header)"},
      {"text file", [](TBytes& p, TBrandRequest&) { p.assign(200, 'x'); },
       "is not a Windows program (no MZ header)"},
      {"no PE signature", [](TBytes& p, TBrandRequest&) { p[0x81] = 'X'; }, "no PE signature"},
      {"header beyond the end", [](TBytes& p, TBrandRequest&) { Set32(p, 0x3C, 0x7FFFFFF0); },
       "is truncated"},
      {"cut in the sections", [](TBytes& p, TBrandRequest&) { p.resize(p.size() / 2); },
       "is truncated: section"},
      {"cut in the headers", [](TBytes& p, TBrandRequest&) { p.resize(0x100); }, "is truncated"},
      {"odd alignment", [](TBytes& p, TBrandRequest&) { Set32(p, 0x80 + 24 + 36, 0x300); }, "alignments"},
      {"signed", [](TBytes& p, TBrandRequest&) { p = MakeProgram(LauncherResources(), {.Signature = true}); },
       "is signed: a signature covers the file's bytes"},
      {"no resources", [](TBytes& p, TBrandRequest&) { Set32(p, 0x80 + 24 + 96 + 16, 0); },
       "has no resource section"},
      {"directory entries beyond the section",
       [](TBytes& p, TBrandRequest&) { Set16(p, 0x600 + 14, 0xFFFF); },
       "resource section that does not parse"},
      {"directory that points at itself",
       [](TBytes& p, TBrandRequest&) { Set32(p, 0x600 + 20, 0x80000000U); }, "reached twice"},
      {"data outside the section",
       [](TBytes& p, TBrandRequest&) {
         // The first data entry follows the directories and names: find it by its size field.
         const auto resources = LauncherResources();
         for (std::size_t at = 0x600; at + 16 < p.size(); at += 4) {
           if (Read32(p, at) && *Read32(p, at) >= test::kResourceAddress &&
               *Read32(p, at) < test::kResourceAddress + 0x1000 &&
               Read32(p, at + 4) == resources[0].Data.size()) {
             Set32(p, at, 0x900000);
             return;
           }
         }
       },
       "data lies outside its section"},
      {"not an icon file", [](TBytes&, TBrandRequest& r) { r.Icon = TBytes(64, 'i'); },
       "is not an icon file"},
      {"icon without pictures", [](TBytes&, TBrandRequest& r) { r.Icon = MakeIcon({}); },
       "holds no pictures"},
      {"icon cut short", [](TBytes&, TBrandRequest& r) { r.Icon->resize(r.Icon->size() - 100); },
       "lies beyond the end of the file"},
      {"picture that is neither", [](TBytes&, TBrandRequest& r) { r.Icon = WithPicture(TBytes(600, 0x33)); },
       "picture 2 (48x48) is neither a PNG nor a bitmap"},
      {"PNG with a wrong checksum",
       [](TBytes&, TBrandRequest& r) {
         TBytes png = MakePng(48, 48);
         png[40] ^= 1;
         r.Icon = WithPicture(png);
       },
       "is not a valid PNG (a chunk's checksum is wrong)"},
      {"PNG cut short",
       [](TBytes&, TBrandRequest& r) {
         TBytes png = MakePng(48, 48);
         png.resize(40);
         r.Icon = WithPicture(png);
       },
       "is not a whole PNG"},
      {"PNG of another size", [](TBytes&, TBrandRequest& r) { r.Icon = WithPicture(MakePng(64, 64)); },
       "is a PNG of 64x64 pixels where the icon says 48x48"},
      {"PNG without its header",
       [](TBytes&, TBrandRequest& r) {
         TBytes png = MakePng(48, 48);
         png.erase(png.begin() + 8, png.begin() + 33);
         r.Icon = WithPicture(png);
       },
       "does not start with its header chunk"},
      {"bitmap cut short",
       [](TBytes&, TBrandRequest& r) {
         TBytes bmp = MakeBitmap(48, 48);
         bmp.resize(500);
         r.Icon = WithPicture(bmp);
       },
       "is a bitmap cut short"},
      {"bitmap of another size", [](TBytes&, TBrandRequest& r) { r.Icon = WithPicture(MakeBitmap(32, 32)); },
       "is a bitmap of 32x32 pixels where the icon says 48x48"},
      {"string too long", [](TBytes&, TBrandRequest& r) { r.Company = std::string(256, 'a'); },
       "the CompanyName is too long: 256 characters, at most 255"},
      {"string not UTF-8", [](TBytes&, TBrandRequest& r) { r.ProductName = "Acme\xff"; },
       "the ProductName is not UTF-8 text"},
      {"five numbers", [](TBytes&, TBrandRequest& r) { r.FileVersion = "1.2.3.4.5"; },
       "the file version \"1.2.3.4.5\" is not one to four numbers"},
      {"number too large", [](TBytes&, TBrandRequest& r) { r.ProductVersion = "70000"; },
       "the product version \"70000\""},
      {"words", [](TBytes&, TBrandRequest& r) { r.ProductVersion = "5.2 beta"; },
       "is not one to four numbers"},
      {"empty version", [](TBytes&, TBrandRequest& r) { r.FileVersion = ""; }, "is not one to four numbers"},
  };
  for (const TBadInput& bad : cases) {
    TBytes program = MakeProgram(LauncherResources());
    TBrandRequest request = FullRequest();
    bad.Spoil(program, request);
    std::string why;
    EXPECT_FALSE(BrandProgram(program, request, why)) << bad.Name;
    EXPECT_NE(why.find(bad.Reason), std::string::npos) << bad.Name << ": " << why;
  }
}

TEST(Brand, RefusesToMoveRelocationsThatSomethingElsePointsInto) {
  // The debug directory in the relocations' section would be left behind when the section moves.
  TBytes program = MakeProgram(LauncherResources());
  const std::size_t relocations = 0x80 + 24 + 96 + 40;  // the data directories' entries 5 and 6
  const std::size_t debug = relocations + 8;
  Set32(program, debug, *Read32(program, relocations) + 0x10);
  Set32(program, debug + 4, 0x10);
  std::string why;
  EXPECT_FALSE(BrandProgram(program, FullRequest(), why));
  EXPECT_NE(why.find("which another part of the file points into"), std::string::npos) << why;
}

TEST(Brand, RefusesAResourceSectionThatCannotGrow) {
  // A section after the resources that is not the relocations: the loader would find it elsewhere.
  TBytes program = MakeProgram(LauncherResources());
  Set32(program, 0x80 + 24 + 96 + 5 * 8, 0);
  Set32(program, 0x80 + 24 + 96 + 5 * 8 + 4, 0);
  std::string why;
  EXPECT_FALSE(BrandProgram(program, FullRequest(), why));
  EXPECT_NE(why.find("after its resource section"), std::string::npos) << why;
}

}  // namespace
}  // namespace brand
