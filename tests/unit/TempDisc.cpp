#include "TempDisc.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "util/FileUtils.h"

namespace welcome::testing {

TTempDisc::TTempDisc() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("welcome-disc-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      FRoot = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary disc folder");
}

TTempDisc::~TTempDisc() {
  std::error_code ignored;
  std::filesystem::remove_all(FRoot, ignored);
}

std::string TTempDisc::Folder() const { return FRoot.string() + kPathSeparator; }

std::string TTempDisc::PathOf(std::string_view relative) const { return DiscPath(Folder(), relative); }

void TTempDisc::Write(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path path = PathOf(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TTempDisc::MakeFolder(std::string_view relative) const {
  std::filesystem::create_directories(PathOf(relative));
}

}  // namespace welcome::testing
