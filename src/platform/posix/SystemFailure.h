#pragma once

#include <cstring>
#include <string>

#include "platform/Toolkit.h"

namespace welcome {

// The toolkit's failure for a system call that failed: what was being done, then the system's words
// for the error number that the call left, taken at once, before another call can change it.
[[noreturn]] inline void ThrowSystemFailure(const std::string& what, int error) {
  throw TToolkitFailure(what + ": " + std::strerror(error));
}

}  // namespace welcome
