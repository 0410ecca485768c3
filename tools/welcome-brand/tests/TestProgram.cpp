/*
 * Builds small Windows programs, icon files, PNGs and bitmaps byte by byte in memory. MakeProgram
 * has the resources written first, because their size decides the plan that the Put functions then
 * follow as they fill a zeroed buffer. Fields that no function sets stay zero. AppendSignature
 * makes the buffer longer and records its old end, so it runs last. LauncherResources supplies a
 * typical resource list, made from LauncherVersion, MakeBitmap and MakePng.
 */
#include "TestProgram.h"

namespace brand::test {
namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::size_t kPeOffset = 0x80;

// Fills one 40-byte entry of the section table. The name may take at most 8 bytes, since the
// virtual size follows at offset 8; a shorter name is padded by the zeros already in the buffer.
void PutSectionHeader(TBytes& out, std::size_t at, const char* name, std::uint32_t virtualSize,
                      std::uint32_t address, std::uint32_t rawSize, std::uint32_t rawOffset) {
  for (std::size_t i = 0; name[i] != 0; ++i) out[at + i] = static_cast<std::uint8_t>(name[i]);
  Set32(out, at + 8, virtualSize);
  Set32(out, at + 12, address);
  Set32(out, at + 16, rawSize);
  Set32(out, at + 20, rawOffset);
  Set32(out, at + 36, 0x40000040);  // initialized data, readable
}

// Where a data directory's entry lies in the optional header.
std::size_t Directory(std::size_t directories, std::size_t index) { return directories + index * 8; }

// PNG stores numbers with the highest byte first, so 256 becomes 00 00 01 00.
void PutBigEndian(TBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data together, which is why
// both are gathered in one buffer first. A chunk without data still takes 12 bytes.
void PutChunk(TBytes& out, const char* type, const TBytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  TBytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, PngCrc32(typed));
}

TVersionBlock Text(const char* key, const char* value) {
  TBytes bytes;
  for (const char16_t c : Utf16(value)) Put16(bytes, c);
  Put16(bytes, 0);
  return {Utf16(key), true, bytes, {}};
}

// Where the parts of a test program lie, as its resources' size decides.
struct TProgramPlan {
  // Stays the first member, because PlanOf initializes the plan with the layout alone.
  TProgramLayout Layout;
  std::uint32_t ResourcesSize = 0;
  std::uint32_t ResourcesRawSize = 0;
  std::uint32_t RelocationsAddress = 0;
  std::size_t OptionalSize = 0;

