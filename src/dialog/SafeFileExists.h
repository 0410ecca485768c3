#pragma once

#include <string>

#include "platform/DesktopServices.h"

namespace welcome {

// The same test as FileExists, made so that the system never asks the user about a drive that is not
// ready: such a drive answers "absent". The desktop knows how its system is kept from asking.
inline bool SafeFileExists(TDesktopServices& desktop, const std::string& path) {
  return desktop.QuietFileExists(path);
}

}  // namespace welcome
