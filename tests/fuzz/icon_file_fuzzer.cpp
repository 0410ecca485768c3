// The icon file reader on arbitrary bytes, as the launcher meets a disc's icon file: it never reads
// outside the bytes, every picture it lists lies inside them, and each listed picture reads back alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/IconFile.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const welcome::TIconFileReading reading = welcome::ReadIconFile(bytes);
  Require(reading.Fault.empty() != reading.Pictures.empty());
  for (const welcome::TIconPicture& picture : reading.Pictures) {
    Require(picture.Offset <= size && picture.Size <= size - picture.Offset);
    Require(picture.Width >= 1 && picture.Width <= 256 && picture.Height >= 1 && picture.Height <= 256);
    const welcome::TIconFileReading alone =
        welcome::ReadIconFile(welcome::SinglePictureIconFile(bytes, picture));
    Require(alone.Fault.empty() && alone.Pictures.size() == 1);
    Require(alone.Pictures[0].Width == picture.Width && alone.Pictures[0].Height == picture.Height &&
            alone.Pictures[0].Png == picture.Png);
  }
  return 0;
}