  // The signature takes 4 bytes and the COFF header 20, so the optional header starts at 0x98.
  std::size_t OptionalHeader() const { return kPeOffset + 4 + 20; }
  // The added 4 is the directory count, which stands right before the entries. They start 96 bytes
  // into a PE32 optional header and 112 bytes into a PE32+ one.
  std::size_t Directories() const { return OptionalHeader() + (Layout.Pe32Plus ? 108 : 92) + 4; }
  // The table starts at 0x178 for PE32 and 0x188 for PE32+. Three entries of 40 bytes then end at
  // or before 0x200, well below .text at 0x400.
  std::size_t SectionTable() const { return OptionalHeader() + OptionalSize; }
};

TProgramPlan PlanOf(const TBytes& rsrc, TProgramLayout layout) {
  TProgramPlan plan{layout};
  plan.ResourcesSize = static_cast<std::uint32_t>(rsrc.size());
  plan.ResourcesRawSize = AlignUp(plan.ResourcesSize, kFileAlignment);
  // .reloc takes the first section boundary after the resources. With 0x1234 bytes of resources,
  // the raw size is 0x1400 and this address is 0x4000, from 0x3234 rounded up.
  plan.RelocationsAddress = AlignUp(kResourceAddress + plan.ResourcesSize, kSectionAlignment);
  // These are the 112 or 96 bytes before the directories plus 16 entries of 8 bytes.
  plan.OptionalSize = layout.Pe32Plus ? 240 : 224;
  return plan;
}

// The MZ stub's pointer, the PE signature and the COFF header.
void PutFileHeaders(TBytes& out, const TProgramPlan& plan) {
  out[0] = 'M';
  out[1] = 'Z';
  Set32(out, 0x3C, kPeOffset);
  // The signature's last two bytes are zero and already in the buffer.
  out[kPeOffset] = 'P';
  out[kPeOffset + 1] = 'E';
  const std::size_t coff = kPeOffset + 4;
  Set16(out, coff, plan.Layout.Pe32Plus ? 0x8664 : 0x14C);
  // The section count has to match the entries that PutSections writes: .reloc is the third.
  Set16(out, coff + 2, plan.Layout.Relocations ? 3 : 2);
  Set16(out, coff + 16, static_cast<std::uint16_t>(plan.OptionalSize));
}

// The optional header's fields that the brand reads or writes, and the resources' data directory.
void PutOptionalHeader(TBytes& out, const TProgramPlan& plan) {
  const std::size_t optional = plan.OptionalHeader();
  Set16(out, optional, plan.Layout.Pe32Plus ? 0x20B : 0x10B);
  Set32(out, optional + 8, plan.ResourcesRawSize + 0x200);
  Set32(out, optional + 32, kSectionAlignment);
  Set32(out, optional + 36, kFileAlignment);
  Set32(out, optional + 56,
        (plan.Layout.Relocations ? plan.RelocationsAddress : kResourceAddress) + kSectionAlignment);
  // The headers' size equals the file offset at which .text starts.
  Set32(out, optional + 60, 0x400);
  Set16(out, optional + 68, 2);
  Set32(out, plan.Directories() - 4, 16);
  // Entry 2 is the resource table; entries 4 and 5, set further below, are the certificate table
  // and the base relocations.
  Set32(out, Directory(plan.Directories(), 2), kResourceAddress);
  Set32(out, Directory(plan.Directories(), 2) + 4, plan.ResourcesSize);
}

// .text full of code bytes, .rsrc, and .reloc with its data directory when the layout has it.
void PutSections(TBytes& out, const TProgramPlan& plan, const TBytes& rsrc) {
  const std::size_t table = plan.SectionTable();
  PutSectionHeader(out, table, ".text", 0x200, kTextAddress, 0x200, 0x400);
  std::fill(out.begin() + 0x400, out.begin() + 0x600, kCodeByte);
  PutSectionHeader(out, table + 40, ".rsrc", plan.ResourcesSize, kResourceAddress, plan.ResourcesRawSize,
                   0x600);
  std::copy(rsrc.begin(), rsrc.end(), out.begin() + 0x600);
  if (!plan.Layout.Relocations) return;
  // .reloc follows the padded resources in the file. MakeProgram adds the same sizes for its
  // buffer, so a change here needs one there.
  const std::uint32_t raw = 0x600 + plan.ResourcesRawSize;
  PutSectionHeader(out, table + 80, ".reloc", 0x20, plan.RelocationsAddress, 0x200, raw);
  std::fill(out.begin() + raw, out.begin() + raw + 0x20, kRelocationByte);
  Set32(out, Directory(plan.Directories(), 5), plan.RelocationsAddress);
  Set32(out, Directory(plan.Directories(), 5) + 4, 0x20);
}

// A signature's certificate table, which lies after everything else and is found by its file offset.
void AppendSignature(TBytes& out, const TProgramPlan& plan) {
  // The offset must be taken before the resize, while the buffer's size is still the place where
  // the table will start.
  Set32(out, Directory(plan.Directories(), 4), static_cast<std::uint32_t>(out.size()));
  Set32(out, Directory(plan.Directories(), 4) + 4, 16);
  out.resize(out.size() + 16, 0x77);
}

}  // namespace

// Widens each char to one code unit, which is right for ASCII only.
std::u16string Utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

TBytes MakeProgram(const std::vector<TResource>& resources, TProgramLayout layout) {
  // Resource data is found by its address in the loaded image, so the writer needs the same
  // address that the section header and the directory state.
  const TBytes rsrc = WriteResources(resources, kResourceAddress);
  const TProgramPlan plan = PlanOf(rsrc, layout);
  // Headers, .text, padded resources and .reloc: with 0x1400 bytes of raw resources and
  // relocations that makes 0x1C00, and a signature brings it to 0x1C10.
  TBytes out(0x400 + 0x200 + plan.ResourcesRawSize + (layout.Relocations ? 0x200 : 0), 0);
  PutFileHeaders(out, plan);
  PutOptionalHeader(out, plan);
  PutSections(out, plan, rsrc);
  if (layout.Signature) AppendSignature(out, plan);
  return out;
}

