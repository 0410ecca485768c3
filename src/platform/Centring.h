#pragma once

#include <algorithm>

#include "platform/FormDescription.h"

namespace welcome {

// Where a window of the given outer size sits centred on a display's area. On a display smaller than
// the window it keeps to the top-left corner: its caption and close button never go above or left of 0.
inline TBounds CentredOn(const TBounds& display, int width, int height) {
  return {.Left = std::max(0, display.Left + (display.Width - width) / 2),
          .Top = std::max(0, display.Top + (display.Height - height) / 2),
          .Width = width,
          .Height = height};
}

}  // namespace welcome
