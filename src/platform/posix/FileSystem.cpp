#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

// What a file read refuses to read, in the words the checker's reports give.
TFailure NoRegularFile(mode_t mode) {
  if (S_ISFIFO(mode)) return {"fstat", "a named pipe, not a file"};
  if (S_ISCHR(mode) || S_ISBLK(mode)) return {"fstat", "a device, not a file"};
  if (S_ISSOCK(mode)) return {"fstat", "a socket, not a file"};
  if (S_ISDIR(mode)) return {"fstat", "a folder, not a file"};
  return {"fstat", "not a regular file"};
}

TFailure TooLarge() { return ErrnoFailure("read", EFBIG); }

// A whole file of at most maxBytes, or its text up to its first NUL; either no further than its first
// `most` bytes.
TResult<TTextRead> ReadFile(const std::string& path, bool upToNul, size_t maxBytes, size_t most = SIZE_MAX) {
  // POSIX has no share modes: other writers cannot be refused, only our own access kept read-only.
  // Opened without blocking and checked once open, so that a named pipe (which would wait for a writer
  // forever) or a device that never ends is refused, and the file checked is the file read.
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) return ErrnoFailure("open");
  struct stat info {};
  if (fstat(file.Get(), &info) != 0) return ErrnoFailure("fstat");
  if (!S_ISREG(info.st_mode)) return NoRegularFile(info.st_mode);
  if (!upToNul && static_cast<uintmax_t>(info.st_size) > maxBytes) return TooLarge();

  TTextRead result;
  std::string& text = result.Text;
  // The size a file claims is not what a read up to a NUL takes.
  if (!upToNul) text.reserve(std::min(static_cast<size_t>(info.st_size), most));
  char buffer[64 * 1024];
  while (text.size() < most) {
    const ssize_t done = read(file.Get(), buffer, std::min(sizeof buffer, most - text.size()));
    if (done < 0) {
      if (errno == EINTR) continue;
      return ErrnoFailure("read");
    }
    if (done == 0) break;
    const std::string_view chunk(buffer, static_cast<size_t>(done));
    if (const size_t nul = upToNul ? chunk.find('\0') : std::string_view::npos;
        nul != std::string_view::npos) {
      text.append(chunk.substr(0, nul));
      result.EndedAtNul = true;
      break;
    }
    if (chunk.size() > maxBytes - text.size()) return TooLarge();
    text.append(chunk);
  }
  return result;
}

}  // namespace

TResult<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  auto whole = ReadFile(path, false, maxBytes);
  if (!whole) return whole.Failure();
  return std::move(whole->Text);
}

TResult<TTextRead> ReadTextUpToNul(const std::string& path, size_t most) {
  return ReadFile(path, true, SIZE_MAX, most);
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

}  // namespace welcome
