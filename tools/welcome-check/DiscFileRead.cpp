#include "DiscFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DiscLookup.h"
#include "platform/posix/FileDescriptor.h"

namespace welcome::check {
std::string SizeInWords(size_t bytes) {
  if (bytes >= (size_t{1} << 30)) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (size_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t{1} << 10)) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

TResult<std::string> ReadDiscFile(const std::string& path, size_t bound, const char* what) {
  // Opened without blocking, so that a named pipe with no writer cannot hold the check; what is
  // checked is the file opened, not a name that may change in between.
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) {
    TFailure failure = ErrnoFailure("open");
    if (failure.Code() == ELOOP) return TFailure("open", "it is a symbolic link that leads round in a loop");
    return failure;
  }
  struct stat info {};
  if (fstat(file.Get(), &info) != 0) return ErrnoFailure("fstat");
  if (S_ISDIR(info.st_mode)) return TFailure("fstat", "it is a folder, not a file");
  if (const std::string special = SpecialFileKind(info.st_mode); !special.empty())
    return TFailure("fstat", "it is " + special + ", not a file");
  if (static_cast<unsigned long long>(info.st_size) > bound)
    return TFailure("fstat", "it is " + SizeInWords(static_cast<size_t>(info.st_size)) + ", more than the " +
                                 SizeInWords(bound) + " the checker reads of " + what);
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t done = read(file.Get(), buffer, sizeof buffer);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return ErrnoFailure("read");
    if (done == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (text.size() + static_cast<size_t>(done) > bound)
      return TFailure("read", "it grew beyond the " + SizeInWords(bound) + " the checker reads of " + what +
                                  " while it was read");
    text.append(buffer, static_cast<size_t>(done));
  }
  return text;
}

}  // namespace welcome::check
