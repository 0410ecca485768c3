#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/SingleInstanceGuard.h"
#include "app/SocketNameHolder_linux.h"
#include "platform/Toolkit.h"
#include "platform/posix/FileDescriptor.h"

namespace welcome {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw TToolkitFailure(what + ": " + std::strerror(error));
}

// The user's runtime folder: private to the user, on a memory file system, emptied when the user's
// last session ends. Empty when the session names none and the system made none, as for an account
// that runs programs without logging in (root in a plain terminal, a service).
std::string RuntimeFolderPath() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder != nullptr && folder[0] == '/') return folder;
  std::string standard = "/run/user/" + std::to_string(geteuid());
  struct stat info {};
  if (stat(standard.c_str(), &info) != 0 && errno == ENOENT) return {};
  return standard;
}

// Only a folder that no other account can write to keeps other accounts from taking the name first.
TFileDescriptor OpenPrivateFolder(const std::string& path) {
  TFileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) Fail("cannot open the runtime folder " + path, errno);
  struct stat info {};
  if (fstat(folder.Get(), &info) != 0) Fail("cannot examine the runtime folder " + path, errno);
  if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw TToolkitFailure("the runtime folder " + path + " is not private to this user");
  return folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Holds an exclusive lock on a file in the user's runtime folder. The kernel drops the lock the moment
// the descriptor closes, whichever way the process ends; a copy that ends normally also removes the
// file, and one that was killed leaves an unlocked file that the next start takes over.
class TLockFileGuard final : public TSingleInstanceGuard {
 public:
  TLockFileGuard(TFileDescriptor folder, TFileDescriptor lock, std::string name)
      : FFolder(std::move(folder)), FLock(std::move(lock)), FName(std::move(name)) {}
  ~TLockFileGuard() override {
    // Removed while still locked, so that a copy starting now makes a new file instead of locking
    // this one once it is gone; a file that someone has put in its place is not ours to remove.
    if (NamesLockedFile(FFolder.Get(), FLock.Get(), FName)) unlinkat(FFolder.Get(), FName.c_str(), 0);
  }
  TLockFileGuard(const TLockFileGuard&) = delete;
  TLockFileGuard& operator=(const TLockFileGuard&) = delete;

  static bool NamesLockedFile(int folder, int lock, const std::string& name) {
    struct stat locked {};
    struct stat named {};
    return fstat(lock, &locked) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(locked, named);
  }

 private:
  TFileDescriptor FFolder;
  TFileDescriptor FLock;
  std::string FName;
};

// Holds a name in the abstract socket namespace, which needs no folder and vanishes with the process.
class TSocketNameGuard final : public TSingleInstanceGuard {
 public:
  explicit TSocketNameGuard(TFileDescriptor socket) : FSocket(std::move(socket)) {}

 private:
  TFileDescriptor FSocket;
};

// An abstract socket name: no folder holds it, and it is gone with the process.
class TSocketName {
 public:
  explicit TSocketName(const std::string& name) {
    if (name.size() + 1 > sizeof FAddress.sun_path)
      throw TToolkitFailure("the name " + name + " is too long");
    FAddress.sun_family = AF_UNIX;
    std::memcpy(FAddress.sun_path + 1, name.data(), name.size());
    FLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  }
  std::string_view Abstract() const {
    return {FAddress.sun_path + 1, FLength - offsetof(sockaddr_un, sun_path) - 1};
  }
  const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&FAddress); }
  socklen_t Length() const { return FLength; }

 private:
  sockaddr_un FAddress{};
  socklen_t FLength = 0;
};

