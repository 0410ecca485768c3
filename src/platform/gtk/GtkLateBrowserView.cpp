#include "platform/gtk/GtkLateBrowserView.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/gtk/EngineViewSetup.h"
#include "platform/gtk/GtkFailures.h"

namespace welcome {

TGtkLateBrowserView::TGtkLateBrowserView(TGtkForm& form, TFactory factory,
                                         std::function<void(const std::string&)> engineFailed)
    : FForm(form), FFactory(std::move(factory)), FEngineFailed(std::move(engineFailed)) {
  g_signal_connect(form.Window(), "map-event", G_CALLBACK(OnMapped), this);
}

TGtkLateBrowserView::~TGtkLateBrowserView() {
  g_signal_handlers_disconnect_by_data(FForm.Window(), this);
  if (FIdle != 0) g_source_remove(FIdle);
  if (FView) g_signal_handlers_disconnect_by_data(FView->View(), this);
}

void TGtkLateBrowserView::Navigate2(const std::string& location) {
  if (FView) {
    FView->Navigate2(location);
    return;
  }
  FPendingLocation = location;
}

// Made as soon as GTK has drawn the mapped window: the idle callback's priority comes right after
// drawing's, ahead of everything else that waits for the loop to be idle.
gboolean TGtkLateBrowserView::OnMapped(GtkWidget* window, GdkEvent* /*event*/, gpointer self) {
  auto& view = *static_cast<TGtkLateBrowserView*>(self);
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnMapped), self);
  if (!view.FView && view.FIdle == 0)
    view.FIdle = g_idle_add_full(GDK_PRIORITY_REDRAW + 1, OnIdle, self, nullptr);
  return FALSE;
}

gboolean TGtkLateBrowserView::OnIdle(gpointer self) {
  auto& view = *static_cast<TGtkLateBrowserView*>(self);
  view.FIdle = 0;
  if (view.FForm.Closing()) return G_SOURCE_REMOVE;
  // The drawn window goes to the screen before the engine takes the thread for a while.
  gdk_display_flush(gtk_widget_get_display(view.FForm.Window()));
  view.MakeView();
  return G_SOURCE_REMOVE;
}

void TGtkLateBrowserView::MakeView() {
  // An engine that cannot be loaded leaves the dialog with nothing to show: the launcher ends and
  // says why, as when the engine fails later.
  try {
    FView = FFactory();
  } catch (const std::exception& failure) {
    FEngineFailed(failure.what());
    return;
  }
  g_signal_connect(FView->View(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  FMemoryWatch =
      std::make_unique<TWebProcessMemoryWatch>(std::uint64_t{kWebProcessMemoryBoundMegabytes} << 20);
  gtk_widget_show(GTK_WIDGET(FView->View()));
  if (!FPendingLocation) return;
  const std::string location = std::exchange(FPendingLocation, std::nullopt).value();
  FForm.Guard().Run([&] { FView->Navigate2(location); });
}

// Without its web process the view shows nothing and reports no navigation: the dialog cannot work.
void TGtkLateBrowserView::OnWebProcessTerminated(WebKitWebView* /*view*/,
                                                 WebKitWebProcessTerminationReason reason, gpointer self) {
  auto& view = *static_cast<TGtkLateBrowserView*>(self);
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      // The watch's kill looks to the engine like any other end.
      view.FEngineFailed(std::string(view.FMemoryWatch && view.FMemoryWatch->Exceeded() ? kEngineOutOfMemory
                                                                                        : kEngineCrashed));
      break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      view.FEngineFailed(std::string(kEngineOutOfMemory));
      break;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      break;
  }
}

}  // namespace welcome
