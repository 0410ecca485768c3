#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"
#include "util/AsciiText.h"

namespace welcome {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(win32::Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(win32::Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file system itself finds a name in any letter case.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
  if (name.empty() || !FileExists(folder + name)) return {};
  return folder + name;
}

namespace {

// GetLastError() as the call that has just failed left it, in the system's words.
TFailure LastErrorFailure(const char* call, DWORD code = GetLastError()) {
  std::string words = win32::SystemMessage(code);
  return {call, static_cast<int>(code), words.empty() ? "system error " + std::to_string(code) : words};
}

TFailure TooLarge() { return LastErrorFailure("GetFileSizeEx", ERROR_FILE_TOO_LARGE); }

TResult<win32::TUniqueHandle> OpenForReading(const std::string& path) {
  win32::TUniqueHandle file =
      win32::AdoptFileHandle(CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorFailure("CreateFileW");
  // A pipe or a device never ends the way a file does; only a file on a disk is read.
  switch (GetFileType(file.Get())) {
    case FILE_TYPE_DISK:
      return file;
    case FILE_TYPE_PIPE:
      return TFailure("GetFileType", "a named pipe, not a file");
    default:
      return TFailure("GetFileType", "a device, not a file");
  }
}

// A whole file of at most maxBytes.
TResult<std::string> ReadWhole(HANDLE file, size_t maxBytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return LastErrorFailure("GetFileSizeEx");
  if (size.QuadPart > 0x7FFFFFFF || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return TooLarge();
  std::string contents(static_cast<size_t>(size.QuadPart), '\0');
  DWORD done = 0;
  size_t total = 0;
  while (total < contents.size()) {
    if (!ReadFile(file, contents.data() + total, static_cast<DWORD>(contents.size() - total), &done, nullptr))
      return LastErrorFailure("ReadFile");
    if (done == 0) break;
    total += done;
  }
  contents.resize(total);
  return contents;
}

// A text up to its first NUL, no further than its first `most` bytes.
TResult<TTextRead> ReadUpToNul(HANDLE file, size_t most) {
  // A read without a bound keeps to what a file of text can hold; the size a file claims is not
  // what a read up to a NUL takes.
  if (most == SIZE_MAX) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return LastErrorFailure("GetFileSizeEx");
    if (size.QuadPart > 0x7FFFFFFF) return TooLarge();
  }
  TTextRead result;
  std::vector<char> buffer(size_t{64} * 1024);
  while (result.Text.size() < most) {
    DWORD done = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(buffer.size(), most - result.Text.size()));
    if (!ReadFile(file, buffer.data(), wanted, &done, nullptr)) return LastErrorFailure("ReadFile");
    if (done == 0) break;
    const std::string_view chunk(buffer.data(), done);
    if (const size_t nul = chunk.find('\0'); nul != std::string_view::npos) {
      result.Text.append(chunk.substr(0, nul));
      result.EndedAtNul = true;
      break;
    }
    result.Text.append(chunk);
  }
  return result;
}

}  // namespace

TResult<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  const auto file = OpenForReading(path);
  if (!file) return file.Failure();
  return ReadWhole(file->Get(), maxBytes);
}

TResult<TTextRead> ReadTextUpToNul(const std::string& path, size_t most) {
  const auto file = OpenForReading(path);
  if (!file) return file.Failure();
  return ReadUpToNul(file->Get(), most);
}

bool IsProgramFile(const std::string& path) {
  if (!FileExists(path) || path.size() < 4) return false;
  return EndsWithIgnoringCase(path, ".exe") || EndsWithIgnoringCase(path, ".com");
}

std::string RunningProgramFile() {
  // The name is cut short, without a word, when the buffer is too small: only a name that left room
  // to spare is whole.
  std::vector<wchar_t> buffer(1024);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return win32::WideToUtf8({buffer.data(), length});
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace welcome
