#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/FileDescriptor.h"
#include "util/AsciiText.h"

namespace welcome {
namespace {

using TDirectory = TUniqueResource<DIR*, &closedir>;

}  // namespace

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

namespace {

// Opened without blocking and checked once open, so that a named pipe (which would wait for a writer
// forever) or a device that never ends is refused, and the file checked is the file read. Reads at most
// `most` bytes, stopping after a NUL when `toNul`; a file larger than `refuseAbove` is not read at all.
bool ReadRegularFile(const std::string& path, size_t most, bool toNul, uintmax_t refuseAbove,
                     std::string& contents) {
  // POSIX has no share modes: other writers cannot be refused, only our own access kept read-only.
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) return false;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) > refuseAbove)
    return false;

  std::string text;
  text.reserve(std::min(static_cast<size_t>(info.st_size), most));
  char buffer[64 * 1024];
  while (text.size() < most) {
    const ssize_t done = read(file.Get(), buffer, std::min(sizeof buffer, most - text.size()));
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) break;
    text.append(buffer, static_cast<size_t>(done));
    if (toNul && std::memchr(buffer, '\0', static_cast<size_t>(done)) != nullptr) break;
  }
  contents = std::move(text);
  return true;
}

}  // namespace

bool FolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes) {
  // One byte beyond the bound tells a file that has grown past it since it was looked at.
  std::string text;
  if (!ReadRegularFile(path, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1, false, maxBytes, text) ||
      text.size() > maxBytes)
    return false;
  contents = std::move(text);
  return true;
}

bool ReadFileStart(const std::string& path, size_t most, std::string& contents) {
  return ReadRegularFile(path, most, true, UINTMAX_MAX, contents);
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
  if (name.empty()) return {};
  if (FileExists(folder + name)) return folder + name;
  // Names that differ only in letter case cannot lie side by side on Windows; here they can, and the
  // same one is taken every time.
  const TDirectory directory(opendir(folder.c_str()));
  if (!directory) return {};
  std::optional<std::string> first;
  while (const dirent* entry = readdir(directory.Get())) {
    const std::string_view entryName = entry->d_name;
    if (EqualIgnoringCase(entryName, name) && (!first || entryName < *first) &&
        FileExists(folder + std::string(entryName)))
      first = std::string(entryName);
  }
  return first ? folder + *first : std::string();
}

std::string RunningProgramFile() {
  // Linux names the running program file here; the link's length is only known once it fits.
  std::vector<char> buffer(1024);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace welcome
