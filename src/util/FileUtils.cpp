#include "util/FileUtils.h"

#include <algorithm>
#include <iterator>

namespace welcome {

std::string DiscPath(const std::string& folder, std::string_view relative) {
  std::string path = folder;
  path.reserve(folder.size() + relative.size());
  std::transform(relative.begin(), relative.end(), std::back_inserter(path),
                 [](char c) { return c == '\\' ? kPathSeparator : c; });
  return path;
}

bool StaysInsideFolder(std::string_view relative) {
  int depth = 0;
  for (size_t start = 0; start <= relative.size();) {
    const size_t end = std::min(relative.find_first_of("/\\", start), relative.size());
    const std::string_view segment = relative.substr(start, end - start);
    start = end + 1;
    if (segment.find_first_not_of(". ") != std::string_view::npos) {
      ++depth;
    } else if (std::count(segment.begin(), segment.end(), '.') >= 2 && --depth < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace welcome
