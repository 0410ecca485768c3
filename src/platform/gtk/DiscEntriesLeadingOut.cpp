#include "platform/gtk/DiscEntriesLeadingOut.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <memory>

namespace welcome {
namespace {

// A welcome disc holds some hundreds of files.
constexpr std::size_t kMostEntries = 100000;
constexpr std::size_t kDeepestFolder = 24;

struct TFolderToWalk {
  std::string Path;                 // as the walk reaches it, through the links it follows
  std::string Relative;             // below the disc folder, with its final '/' (empty for the disc folder)
  std::vector<std::string> Walked;  // the real paths of the folders the walk went through to it, and its own
};

struct TCloseDir {
  void operator()(DIR* dir) const { closedir(dir); }
};
using TDirPtr = std::unique_ptr<DIR, TCloseDir>;

std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool Below(const std::string& real, const std::string& discReal) {
  return real.size() > discReal.size() && real.starts_with(discReal) &&
         (discReal.ends_with('/') || real[discReal.size()] == '/');
}

}  // namespace

std::vector<std::string> DiscEntriesLeadingOut(const std::string& discFolder) {
  std::vector<std::string> out;
  const std::string discReal = RealPath(discFolder);
  if (discReal.empty()) return out;
  std::deque<TFolderToWalk> folders{{.Path = discFolder, .Relative = {}, .Walked = {discReal}}};
  std::size_t seen = 0;
  while (!folders.empty() && seen < kMostEntries) {
    const TFolderToWalk folder = std::move(folders.front());
    folders.pop_front();
    const TDirPtr dir(opendir(folder.Path.c_str()));
    if (!dir) continue;
    while (const dirent* entry = readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (++seen > kMostEntries) break;
      struct stat own {};
      if (fstatat(dirfd(dir.get()), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
      const std::string path = folder.Path + "/" + name;
      const std::string relative = folder.Relative + name;
      if (S_ISREG(own.st_mode)) continue;
      const auto walkInto = [&](const std::string& real) {
        if (folder.Walked.size() > kDeepestFolder) return;
        TFolderToWalk next{.Path = path, .Relative = relative + "/", .Walked = folder.Walked};
        next.Walked.push_back(real);
        folders.push_back(std::move(next));
      };
      if (S_ISDIR(own.st_mode)) {
        walkInto(folder.Walked.back() + "/" + name);
        continue;
      }
      // A link is read as what it leads to, and only when that lies inside the disc. A folder link
      // that leads back to a folder on its own way would name the disc's files under ever longer
      // addresses, with no end: it is refused as a link leading out.
      const std::string real = S_ISLNK(own.st_mode) ? RealPath(path) : std::string();
      struct stat target {};
      if (Below(real, discReal) && stat(path.c_str(), &target) == 0) {
        if (S_ISREG(target.st_mode)) continue;
        const bool loops = std::ranges::find(folder.Walked, real) != folder.Walked.end() ||
                           Below(folder.Walked.back(), real);
        if (S_ISDIR(target.st_mode) && !loops) {
          walkInto(real);
          continue;
        }
      }
      out.push_back(relative);
    }
  }
  return out;
}

}  // namespace welcome
