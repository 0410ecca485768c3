#include "util/FileUtils.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace welcome {
namespace {

// Sets an error mode for its lifetime and puts the previous one back on every path out.
class TErrorModeScope {
 public:
  TErrorModeScope(TDesktopServices& desktop, unsigned mode)
      : FDesktop(desktop), FPrevious(desktop.SetErrorMode(mode)) {}
  ~TErrorModeScope() { FDesktop.SetErrorMode(FPrevious); }
  TErrorModeScope(const TErrorModeScope&) = delete;
  TErrorModeScope& operator=(const TErrorModeScope&) = delete;

 private:
  TDesktopServices& FDesktop;
  unsigned FPrevious;
};

}  // namespace

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
#endif
}

bool SafeFileExists(TDesktopServices& desktop, const std::string& path) {
  const TErrorModeScope scope(desktop, kSemFailCriticalErrors);
  return FileExists(path);
}

std::string DiscPath(const std::string& folder, std::string_view relative) {
  std::string path = folder;
  path.reserve(folder.size() + relative.size());
  std::transform(relative.begin(), relative.end(), std::back_inserter(path),
                 [](char c) { return c == '\\' ? kPathSeparator : c; });
  return path;
}

#ifdef _WIN32
namespace {
struct THandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
  const HANDLE raw = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return false;
  const std::unique_ptr<void, THandleCloser> file(raw);
  // A pipe or a device never ends the way a file does; only a file on a disk is read whole.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  contents.resize(static_cast<size_t>(size.QuadPart));
  DWORD done = 0;
  size_t total = 0;
  while (total < contents.size()) {
    if (!ReadFile(file.get(), contents.data() + total, static_cast<DWORD>(contents.size() - total), &done,
                  nullptr))
      return false;
    if (done == 0) break;
    total += done;
  }
  contents.resize(total);
  return true;
}
#else
namespace {
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
  // POSIX has no share modes: other writers cannot be refused, only our own access kept read-only.
  // Opened without blocking and checked once open, so that a named pipe (which would wait for a writer
  // forever) or a device that never ends is refused, and the file checked is the file read.
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return false;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t done = read(file.Get(), buffer, sizeof buffer);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) break;
    text.append(buffer, static_cast<size_t>(done));
  }
  contents = std::move(text);
  return true;
}
#endif

}  // namespace welcome
