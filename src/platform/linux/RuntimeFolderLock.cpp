#include "platform/linux/RuntimeFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/Toolkit.h"
#include "platform/posix/SystemFailure.h"

namespace welcome {
namespace {

TFileDescriptor OpenPrivateFolder(const std::string& path) {
  TFileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) ThrowSystemFailure("open", "cannot open the runtime folder", path);
  struct stat info {};
  if (fstat(folder.Get(), &info) != 0) ThrowSystemFailure("fstat", "cannot examine the runtime folder", path);
  if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw TToolkitFailure("the runtime folder " + path + " is not private to this user");
  return folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string UserRuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder != nullptr && folder[0] == '/') return folder;
  std::string standard = "/run/user/" + std::to_string(geteuid());
  struct stat info {};
  if (stat(standard.c_str(), &info) != 0 && errno == ENOENT) return {};
  return standard;
}

TRuntimeFolderLock::TRuntimeFolderLock(TFileDescriptor folder, TFileDescriptor lock, std::string name)
    : FFolder(std::move(folder)), FLock(std::move(lock)), FName(std::move(name)) {}

TRuntimeFolderLock::~TRuntimeFolderLock() {
  // Removed while still locked, so that a process locking now makes a new file instead of locking this
  // one once it is gone; a file that someone has put in its place is not ours to remove.
  if (NamesLockedFile(FFolder.Get(), FLock.Get(), FName)) unlinkat(FFolder.Get(), FName.c_str(), 0);
}

bool TRuntimeFolderLock::NamesLockedFile(int folder, int lock, const std::string& name) {
  struct stat locked {};
  struct stat named {};
  return fstat(lock, &locked) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(locked, named);
}

std::unique_ptr<TRuntimeFolderLock> LockInRuntimeFolder(const std::string& path, const std::string& name) {
  TFileDescriptor folder = OpenPrivateFolder(path);
  std::string shown = path;
  shown.append("/").append(name);
  // An owner that is just going removes the file it had locked; a lock taken on that file after it was
  // removed marks nothing, so the lock is taken again on the file that the name now gives.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Close-on-exec: programs this process starts may outlive it and must not keep the lock.
    TFileDescriptor lock(
        openat(folder.Get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!lock) ThrowSystemFailure("openat", "cannot open", shown);
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return nullptr;
      ThrowSystemFailure("flock", "cannot lock", shown);
    }
    if (TRuntimeFolderLock::NamesLockedFile(folder.Get(), lock.Get(), name))
      return std::make_unique<TRuntimeFolderLock>(std::move(folder), std::move(lock), name);
  }
  throw TToolkitFailure(shown + " keeps being replaced");
}

}  // namespace welcome
