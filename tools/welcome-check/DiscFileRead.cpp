#include "DiscFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "DiscLookup.h"
#include "platform/posix/FileDescriptor.h"

namespace welcome::check {
namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

TDiscFileRead Refused(std::string reason) { return {.Read = false, .Text = {}, .Reason = std::move(reason)}; }

}  // namespace

std::string SizeInWords(size_t bytes) {
  if (bytes >= (size_t{1} << 30)) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (size_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t{1} << 10)) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

TDiscFileRead ReadDiscFile(const std::string& path, size_t bound, const char* what) {
  // Opened without blocking, so that a named pipe with no writer cannot hold the check; what is
  // checked is the file opened, not a name that may change in between.
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) {
    const int error = errno;
    if (error == ELOOP) return Refused("it is a symbolic link that leads round in a loop");
    return Refused(ErrorText(error));
  }
  struct stat info {};
  if (fstat(file.Get(), &info) != 0) return Refused(ErrorText(errno));
  if (S_ISDIR(info.st_mode)) return Refused("it is a folder, not a file");
  if (const std::string special = SpecialFileKind(info.st_mode); !special.empty())
    return Refused("it is " + special + ", not a file");
  if (static_cast<unsigned long long>(info.st_size) > bound)
    return Refused("it is " + SizeInWords(static_cast<size_t>(info.st_size)) + ", more than the " +
                   SizeInWords(bound) + " the checker reads of " + what);
  TDiscFileRead result{.Read = true};
  result.Text.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t done = read(file.Get(), buffer, sizeof buffer);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return Refused(ErrorText(errno));
    if (done == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (result.Text.size() + static_cast<size_t>(done) > bound)
      return Refused("it grew beyond the " + SizeInWords(bound) + " the checker reads of " + what +
                     " while it was read");
    result.Text.append(buffer, static_cast<size_t>(done));
  }
  return result;
}

}  // namespace welcome::check
