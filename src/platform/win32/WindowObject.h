#pragma once

// Finds the C++ object behind a window of ours. The object's address travels in the creation
// parameters and is kept as a window property until the object lets go of its window.

#include "platform/win32/Win32.h"

namespace welcome::win32 {

inline constexpr const wchar_t* kWindowObjectProperty = L"Welcome.WindowObject";

// The object of the window, or nothing before creation has started and after ForgetWindowObject.
template <class T>
T* WindowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // WM_NCCREATE passes its creation parameters as an integer.
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);  // NOLINT(performance-no-int-to-ptr)
    SetPropW(window, kWindowObjectProperty, create->lpCreateParams);
  }
  return static_cast<T*>(GetPropW(window, kWindowObjectProperty));
}

inline void ForgetWindowObject(HWND window) { RemovePropW(window, kWindowObjectProperty); }

}  // namespace welcome::win32
