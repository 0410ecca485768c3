#pragma once

#include <memory>

namespace welcome {

// Marks this process as the running copy of the launcher for as long as the process lives. The mark is
// freed by the system when the process ends, however it ends, so a crash never blocks the next start.
class TSingleInstanceGuard {
 public:
  virtual ~TSingleInstanceGuard() = default;
};

// Answers the guard, or nothing when this copy gives way without a word: another copy already holds
// the name, or, on Windows, the mark cannot be made at all, which that system treats as a running
// copy. On Linux a mark that cannot be made is a failure: it throws TToolkitFailure naming the cause.
std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name);

}  // namespace welcome
