#pragma once

#include <string>
#include <string_view>

#include "platform/DesktopServices.h"

namespace welcome {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True when the path names an existing file; a folder does not count and an empty path never does.
bool FileExists(const std::string& path);

// The same test made with the system's critical-error boxes switched off for its length, so that a
// drive that is not ready answers "absent" instead of asking the user.
bool SafeFileExists(TDesktopServices& desktop, const std::string& path);

// Joins a disc-relative path, written with backslashes as disc authors write them, onto a folder
// that ends with a separator, using this platform's separator.
std::string DiscPath(const std::string& folder, std::string_view relative);

// Reads a whole file opened for reading only, letting others read but not write while it is open.
// Answers false when the file cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace welcome
