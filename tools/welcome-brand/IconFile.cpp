#include "IconFile.h"

#include <array>

namespace brand {
namespace {

constexpr std::size_t kFileHeaderSize = 6;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Pixels(std::uint8_t size) { return size == 0 ? 256 : size; }

bool IsPng(TByteSpan data) {
  return data.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

// A PNG is whole when its chunks, each with a right checksum, run from IHDR to IEND within the data.
bool CheckPng(TByteSpan data, std::uint32_t width, std::uint32_t height, std::string& why) {
  std::size_t at = kPngSignature.size();
  bool first = true;
  while (true) {
    const auto length = Read32BigEndian(data, at);
    if (!length || !Fits(data, at + 8, std::size_t{*length} + 4)) {
      why = "is not a whole PNG (it ends inside a chunk)";
      return false;
    }
    const TByteSpan typeAndData = data.subspan(at + 4, 4 + std::size_t{*length});
    if (PngCrc32(typeAndData) != *Read32BigEndian(data, at + 8 + *length)) {
      why = "is not a valid PNG (a chunk's checksum is wrong)";
      return false;
    }
    const std::string type(typeAndData.begin(), typeAndData.begin() + 4);
    if (first) {
      if (type != "IHDR" || *length != 13) {
        why = "is not a valid PNG (it does not start with its header chunk)";
        return false;
      }
      const std::uint32_t pngWidth = *Read32BigEndian(data, at + 8);
      const std::uint32_t pngHeight = *Read32BigEndian(data, at + 12);
      if (pngWidth != width || pngHeight != height) {
        why = "is a PNG of " + std::to_string(pngWidth) + "x" + std::to_string(pngHeight) +
              " pixels where the icon says " + std::to_string(width) + "x" + std::to_string(height);
        return false;
      }
      first = false;
    }
    if (type == "IEND") return true;
    at += 12 + std::size_t{*length};
  }
}

// A bitmap picture: its header, colour table, colour pixels and mask, all within the data.
bool CheckBitmap(TByteSpan data, std::uint32_t width, std::uint32_t height, TIconPicture& picture,
                 std::string& why) {
  const auto headerSize = Read32(data, 0);
  if (!headerSize || (*headerSize != 40 && *headerSize != 108 && *headerSize != 124) ||
      !Fits(data, 0, *headerSize)) {
    why = "is neither a PNG nor a bitmap";
    return false;
  }
  const std::uint32_t bitmapWidth = *Read32(data, 4);
  const std::uint32_t bitmapHeight = *Read32(data, 8);  // the colour pixels and the mask, one above the other
  const std::uint16_t planes = *Read16(data, 12);
  const std::uint16_t bits = *Read16(data, 14);
  const std::uint32_t coloursUsed = *Read32(data, 32);
  if (bitmapWidth != width || bitmapHeight != 2 * height) {
    why = "is a bitmap of " + std::to_string(bitmapWidth) + "x" + std::to_string(bitmapHeight / 2) +
          " pixels where the icon says " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    why = "is a bitmap of a kind icons do not use (" + std::to_string(bits) + " bits a pixel)";
    return false;
  }
  const std::uint64_t palette =
      bits <= 8 ? (coloursUsed != 0 && coloursUsed < (1U << bits) ? coloursUsed : 1U << bits) : coloursUsed;
  const std::uint64_t colourRow = (std::uint64_t{width} * bits + 31) / 32 * 4;
  const std::uint64_t maskRow = (std::uint64_t{width} + 31) / 32 * 4;
  const std::uint64_t needed = *headerSize + palette * 4 + (colourRow + maskRow) * height;
  if (needed > data.size()) {
    why = "is a bitmap cut short (" + std::to_string(data.size()) + " bytes of the " +
          std::to_string(needed) + " it needs)";
    return false;
  }
  if (picture.BitCount == 0) picture.BitCount = bits;
  if (picture.Planes == 0) picture.Planes = 1;
  return true;
}

}  // namespace

std::uint32_t PngCrc32(TByteSpan data) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const std::uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

std::optional<std::vector<TIconPicture>> ReadIconFile(TByteSpan file, std::string& why) {
  const auto reserved = Read16(file, 0);
  const auto kind = Read16(file, 2);
  const auto count = Read16(file, 4);
  if (!reserved || !kind || !count || *reserved != 0 || *kind != 1) {
    why = "is not an icon file (.ico)";
    return std::nullopt;
  }
  if (*count == 0) {
    why = "holds no pictures";
    return std::nullopt;
  }
  if (!Fits(file, kFileHeaderSize, std::size_t{*count} * kFileEntrySize)) {
    why = "is cut short: its list of pictures runs past the end of the file";
    return std::nullopt;
  }
  std::vector<TIconPicture> pictures;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t entry = kFileHeaderSize + i * kFileEntrySize;
    TIconPicture picture;
    picture.Width = file[entry];
    picture.Height = file[entry + 1];
    picture.Colours = file[entry + 2];
    picture.Planes = *Read16(file, entry + 4);
    picture.BitCount = *Read16(file, entry + 6);
    const std::uint32_t size = *Read32(file, entry + 8);
    const std::uint32_t offset = *Read32(file, entry + 12);
    const std::string which = "picture " + std::to_string(i + 1) + " (" +
                              std::to_string(Pixels(picture.Width)) + "x" +
                              std::to_string(Pixels(picture.Height)) + ") ";
    if (size == 0 || !Fits(file, offset, size)) {
      why = which + "lies beyond the end of the file";
      return std::nullopt;
    }
    const TByteSpan data = file.subspan(offset, size);
    std::string fault;
    const bool good = IsPng(data)
                          ? CheckPng(data, Pixels(picture.Width), Pixels(picture.Height), fault)
                          : CheckBitmap(data, Pixels(picture.Width), Pixels(picture.Height), picture, fault);
    if (!good) {
      why = which + fault;
      return std::nullopt;
    }
    if (IsPng(data) && picture.BitCount == 0) picture.BitCount = 32;
    if (IsPng(data) && picture.Planes == 0) picture.Planes = 1;
    picture.Data.assign(data.begin(), data.end());
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

TBytes IconGroup(const std::vector<TIconPicture>& pictures, std::uint16_t firstId) {
  TBytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(pictures.size()));
  std::uint16_t id = firstId;
  for (const TIconPicture& picture : pictures) {
    out.push_back(picture.Width);
    out.push_back(picture.Height);
    out.push_back(picture.Colours);
    out.push_back(0);
    Put16(out, picture.Planes);
    Put16(out, picture.BitCount);
    Put32(out, static_cast<std::uint32_t>(picture.Data.size()));
    Put16(out, id++);
  }
  return out;
}

std::optional<std::vector<std::uint16_t>> IconGroupMembers(TByteSpan group) {
  const auto count = Read16(group, 4);
  if (!count || !Fits(group, kFileHeaderSize, std::size_t{*count} * kGroupEntrySize)) return std::nullopt;
  std::vector<std::uint16_t> members;
  for (std::size_t i = 0; i < *count; ++i)
    members.push_back(*Read16(group, kFileHeaderSize + i * kGroupEntrySize + 12));
  return members;
}

}  // namespace brand
