#pragma once
// An icon file (.ico) checked picture by picture, and the resources that carry it in a program: one
// RT_ICON per picture and the RT_GROUP_ICON that lists them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace brand {

struct TIconPicture {
  std::uint8_t Width = 0;  // 0 stands for 256, as in the file
  std::uint8_t Height = 0;
  std::uint8_t Colours = 0;
  std::uint16_t Planes = 0;
  std::uint16_t BitCount = 0;
  TBytes Data;  // a PNG file, or a device-independent bitmap with its mask
};

// The CRC-32 that every PNG chunk ends with, over the chunk's type and data.
std::uint32_t PngCrc32(TByteSpan data);

// Reads an icon file; each picture must be a whole PNG or bitmap of the size its entry says, at most
// 256 pixels wide and high.
std::optional<std::vector<TIconPicture>> ReadIconFile(TByteSpan file, std::string& why);

// The group resource that lists the pictures, stored as RT_ICON resources numbered from firstId on.
TBytes IconGroup(const std::vector<TIconPicture>& pictures, std::uint16_t firstId);

// The numbers of the RT_ICON resources that a group resource lists, when it parses.
std::optional<std::vector<std::uint16_t>> IconGroupMembers(TByteSpan group);

}  // namespace brand
