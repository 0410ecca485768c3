#include "platform/win32/WindowDpi.h"

#include "platform/DisplayScale.h"
#include "platform/UniqueResource.h"

namespace welcome::win32 {
namespace {

void ReleaseScreenContext(HDC context) { ReleaseDC(nullptr, context); }

UINT ScreenDpi() {
  const TUniqueResource<HDC, &ReleaseScreenContext> screen(GetDC(nullptr));
  const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

TWindowDpi::TWindowDpi()
    : FUser32(L"user32.dll"),
      FGetDpiForWindow(FUser32.Function<TGetDpiForWindow>("GetDpiForWindow")),
      FAdjustWindowRectExForDpi(FUser32.Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi")),
      FGetSystemMetricsForDpi(FUser32.Function<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi")),
      FSystem(ScreenDpi()) {}

UINT TWindowDpi::Of(HWND window) const {
  if (FGetDpiForWindow && window) {
    if (const UINT dpi = FGetDpiForWindow(window); dpi != 0) return dpi;
  }
  return System();
}

SIZE TWindowDpi::FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi) const {
  RECT frame{0, 0, width, height};
  if (!FAdjustWindowRectExForDpi || !FAdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi))
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

int TWindowDpi::Metric(int index, UINT dpi) const {
  return FGetSystemMetricsForDpi ? FGetSystemMetricsForDpi(index, dpi) : GetSystemMetrics(index);
}

}  // namespace welcome::win32
