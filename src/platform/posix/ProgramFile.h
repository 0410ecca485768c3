#pragma once

#include <string>
#include <string_view>

namespace welcome {

// What the first bytes of a file make of it on this system.
enum class TNativeFormat {
  Binary,  // ELF
  Script,  // "#!" and the interpreter's path
  None,
};

// The format that the file's first bytes announce; a few bytes are enough.
TNativeFormat NativeFormatOf(std::string_view head);

// Whether this system can start the file by itself, as a new process: a regular file that this user
// may execute and that is a native binary or a script naming its interpreter. Discs are often mounted
// with every file marked executable, so the permission alone says nothing.
bool IsProgramFile(const std::string& path);

}  // namespace welcome
