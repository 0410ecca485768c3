#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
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

// A whole file of at most maxBytes, or its text up to its first NUL.
bool ReadFileText(const std::string& path, bool upToNul, std::string& contents, bool* endedAtNul,
                  size_t maxBytes) {
  const win32::TUniqueHandle file =
      win32::AdoptFileHandle(CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // A pipe or a device never ends the way a file does; only a file on a disk is read whole.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  if (!upToNul) {
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) return false;
    contents.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    size_t total = 0;
    while (total < contents.size()) {
      if (!ReadFile(file.Get(), contents.data() + total, static_cast<DWORD>(contents.size() - total), &done,
                    nullptr))
        return false;
      if (done == 0) break;
      total += done;
    }
    contents.resize(total);
    return true;
  }
  // The size a file claims is not what a read up to a NUL takes.
  std::string text;
  std::vector<char> buffer(size_t{64} * 1024);
  for (;;) {
    DWORD done = 0;
    if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr)) return false;
    if (done == 0) break;
    const std::string_view chunk(buffer.data(), done);
    if (const size_t nul = chunk.find('\0'); nul != std::string_view::npos) {
      text.append(chunk.substr(0, nul));
      if (endedAtNul != nullptr) *endedAtNul = true;
      break;
    }
    text.append(chunk);
  }
  contents = std::move(text);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes) {
  return ReadFileText(path, false, contents, nullptr, maxBytes);
}

bool ReadTextUpToNul(const std::string& path, std::string& contents, bool* endedAtNul) {
  if (endedAtNul != nullptr) *endedAtNul = false;
  return ReadFileText(path, true, contents, endedAtNul, SIZE_MAX);
}

bool ReadFileStart(const std::string& path, size_t most, std::string& contents) {
  const win32::TUniqueHandle file =
      win32::AdoptFileHandle(CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
  std::string text;
  char buffer[64 * 1024];
  while (text.size() < most) {
    DWORD done = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, most - text.size()));
    if (!ReadFile(file.Get(), buffer, wanted, &done, nullptr)) return false;
    if (done == 0) break;
    const std::string_view chunk(buffer, done);
    if (const size_t nul = chunk.find('\0'); nul != std::string_view::npos) {
      text.append(chunk.substr(0, nul));
      break;
    }
    text.append(chunk);
  }
  contents = std::move(text);
  return true;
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
