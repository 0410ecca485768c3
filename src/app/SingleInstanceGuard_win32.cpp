#include "app/SingleInstanceGuard.h"

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace welcome {
namespace {

class TMutexGuard final : public TSingleInstanceGuard {
 public:
  // The mutex only marks a running copy: nobody waits on it, and the handle is handed to the process
  // so that the name stays taken until the process has truly gone, however it ends.
  explicit TMutexGuard(win32::TUniqueHandle mutex) { mutex.Release(); }
};

}  // namespace

std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name) {
  // No namespace prefix: the name lives in the current session, so one copy runs per session.
  // The name is ASCII: it is the same mutex that copies built with the 8-bit call name.
  win32::TUniqueHandle mutex(CreateMutexW(nullptr, TRUE, win32::Utf8ToWide(name).c_str()));
  const DWORD error = GetLastError();
  if (!mutex || error == ERROR_ALREADY_EXISTS) return nullptr;
  return std::make_unique<TMutexGuard>(std::move(mutex));
}

}  // namespace welcome
