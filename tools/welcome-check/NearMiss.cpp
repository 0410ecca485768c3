#include "NearMiss.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "DiscLinks.h"
#include "DiscLookup.h"
#include "TextMatch.h"
#include "platform/UniqueResource.h"

namespace welcome::check {

std::string NearestFileName(const std::filesystem::path& discRoot, const std::filesystem::path& missing) {
  const TDiscLookup folder = LookUpOnDisc(discRoot, missing.parent_path());
  if ((folder.State != TDiscLookup::TState::Found && folder.State != TDiscLookup::TState::OtherCase) ||
      !folder.Folder)
    return {};
  using TDir = TUniqueResource<DIR*, &closedir>;
  const TDir dir(opendir(folder.Found.c_str()));
  if (!dir) return {};
  const std::string wanted = missing.filename().string();
  // The closest name wins, and of equally close ones the first in byte order, whatever order the
  // folder lists them in.
  std::string best;
  int bestDistance = 0;
  while (const dirent* entry = readdir(dir.Get())) {
    const std::string_view name = entry->d_name;
    if (!LooksLike(wanted, name)) continue;
    struct stat info {};
    if (stat((folder.Found / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const int distance = EditDistanceIgnoringCase(wanted, name);
    if (best.empty() || distance < bestDistance || (distance == bestDistance && name < best)) {
      best = name;
      bestDistance = distance;
    }
  }
  return best.empty() ? std::string() : DiscRelative(discRoot, folder.Found / best);
}

}  // namespace welcome::check
