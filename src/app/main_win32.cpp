#include "app/Welcome.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Toolkit.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
  // Before anything loads a DLL: the launcher often runs from a folder that others can write to.
  welcome::win32::RestrictDllSearchPath();
  const auto failure = welcome::RunWelcome(
      []() -> std::unique_ptr<welcome::TToolkit> { return welcome::win32::TWin32Toolkit::Create(); });
  if (!failure) return 0;
  // A windowed program has no console: the person who started it is told in a box of its own, since
  // no dialog of the launcher's exists to own it. Only a second copy gives way without a word.
  const std::wstring text = welcome::win32::Utf8ToWide("The launcher cannot start: " + *failure);
  const std::wstring caption = welcome::win32::Utf8ToWide(welcome::kApplicationTitle);
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return 1;
}
