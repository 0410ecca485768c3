#include "platform/win32/SystemLibrary.h"

namespace welcome::win32 {

TSystemLibrary::TSystemLibrary(const char* name) {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::string path = std::string(folder, length) + "\\" + name;
  // Its own dependencies are looked for beside it, in the system folder, first.
  FModule.Reset(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace welcome::win32