// Whether a copy of this user's launcher holds the name. The kernel's socket table says whose socket
// is bound to it, whatever its queue holds: another account that fills the queue of our copy's name
// with connections cannot make it look free. Where the table cannot be asked, a connection tells: a
// copy listens right after it has bound the name, so a name known to be bound (`bound`) is asked again
// for a little while before its holder counts as someone else, who binds without listening; and a
// queue too full to take the connection counts as ours, since a second copy must never run.
bool HeldByThisUser(const TSocketName& name, bool bound) {
  if (const auto holders = SocketNameHolders(name.Abstract(), geteuid())) return holders->ThisUser;
  for (int attempt = 0; attempt < (bound ? 50 : 1); ++attempt) {
    if (attempt > 0) usleep(1000);
    TFileDescriptor probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe) return false;
    if (connect(probe.Get(), name.Address(), name.Length()) != 0) {
      if (errno == EAGAIN) return true;
      continue;
    }
    ucred holder{};
    socklen_t size = sizeof holder;
    return getsockopt(probe.Get(), SOL_SOCKET, SO_PEERCRED, &holder, &size) == 0 && holder.uid == geteuid();
  }
  return false;
}

// Without a runtime folder the name is an abstract socket that carries the user's number. Any account
// may bind any such name, and one that binds it first without listening cannot be told from a copy
// of ours, so the name comes in a row of alternatives: a copy takes the first that nobody holds,
// unless a copy of this user holds one of the others, and gives way to it then. A name that another
// account holds thus neither keeps the launcher from starting nor lets a second copy of this user
// run; only an account that holds every name of the row keeps it from starting, and it says so.
constexpr int kSocketNames = 8;

std::unique_ptr<TSingleInstanceGuard> AcquireSocketName(const std::string& name) {
  const std::string base = name + "." + std::to_string(geteuid());
  std::vector<TSocketName> names;
  names.reserve(kSocketNames);
  for (int index = 0; index < kSocketNames; ++index)
    names.emplace_back(index == 0 ? base : base + "." + std::to_string(index));
  for (size_t index = 0; index < names.size(); ++index) {
    // Close-on-exec: installers started by the launcher outlive it and must not keep the name taken.
    TFileDescriptor own(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!own) Fail("cannot make a socket for the name " + base, errno);
    if (bind(own.Get(), names[index].Address(), names[index].Length()) != 0) {
      if (errno != EADDRINUSE) Fail("cannot take the name " + base, errno);
      if (HeldByThisUser(names[index], true)) return nullptr;
      continue;
    }
    // A later start asks who holds the name by connecting; nobody answers, and the backlog is large
    // enough that those asks never fill it.
    if (listen(own.Get(), SOMAXCONN) != 0) Fail("cannot listen on the name " + base, errno);
    for (size_t other = 0; other < names.size(); ++other)
      if (other != index && HeldByThisUser(names[other], false)) return nullptr;
    return std::make_unique<TSocketNameGuard>(std::move(own));
  }
  throw TToolkitFailure(
      "other accounts hold every name " + base + "[.1-" + std::to_string(kSocketNames - 1) +
      "] that keeps a second copy from running; start it from a session with a runtime folder");
}

}  // namespace

std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name) {
  const std::string path = RuntimeFolderPath();
  if (path.empty()) return AcquireSocketName(name);
  TFileDescriptor folder = OpenPrivateFolder(path);
  const std::string file = std::string(name) + ".lock";
  std::string shown = path;
  shown.append("/").append(file);
  // A copy that is just ending removes the file it had locked; a lock taken on that file after it was
  // removed marks nothing, so the lock is taken again on the file that the name now gives.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Close-on-exec: installers started by the launcher outlive it and must not keep the name taken.
    TFileDescriptor lock(
        openat(folder.Get(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!lock) Fail("cannot open " + shown, errno);
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return nullptr;
      Fail("cannot lock " + shown, errno);
    }
    if (TLockFileGuard::NamesLockedFile(folder.Get(), lock.Get(), file))
      return std::make_unique<TLockFileGuard>(std::move(folder), std::move(lock), file);
  }
  throw TToolkitFailure(shown + " keeps being replaced");
}

}  // namespace welcome
