#include "platform/gtk/PageZoomPin.h"

#include "platform/DisplayScale.h"

namespace welcome {

TPageZoomPin::TPageZoomPin(const TWebKitLibrary& webKit, WebKitWebView* view)
    : FWebKit(webKit), FView(view), FScreen(gtk_widget_get_screen(GTK_WIDGET(view))) {
  Apply();
  if (FScreen)
    FHandler = g_signal_connect(FScreen, "notify::resolution", G_CALLBACK(OnResolutionChanged), this);
}

TPageZoomPin::~TPageZoomPin() {
  if (FHandler != 0) g_signal_handler_disconnect(FScreen, FHandler);
}

void TPageZoomPin::OnResolutionChanged(GdkScreen*, GParamSpec*, gpointer self) {
  static_cast<TPageZoomPin*>(self)->Apply();
}

void TPageZoomPin::Apply() {
  FWebKit.webkit_web_view_set_zoom_level(
      FView, ZoomUndoingFontScale(FScreen ? gdk_screen_get_resolution(FScreen) : -1));
}

}  // namespace welcome
