#pragma once

#include <string>
#include <string_view>

#include "platform/DesktopServices.h"
#include "platform/FileSystem.h"

namespace welcome {

// The same test as FileExists, made so that the system never asks the user about a drive that is not
// ready: such a drive answers "absent". The desktop knows how its system is kept from asking.
bool SafeFileExists(TDesktopServices& desktop, const std::string& path);

// Joins a disc-relative path, written with backslashes as disc authors write them, onto a folder
// that ends with a separator, using this platform's separator.
std::string DiscPath(const std::string& folder, std::string_view relative);

}  // namespace welcome
