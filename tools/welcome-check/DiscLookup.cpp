#include "DiscLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "TextMatch.h"
#include "platform/UniqueResource.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

using TDir = TUniqueResource<DIR*, &closedir>;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

TDiscLookup Unreadable(const fs::path& folder, int error) {
  return {.State = TDiscLookup::TState::Unreadable, .Blocked = folder, .Reason = ErrorText(error)};
}

// A link that leads round (to itself, or through others back to itself) is no folder that cannot
// be read: it names no file at all.
TDiscLookup Loop(const fs::path& link) {
  return {.State = TDiscLookup::TState::Unreadable,
          .Blocked = link,
          .Reason = "a symbolic link that leads round in a loop",
          .Loop = true};
}

}  // namespace

std::string SpecialFileKind(unsigned mode) {
  if (S_ISREG(mode) || S_ISDIR(mode)) return {};
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::string WhyUnreadable(const fs::path& discRoot, const TDiscLookup& lookup) {
  const std::string folder = lookup.Blocked.lexically_relative(discRoot).string();
  if (lookup.Loop) return folder + " is " + lookup.Reason;
  const std::string named = folder.empty() || folder == "." ? "the disc folder" : "the folder " + folder;
  return named + " cannot be read (" + lookup.Reason + ")";
}

TDiscLookup LookUpOnDisc(const fs::path& discRoot, const fs::path& path) {
  fs::path found = discRoot;
  bool otherCase = false;
  struct stat info {};
  for (const auto& part : path.lexically_relative(discRoot)) {
    if (part.empty() || part == ".") continue;
    const fs::path exact = found / part;
    if (stat(exact.c_str(), &info) == 0) {
      found = exact;
      continue;
    }
    const int error = errno;
    if (error == ENOTDIR) return {};
    if (error == ELOOP) return Loop(exact);
    if (error != ENOENT) return Unreadable(found, error);
    // Windows compares names without regard to letter case; look for the one name that matches.
    const TDir dir(opendir(found.c_str()));
    if (!dir) return Unreadable(found, errno);
    const std::string wanted = LowerAscii(part.string());
    fs::path match;
    while (const dirent* entry = readdir(dir.Get()))
      if (LowerAscii(entry->d_name) == wanted) {
        match = found / entry->d_name;
        break;
      }
    if (match.empty()) return {};
    found = match;
    otherCase = true;
  }
  if (stat(found.c_str(), &info) != 0) {
    const int error = errno;
    return error == ELOOP ? Loop(found) : Unreadable(found.parent_path(), error);
  }
  return {.State = otherCase ? TDiscLookup::TState::OtherCase : TDiscLookup::TState::Found,
          .Found = found,
          .Folder = S_ISDIR(info.st_mode),
          .Special = SpecialFileKind(info.st_mode)};
}

std::string AnyCaseNames() { return SystemNames(SystemsFindingNames(true)); }

std::string ExactNameNames(TCheckTarget target) {
  return SystemNames(Common(target, SystemsFindingNames(false)));
}

std::string WorksInAnyCaseOnly(TCheckTarget target) {
  return "it works on " + AnyCaseNames() + ", not on " + ExactNameNames(target);
}

}  // namespace welcome::check
