#pragma once

// The few file-system calls whose form differs between systems. Each platform implements them in its
// own folders (src/platform/posix with src/platform/linux, src/platform/win32); the portable helpers in
// src/util build on them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "util/Result.h"

namespace welcome {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
// A program file's folder ends at its last backslash, or at the colon of a bare drive ("D:Welcome.exe").
inline constexpr const char* kFolderEnds = "\\:";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr const char* kFolderEnds = "/";
#endif

// True when the path names an existing file; a folder does not count and an empty path never does.
bool FileExists(const std::string& path);

// True when the path names an existing folder.
bool FolderExists(const std::string& path);

// The file in the folder (which ends with a separator) whose name is the given one in any letter case,
// as Windows finds files: the name as given when that file exists, else the first in byte order of the
// names that differ from it only in the letter case of A to Z. Empty when there is none.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);

// Whether this system starts the file by itself as a new process. Linux: a regular file this user may
// execute that is a native binary or names its interpreter; Windows: a file whose name ends in .exe or
// .com, the two the shell runs as programs.
bool IsProgramFile(const std::string& path);

// Reads a whole file opened for reading only, letting others read but not write while it is open.
// Fails when the file cannot be opened or read, is no regular file, or holds more than maxBytes.
TResult<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = SIZE_MAX);

// A text file's text up to its first NUL byte (left out), where such text ends.
struct TTextRead {
  std::string Text{};
  bool EndedAtNul = false;  // a NUL ended it, rather than the end of the file or the bound
};

// Reads a text file as ReadWholeFile does, up to its first NUL and no further than its first `most`
// bytes: a file that holds nothing after its text but zeros (a sparse one of any size, a file saved as
// 16-bit text) costs no more to read than its text.
TResult<TTextRead> ReadTextUpToNul(const std::string& path, size_t most = SIZE_MAX);

// The text alone of a read by ReadTextUpToNul.
inline TResult<std::string> ReadFileStart(const std::string& path, size_t most) {
  auto start = ReadTextUpToNul(path, most);
  if (!start) return start.Failure();
  return std::move(start->Text);
}

// The full path of the running program file, empty when the system cannot say.
std::string RunningProgramFile();

}  // namespace welcome
