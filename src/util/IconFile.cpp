#include "util/IconFile.h"

#include <cstdint>

namespace welcome {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// The largest picture either system draws as an icon.
constexpr std::uint32_t kMaxSide = 256;

std::uint32_t Little(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A PNG picture: its signature, then the header chunk with the size.
std::string ReadPng(std::string_view data, TIconPicture& picture) {
  if (data.size() < 33 || data.substr(12, 4) != "IHDR") return "is a PNG picture without its header";
  const std::uint32_t width = Big32(data, 16);
  const std::uint32_t height = Big32(data, 20);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return "is a PNG picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  picture.Width = static_cast<int>(width);
  picture.Height = static_cast<int>(height);
  picture.Png = true;
  return {};
}

// A device-independent bitmap: the colour picture, twice as high as the icon for the mask below it.
std::string ReadBitmap(std::string_view data, TIconPicture& picture) {
  // The three sizes the bitmap header has had: the first, version 4 and version 5.
  const std::uint32_t headerSize = data.size() < kBitmapHeaderSize ? 0 : Little(data, 0, 4);
  if (headerSize != kBitmapHeaderSize && headerSize != 108 && headerSize != 124)
    return "has neither a PNG nor a bitmap header";
  const auto width = static_cast<std::int32_t>(Little(data, 4, 4));
  const auto doubleHeight = static_cast<std::int32_t>(Little(data, 8, 4));
  const std::uint32_t planes = Little(data, 12, 2);
  const std::uint32_t bits = Little(data, 14, 2);
  const std::uint32_t compression = Little(data, 16, 4);
  const std::uint32_t coloursUsed = Little(data, 32, 4);
  if (width <= 0 || width > static_cast<std::int32_t>(kMaxSide) || doubleHeight <= 0 ||
      doubleHeight > static_cast<std::int32_t>(2 * kMaxSide) || doubleHeight % 2 != 0)
    return "is a bitmap of " + std::to_string(width) + " x " + std::to_string(doubleHeight / 2) + " pixels";
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
      compression != 0)
    return "is a bitmap in a form icons do not take";
  const std::uint32_t height = static_cast<std::uint32_t>(doubleHeight) / 2;
  const std::uint64_t palette = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : 1U << bits) : 0;
  if (palette > 256) return "has a palette of " + std::to_string(palette) + " colours";
  const std::uint64_t colourRow = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t maskRow = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  const std::uint64_t needed = headerSize + palette * 4 + (colourRow + maskRow) * height;
  if (needed > data.size()) return "ends before its pixels do";
  picture.Width = width;
  picture.Height = static_cast<int>(height);
  picture.BitCount = static_cast<int>(bits);
  return {};
}

}  // namespace

TIconFileReading ReadIconFile(std::string_view bytes) {
  TIconFileReading reading;
  const auto fail = [&reading](std::string fault) {
    reading.Pictures.clear();
    reading.Fault = std::move(fault);
    return reading;
  };
  if (bytes.size() > kMaxIconFileBytes) return fail("it is larger than an icon file can be");
  if (bytes.size() < kDirectorySize || Little(bytes, 0, 2) != 0 || Little(bytes, 2, 2) != 1)
    return fail("it does not begin as an icon file does");
  const std::uint32_t count = Little(bytes, 4, 2);
  if (count == 0) return fail("it holds no pictures");
  if (kDirectorySize + count * kEntrySize > bytes.size()) return fail("it ends inside its list of pictures");
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = kDirectorySize + i * kEntrySize;
    TIconPicture picture;
    picture.Size = Little(bytes, entry + 8, 4);
    picture.Offset = Little(bytes, entry + 12, 4);
    const std::string which = "picture " + std::to_string(i + 1) + " ";
    if (picture.Offset < kDirectorySize + count * kEntrySize || picture.Offset > bytes.size() ||
        picture.Size > bytes.size() - picture.Offset)
      return fail(which + "lies outside the file");
    const std::string_view data = bytes.substr(picture.Offset, picture.Size);
    const std::string fault =
        data.starts_with(kPngSignature) ? ReadPng(data, picture) : ReadBitmap(data, picture);
    if (!fault.empty()) return fail(which + fault);
    reading.Pictures.push_back(picture);
  }
  return reading;
}

std::string SinglePictureIconFile(std::string_view bytes, const TIconPicture& picture) {
  const auto put = [](std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  std::string file;
  put(file, 0, 2);
  put(file, 1, 2);
  put(file, 1, 2);
  // The sizes as the directory writes them: 0 stands for 256.
  put(file, static_cast<std::uint32_t>(picture.Width) & 0xFF, 1);
  put(file, static_cast<std::uint32_t>(picture.Height) & 0xFF, 1);
  put(file, 0, 1);
  put(file, 0, 1);
  put(file, 1, 2);
  put(file, static_cast<std::uint32_t>(picture.BitCount), 2);
  put(file, static_cast<std::uint32_t>(picture.Size), 4);
  put(file, static_cast<std::uint32_t>(kDirectorySize + kEntrySize), 4);
  file.append(bytes.substr(picture.Offset, picture.Size));
  return file;
}

}  // namespace welcome
