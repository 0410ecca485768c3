#pragma once

#include <string>
#include <string_view>

namespace welcome {

// The folder part of a program file's full path, up to and including its last separator (a backslash
// or a drive's colon on Windows, a slash elsewhere). Empty when the path has no separator.
std::string ProgramFolderOf(std::string_view programFile);

// The folder of the running program file; it always ends with a separator.
std::string ProgramFolder();

}  // namespace welcome
