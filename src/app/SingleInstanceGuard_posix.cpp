#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/SingleInstanceGuard.h"
#include "platform/Forms.h"

namespace welcome {
namespace {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int descriptor) : FDescriptor(descriptor) {}
  ~TFileDescriptor() {
    if (FDescriptor >= 0) close(FDescriptor);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  TFileDescriptor(TFileDescriptor&& other) noexcept : FDescriptor(other.FDescriptor) {
    other.FDescriptor = -1;
  }
  TFileDescriptor& operator=(TFileDescriptor&&) = delete;

  int Get() const { return FDescriptor; }
  explicit operator bool() const { return FDescriptor >= 0; }

 private:
  int FDescriptor;
};

[[noreturn]] void Fail(const std::string& what, int error) {
  throw TStartFailure(what + ": " + std::strerror(error));
}

// The user's runtime folder: private to the user, on a memory file system, emptied when the user's
// last session ends.
std::string RuntimeFolderPath() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder != nullptr && folder[0] == '/') return folder;
  return "/run/user/" + std::to_string(geteuid());
}

// Only a folder that no other account can write to keeps other accounts from taking the name first.
TFileDescriptor OpenPrivateFolder(const std::string& path) {
  TFileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) Fail("cannot open the runtime folder " + path, errno);
  struct stat info {};
  if (fstat(folder.Get(), &info) != 0) Fail("cannot examine the runtime folder " + path, errno);
  if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw TStartFailure("the runtime folder " + path + " is not private to this user");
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

}  // namespace

std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name) {
  const std::string path = RuntimeFolderPath();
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
  throw TStartFailure(shown + " keeps being replaced");
}

}  // namespace welcome
