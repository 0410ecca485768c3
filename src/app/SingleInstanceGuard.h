#pragma once

#include <memory>

namespace welcome {

// Marks this process as the running copy of the launcher for as long as the process lives. The mark is
// freed by the system when the process ends, however it ends, so a crash never blocks the next start.
class TSingleInstanceGuard {
 public:
  virtual ~TSingleInstanceGuard() = default;
};

// Answers the guard, or nothing when another copy already holds the name. Where the platform reports
// start failures, a mark that cannot be made at all throws TStartFailure naming the cause; elsewhere
// it answers nothing, as for a running copy.
std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name);

}  // namespace welcome
