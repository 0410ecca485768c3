#pragma once

// The directory of an icon file (.ico): which pictures it holds and where each lies. Only the headers
// are read; drawing the pictures is left to the system, which knows every form they come in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace welcome {

struct TIconPicture {
  int Width = 0;  // as the picture's own header gives it
  int Height = 0;
  int BitCount = 0;  // 0 for a PNG picture
  std::size_t Offset = 0;
  std::size_t Size = 0;
  bool Png = false;
};

struct TIconFileReading {
  std::vector<TIconPicture> Pictures;
  // Why the file is no icon file the systems can show, as a clause ("it holds no pictures", "picture 2
  // lies outside the file"); empty when every picture's header is sound.
  std::string Fault;
};

// Icon files beyond this are refused unread: a window's icon never needs more.
inline constexpr std::size_t kMaxIconFileBytes = std::size_t{4} * 1024 * 1024;

TIconFileReading ReadIconFile(std::string_view bytes);

// An icon file holding the one picture, for loaders that take whole icon files only.
std::string SinglePictureIconFile(std::string_view bytes, const TIconPicture& picture);

}  // namespace welcome
