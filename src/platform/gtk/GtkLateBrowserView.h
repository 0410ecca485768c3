#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Toolkit.h"
#include "platform/gtk/GtkBrowserView.h"
#include "platform/gtk/GtkForm.h"
#include "platform/gtk/WebProcessMemoryWatch.h"

namespace welcome {

// The browser view of a dialog, made only once the dialog's window is on the screen. Starting the
// engine takes several times longer than showing a window, and nothing of the page needs to exist
// before the window does, so the user sees the dialog at once and the page as soon as the engine has
// it. A location asked for before then is loaded when the view is made; one the engine refuses is
// reported in the application's error box, as a refused navigation always is.
class TGtkLateBrowserView final : public TBrowserView {
 public:
  using TFactory = std::function<std::unique_ptr<TGtkBrowserView>()>;
  // `engineFailed` is told, once, why the engine stopped working (its web process ended).
  TGtkLateBrowserView(TGtkForm& form, TFactory factory, std::function<void(const std::string&)> engineFailed);
  ~TGtkLateBrowserView() override;
  TGtkLateBrowserView(const TGtkLateBrowserView&) = delete;
  TGtkLateBrowserView& operator=(const TGtkLateBrowserView&) = delete;

  void Navigate2(const std::string& location) override;

 private:
  static gboolean OnMapped(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean OnIdle(gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer self);
  void MakeView();

  TGtkForm& FForm;
  TFactory FFactory;
  std::function<void(const std::string&)> FEngineFailed;
  std::unique_ptr<TGtkBrowserView> FView;
  std::unique_ptr<TWebProcessMemoryWatch> FMemoryWatch;
  std::optional<std::string> FPendingLocation;
  guint FIdle = 0;
};

}  // namespace welcome
