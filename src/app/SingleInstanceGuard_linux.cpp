#include <unistd.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SingleInstanceGuard.h"
#include "platform/Toolkit.h"
#include "platform/linux/AbstractSocketName.h"
#include "platform/linux/RuntimeFolderLock.h"

namespace welcome {
namespace {

// Whatever marks the running copy, held for as long as the guard lives.
template <class TMark>
class THeldMark final : public TSingleInstanceGuard {
 public:
  explicit THeldMark(TMark mark) : FMark(std::move(mark)) {}

 private:
  TMark FMark;
};

// Without a runtime folder the name is an abstract socket that carries the user's number. Any account
// may bind any such name, and one that binds it first without listening cannot be told from a copy
// of ours, so the name comes in a row of alternatives: a copy takes the first that nobody holds,
// unless a copy of this user holds one of the others, and gives way to it then. A name that another
// account holds thus neither keeps the launcher from starting nor lets a second copy of this user
// run; only an account that holds every name of the row keeps it from starting, and it says so. A
// queue too full to ask counts as a copy of ours, since a second copy must never run.
constexpr int kSocketNames = 8;

std::unique_ptr<TSingleInstanceGuard> AcquireSocketName(const std::string& name) {
  const std::string base = name + "." + std::to_string(geteuid());
  std::vector<TAbstractSocketName> names;
  names.reserve(kSocketNames);
  for (int index = 0; index < kSocketNames; ++index)
    names.emplace_back(index == 0 ? base : base + "." + std::to_string(index));
  for (size_t index = 0; index < names.size(); ++index) {
    TFileDescriptor own = ListenOnAbstractName(names[index], base);
    if (!own) {
      if (HeldByThisUser(names[index], true)) return nullptr;
      continue;
    }
    for (size_t other = 0; other < names.size(); ++other)
      if (other != index && HeldByThisUser(names[other], false)) return nullptr;
    return std::make_unique<THeldMark<TFileDescriptor>>(std::move(own));
  }
  throw TToolkitFailure(
      "other accounts hold every name " + base + "[.1-" + std::to_string(kSocketNames - 1) +
      "] that keeps a second copy from running; start it from a session with a runtime folder");
}

}  // namespace

// The user's runtime folder holds the mark where there is one: other accounts cannot reach it, so they
// cannot keep the launcher from starting.
std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name) {
  const std::string folder = UserRuntimeFolder();
  if (folder.empty()) return AcquireSocketName(name);
  auto lock = LockInRuntimeFolder(folder, std::string(name) + ".lock");
  if (!lock) return nullptr;
  return std::make_unique<THeldMark<std::unique_ptr<TRuntimeFolderLock>>>(std::move(lock));
}

}  // namespace welcome
