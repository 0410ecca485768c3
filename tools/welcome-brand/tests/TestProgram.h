#pragma once
// Small Windows programs and icon files made in memory, laid out as the linker and icon tools lay
// them out, for the brand's tests.
#include <string>
#include <vector>

#include "Bytes.h"
#include "IconFile.h"
#include "ResourceTree.h"
#include "VersionInfo.h"

namespace brand::test {

constexpr std::uint32_t kTextAddress = 0x1000;
constexpr std::uint32_t kResourceAddress = 0x2000;
constexpr std::uint8_t kCodeByte = 0xCC;
constexpr std::uint8_t kRelocationByte = 0x5A;

struct TProgramLayout {
  bool Pe32Plus = false;
  bool Relocations = true;
  bool Signature = false;
};

// A program with .text, .rsrc and (optionally) .reloc, the resources given, and a signature's
// certificate table at its end when asked.
TBytes MakeProgram(const std::vector<TResource>& resources, TProgramLayout layout = {});

// The launcher's resources in small: the icon MAINICON (pictures 1 and 2), a second group OTHER
// (picture 3), the manifest and a version resource with the launcher's strings.
std::vector<TResource> LauncherResources();

TVersionBlock LauncherVersion();

// Pictures: a PNG (only its chunks are real) or a 32-bit bitmap with its mask.
TBytes MakePng(std::uint32_t width, std::uint32_t height);
TBytes MakeBitmap(std::uint32_t width, std::uint32_t height);
struct TTestPicture {
  std::uint32_t Size;  // width and height, 256 written as 0
  TBytes Data;
};
TBytes MakeIcon(const std::vector<TTestPicture>& pictures);

std::u16string Utf16(const std::string& ascii);

}  // namespace brand::test
