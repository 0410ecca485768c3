#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// Larger desktop fonts (GDK_DPI_SCALE, a desktop's text-size setting) reach the engine as the screen's
// resolution, and the engine zooms the whole page by it: a page laid out for its view's CSS pixels
// would no longer fit the fixed dialog. The view's zoom takes it back out, at start and whenever the
// resolution changes. Display scaling (GDK_SCALE) leaves the resolution alone: the engine draws the
// page at the device's pixels without any zoom.
class TPageZoomPin {
 public:
  TPageZoomPin(const TWebKitLibrary& webKit, WebKitWebView* view);
  ~TPageZoomPin();
  TPageZoomPin(const TPageZoomPin&) = delete;
  TPageZoomPin& operator=(const TPageZoomPin&) = delete;

 private:
  static void OnResolutionChanged(GdkScreen* screen, GParamSpec* property, gpointer self);
  void Apply();

  const TWebKitLibrary& FWebKit;
  WebKitWebView* FView;
  GdkScreen* FScreen;
  gulong FHandler = 0;
};

}  // namespace welcome
