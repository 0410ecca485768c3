#include "platform/win32/DllSearchPath.h"

#include "platform/win32/SystemLibrary.h"

namespace welcome::win32 {

void RestrictDllSearchPath() {
  constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  using TSetDllDirectoryW = BOOL(WINAPI*)(LPCWSTR);
  // Looked up at run time: older systems lack these, and a static import would keep the exe from
  // starting there at all.
  const TSystemLibrary kernel(L"kernel32.dll");
  if (const auto setDefault = kernel.Function<TSetDefaultDllDirectories>("SetDefaultDllDirectories")) {
    if (setDefault(kSearchSystem32)) return;
  }
  // Without it, at least the current folder leaves the search path.
  if (const auto setDirectory = kernel.Function<TSetDllDirectoryW>("SetDllDirectoryW")) setDirectory(L"");
}

}  // namespace welcome::win32
