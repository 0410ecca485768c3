#pragma once

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32.h"

namespace welcome::win32 {

// The pixel density a window is drawn at, and the system's sizes at that density. The per-window calls
// came with Windows 10 (1607) and are looked up when the launcher starts; on older systems every
// window has the system's density, the one the user had when they logged on.
class TWindowDpi {
 public:
  TWindowDpi();

  UINT Of(HWND window) const;
  // The density the system had when the launcher started, which stays the system's for the process.
  UINT System() const { return FSystem; }
  // The outer size of a window whose client area has the given size, at the given density.
  SIZE FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi) const;
  // A system metric (an icon's width, say) at the given density.
  int Metric(int index, UINT dpi) const;

 private:
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);

  TSystemLibrary FUser32;
  TGetDpiForWindow FGetDpiForWindow = nullptr;
  TAdjustWindowRectExForDpi FAdjustWindowRectExForDpi = nullptr;
  TGetSystemMetricsForDpi FGetSystemMetricsForDpi = nullptr;
  UINT FSystem;
};

}  // namespace welcome::win32
