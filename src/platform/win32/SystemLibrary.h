#pragma once

#include <string>

#include "platform/UniqueResource.h"
#include "platform/win32/Win32.h"

namespace welcome::win32 {

// A DLL loaded at run time from the system folder, never from beside the program: Windows loads only
// its known DLLs from there whatever the search path, and a copy of any other DLL beside a launcher
// on a copied disc would otherwise be loaded in its place. Freed when its owner goes. The launcher
// finds every function it does not import through this class, from DLLs already loaded (kernel32)
// as from the others.
class TSystemLibrary {
 public:
  explicit TSystemLibrary(const wchar_t* name);

  // The named export as a function of the given type, or null.
  template <class TFunction>
  TFunction Function(const char* name) const {
    if (!FModule) return nullptr;
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(FModule.Get(), name)));
  }

 private:
  TUniqueResource<HMODULE, &FreeLibrary> FModule;
};

}  // namespace welcome::win32
