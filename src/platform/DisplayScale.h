#pragma once

#include "platform/FormDescription.h"

namespace welcome {

// The dialog is laid out at 96 pixels per inch; on a denser display each length grows with the
// display's pixels per inch, so that the window keeps the size it has on paper and is drawn sharp.
inline constexpr int kDesignDpi = 96;

// A length of the design in pixels of a display of the given density, rounded to the nearest pixel
// (halves away from zero, as the system's own scaling rounds them).
constexpr int ScaledForDpi(int length, int dpi) {
  const long long product = static_cast<long long>(length) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

// Edges are scaled rather than sizes, so that rectangles that touch at 96 still touch when scaled.
constexpr TBounds ScaledForDpi(const TBounds& bounds, int dpi) {
  const int left = ScaledForDpi(bounds.Left, dpi);
  const int top = ScaledForDpi(bounds.Top, dpi);
  return {.Left = left,
          .Top = top,
          .Width = ScaledForDpi(bounds.Left + bounds.Width, dpi) - left,
          .Height = ScaledForDpi(bounds.Top + bounds.Height, dpi) - top};
}

// The zoom that gives a page laid out at a screen resolution (pixels per inch, as desktop font scaling
// sets it) its design size back; a resolution that is not known (negative) needs none.
constexpr double ZoomUndoingFontScale(double resolution) {
  return resolution > 0 ? kDesignDpi / resolution : 1.0;
}

}  // namespace welcome