TVersionBlock LauncherVersion() {
  // The fixed part comes to 13 values of 4 bytes, 52 in all: signature, structure version, two
  // versions of two values each, and seven zeros.
  TBytes fixed;
  Put32(fixed, 0xFEEF04BD);
  Put32(fixed, 0x00010000);
  for (int i = 0; i < 4; ++i) Put32(fixed, i % 2 == 0 ? 0x00010000 : 0);  // 1.0.0.0 twice
  for (int i = 0; i < 7; ++i) Put32(fixed, 0);
  // The key spells language 0x0409 and code page 0x04B0 in hex. The Translation value below holds
  // the same pair as numbers, 0x04B0 being 1200, so the two must change together.
  TVersionBlock table{Utf16("040904B0"), true, {}, {}};
  // The first element names std::pair so that the list's type can be deduced; the plain braces
  // after it convert to that type.
  for (const auto& [key, value] : {std::pair{"CompanyName", "the Welcome authors"},
                                   {"FileDescription", "Welcome page launcher"},
                                   {"FileVersion", "1.0.0.0"},
                                   {"InternalName", "Welcome"},
                                   {"LegalCopyright", "Copyright (c) the Welcome authors"},
                                   {"OriginalFilename", "Welcome.exe"},
                                   {"ProductName", "Welcome"},
                                   {"ProductVersion", "1.0.0.0"}})
    table.Children.push_back(Text(key, value));
  TBytes translation;
  Put16(translation, 0x0409);
  Put16(translation, 1200);
  TVersionBlock variables{Utf16("VarFileInfo"), true, {}, {{Utf16("Translation"), false, translation, {}}}};
  return {Utf16("VS_VERSION_INFO"), false, fixed, {{Utf16("StringFileInfo"), true, {}, {table}}, variables}};
}

std::vector<TResource> LauncherResources() {
  std::vector<TIconPicture> pictures(2);
  pictures[0] = {16, 16, 0, 1, 32, MakeBitmap(16, 16)};
  // A width and height of 0 stand for 256, as one byte cannot hold that number.
  pictures[1] = {0, 0, 0, 1, 32, MakePng(256, 256)};
  std::vector<TIconPicture> other = {{32, 32, 0, 1, 32, MakeBitmap(32, 32)}};
  const std::string manifest = "<?xml version=\"1.0\"?><assembly><dpiAware>true</dpiAware></assembly>";
  const auto english = TResourceId::Numbered(1033);
  const auto number = [](std::uint16_t value) { return TResourceId::Numbered(value); };
  const auto named = [](const char* name) {
    TResourceId id;
    id.Name = Utf16(name);
    return id;
  };
  std::vector<TResource> resources;
  const auto add = [&](std::uint16_t type, TResourceId name, TBytes data) {
    resources.push_back({number(type), std::move(name), english, 0, std::move(data)});
  };
  // The names 1 to 3 must agree with the numbers given to IconGroup below. Data is passed as a
  // copy here, because the pictures are still needed to make the groups.
  add(kIconResource, number(1), pictures[0].Data);
  add(kIconResource, number(2), pictures[1].Data);
  add(kIconResource, number(3), other[0].Data);
  add(kGroupIconResource, named("MAINICON"), IconGroup(pictures, 1));
  add(kGroupIconResource, named("OTHER"), IconGroup(other, 3));
  add(kManifestResource, number(1), TBytes(manifest.begin(), manifest.end()));
  add(kVersionResource, number(1), *WriteVersionInfo(LauncherVersion()));
  return resources;
}

TBytes MakePng(std::uint32_t width, std::uint32_t height) {
  TBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  // Bit depth 8 and color type 6 (RGB with alpha), then the default compression and filter and no
  // interlacing. With width and height the header has its 13 bytes.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  // Filler instead of a compressed stream, so a real decoder would not get a picture from it. The
  // whole PNG is 81 bytes, whatever its stated size.
  PutChunk(out, "IDAT", TBytes(24, 0x42));
  PutChunk(out, "IEND", {});
  return out;
}

TBytes MakeBitmap(std::uint32_t width, std::uint32_t height) {
  TBytes out;
  Put32(out, 40);
  Put32(out, width);
  // A bitmap inside an icon states twice its height, since the mask's rows are counted with the
  // color rows.
  Put32(out, height * 2);
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // Color takes 4 bytes a pixel; the mask takes one bit, each row padded to 4 bytes. For 16 x 16
  // that is 1024 + 64, and 1128 with the 40-byte header.
  out.resize(out.size() + std::size_t{width} * height * 4 + (std::size_t{width} + 31) / 32 * 4 * height,
             0x11);
  return out;
}

TBytes MakeIcon(const std::vector<TTestPicture>& pictures) {
  TBytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(pictures.size()));
  // The data starts after the 6-byte header and the 16-byte entries, so with two pictures the
  // first lies at 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (const TTestPicture& picture : pictures) {
    const auto size = static_cast<std::uint8_t>(picture.Size == 256 ? 0 : picture.Size);
    out.insert(out.end(), {size, size, 0, 0});
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(picture.Data.size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(picture.Data.size());
  }
  // The data must follow in the order of the entries, because the offsets above were summed in
  // that order.
  for (const TTestPicture& picture : pictures)
    out.insert(out.end(), picture.Data.begin(), picture.Data.end());
  return out;
}

}  // namespace brand::test
