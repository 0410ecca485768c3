#include "platform/win32/SystemLibrary.h"

#include <vector>

namespace welcome::win32 {

TSystemLibrary::TSystemLibrary(const wchar_t* name) {
  // The system folder's path is not bounded by MAX_PATH; it is asked for its length first.
  const UINT needed = GetSystemDirectoryW(nullptr, 0);
  if (needed == 0) return;
  std::vector<wchar_t> folder(needed);
  const UINT length = GetSystemDirectoryW(folder.data(), needed);
  if (length == 0 || length >= needed) return;
  const std::wstring path = std::wstring(folder.data(), length) + L"\\" + name;
  // Its own dependencies are looked for beside it, in the system folder, first.
  FModule.Reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace welcome::win32
