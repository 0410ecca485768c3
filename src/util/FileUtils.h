#pragma once

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace welcome {

// Joins a disc-relative path, written with backslashes as disc authors write them, onto a folder
// that ends with a separator, using this platform's separator.
std::string DiscPath(const std::string& folder, std::string_view relative);

// Whether a disc-relative path, with either separator, stays at or below the folder it is joined to once
// its "." and ".." segments are resolved. A segment made of dots and blanks alone counts as ".." when it
// holds two dots or more: Windows strips trailing dots and blanks from a name, and ".. " or "..." must
// not climb where ".." is caught.
bool StaysInsideFolder(std::string_view relative);

}  // namespace welcome
