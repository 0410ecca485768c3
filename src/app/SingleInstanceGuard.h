#pragma once

#include <memory>

namespace welcome {

// Marks this process as the running copy of the launcher for as long as the process lives. The mark is
// freed by the system when the process ends, however it ends, so a crash never blocks the next start.
class TSingleInstanceGuard {
 public:
  virtual ~TSingleInstanceGuard() = default;
};

// Answers the guard, or nothing when another process already holds the name or the mark cannot be made.
std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name);

}  // namespace welcome
