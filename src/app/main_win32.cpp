#include "app/Welcome.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Toolkit.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
  // Before anything loads a DLL: the launcher often runs from a folder that others can write to.
  welcome::win32::RestrictDllSearchPath();
  // A windowed program has nobody to tell: whatever happened, it ends quietly with 0.
  welcome::RunWelcome(
      []() -> std::unique_ptr<welcome::TToolkit> { return welcome::win32::TWin32Toolkit::Create(); });
  return 0;
}
