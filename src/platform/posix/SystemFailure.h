#pragma once

#include <string>

#include "platform/Toolkit.h"
#include "util/Result.h"

namespace welcome {

// The toolkit's failure for the system call that has just failed: what was being done and to what,
// then the system's words for the error number the call left. The number is taken before the message
// is put together, so no call made for the message can change it: the arguments make none.
[[noreturn]] inline void ThrowSystemFailure(const char* call, const char* what, const std::string& name) {
  const TFailure failure = ErrnoFailure(call);
  throw TToolkitFailure(std::string(what) + " " + name + ": " + failure.Reason());
}

}  // namespace welcome
