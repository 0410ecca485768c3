#pragma once

#include <memory>
#include <string>

#include "platform/posix/FileDescriptor.h"

namespace welcome {

// The user's runtime folder: private to the user, on a memory file system, emptied when the user's
// last session ends ($XDG_RUNTIME_DIR, else /run/user/UID). Empty when the session names none and the
// system made none, as for an account that runs programs without logging in (root in a plain terminal,
// a service).
std::string UserRuntimeFolder();

// An exclusive lock on a file in the user's runtime folder. The kernel drops the lock the moment the
// descriptor closes, whichever way the process ends; an owner that goes normally also removes the file,
// and one that was killed leaves an unlocked file that the next lock takes over.
class TRuntimeFolderLock {
 public:
  TRuntimeFolderLock(TFileDescriptor folder, TFileDescriptor lock, std::string name);
  ~TRuntimeFolderLock();
  TRuntimeFolderLock(const TRuntimeFolderLock&) = delete;
  TRuntimeFolderLock& operator=(const TRuntimeFolderLock&) = delete;

  // Whether the name in the folder still gives the locked file.
  static bool NamesLockedFile(int folder, int lock, const std::string& name);

 private:
  TFileDescriptor FFolder;
  TFileDescriptor FLock;
  std::string FName;
};

// The lock on the file `name` in the runtime folder, made when missing, or nothing when another process
// holds it. Only a folder that no other account can write to keeps other accounts from taking the name
// first: any other folder, and a file that cannot be opened or locked, throw TToolkitFailure naming the
// cause.
std::unique_ptr<TRuntimeFolderLock> LockInRuntimeFolder(const std::string& folder, const std::string& name);

}  // namespace welcome
