/*
 * Makes one temporary folder on first use and keeps it for the whole process, so later fuzz inputs
 * write over the files of earlier ones.
 */
#include "FuzzDisc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "util/FileUtils.h"

namespace welcome::fuzz {

const std::string& FuzzDiscFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "welcome-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + kPathSeparator;
  }();
  return folder;
}

void WriteDiscFile(std::string_view relative, std::string_view bytes) {
  const std::filesystem::path path = DiscPath(FuzzDiscFolder(), relative);
  std::filesystem::create_directories(path.parent_path());
  // Truncation keeps the tail of a longer earlier input out of this one.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace welcome::fuzz
