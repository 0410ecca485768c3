#include "util/FileUtils.h"

#include <algorithm>
#include <iterator>

namespace welcome {

bool SafeFileExists(TDesktopServices& desktop, const std::string& path) {
  return desktop.QuietFileExists(path);
}

std::string DiscPath(const std::string& folder, std::string_view relative) {
  std::string path = folder;
  path.reserve(folder.size() + relative.size());
  std::transform(relative.begin(), relative.end(), std::back_inserter(path),
                 [](char c) { return c == '\\' ? kPathSeparator : c; });
  return path;
}

}  // namespace welcome
