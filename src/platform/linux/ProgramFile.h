#pragma once

#include <string_view>

#include "platform/FileSystem.h"

namespace welcome {

// What the first bytes of a file make of it on this system.
enum class TNativeFormat {
  Binary,  // ELF
  Script,  // "#!" and the interpreter's path
  None,
};

// The format that the file's first bytes announce; a few bytes are enough.
TNativeFormat NativeFormatOf(std::string_view head);

// IsProgramFile (platform/FileSystem.h) is defined here with these formats: discs are often mounted
// with every file marked executable, so the permission alone says nothing.

}  // namespace welcome
