#include "ProgramKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/linux/ProgramFile.h"
#include "platform/posix/FileDescriptor.h"
#include "util/Result.h"

namespace welcome::check {
namespace {

// A file opened for reading; the descriptor is closed on every path out.
class TFile {
 public:
  explicit TFile(const std::string& path) : FFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!FFd) FFailure = ErrnoFailure("open");
  }
  bool IsOpen() const { return static_cast<bool>(FFd); }
  // Why it is not open.
  const TFailure& Failure() const { return *FFailure; }
  // The bytes at the offset; fewer at the end of the file.
  std::string ReadAt(off_t offset, size_t count) const {
    std::string bytes(count, '\0');
    const ssize_t got = pread(FFd.Get(), bytes.data(), count, offset);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
  }

 private:
  TFileDescriptor FFd;
  std::optional<TFailure> FFailure;
};

constexpr size_t kDosHeaderSize = 0x40;
constexpr size_t kNewHeaderOffsetAt = 0x3C;

bool IsWindowsProgram(const TFile& file, std::string_view head) {
  if (head.size() < kDosHeaderSize || !head.starts_with("MZ")) return false;
  uint32_t offset = 0;
  for (size_t i = 0; i < 4; ++i)
    offset |= static_cast<uint32_t>(static_cast<unsigned char>(head[kNewHeaderOffsetAt + i])) << (8 * i);
  return file.ReadAt(static_cast<off_t>(offset), 4) == std::string_view("PE\0\0", 4);
}

TProgramKind KindOf(const TFile& file, std::string_view head) {
  if (IsWindowsProgram(file, head)) return TProgramKind::WindowsProgram;
  switch (NativeFormatOf(head)) {
    case TNativeFormat::Binary:
      return TProgramKind::LinuxProgram;
    case TNativeFormat::Script:
      return TProgramKind::Script;
    case TNativeFormat::None:
      break;
  }
  return TProgramKind::None;
}

}  // namespace

TProgramFacts InspectProgram(const std::string& path) {
  const TFile file(path);
  if (!file.IsOpen()) return {.Kind = TProgramKind::Unreadable, .Reason = file.Failure().Reason()};
  struct stat info {};
  const bool executable =
      stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  const std::string head = file.ReadAt(0, kDosHeaderSize);
  return {.Kind = KindOf(file, head), .Executable = executable, .Runs = IsProgramFile(path)};
}

std::string DescribeKind(TProgramKind kind) {
  switch (kind) {
    case TProgramKind::WindowsProgram:
      return "a Windows program";
    case TProgramKind::LinuxProgram:
      return "a Linux program";
    case TProgramKind::Script:
      return "a script";
    case TProgramKind::Unreadable:
      return "unreadable";
    case TProgramKind::None:
      break;
  }
  return "no program";
}

}  // namespace welcome::check
