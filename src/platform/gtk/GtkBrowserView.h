#pragma once

#include <string>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/gtk/GObjectPtr.h"
#include "platform/gtk/GtkPanel.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// A WebKit view that reports every navigation to the dialog before it happens: real navigations and
// new windows through the engine's policy decisions, `javascript:` URLs through the page-command
// bridge that runs in every frame of the disc's own documents. It opens no window of its own: a web
// page asked for in a new window goes to the user's browser.
class TGtkBrowserView final : public TBrowserView {
 public:
  TGtkBrowserView(const TWebKitLibrary& webKit, TGtkPanel& parent, const TBrowserViewDescription& description,
                  TBrowserEvents& events, WebKitWebContext* context);
  ~TGtkBrowserView() override;
  TGtkBrowserView(const TGtkBrowserView&) = delete;
  TGtkBrowserView& operator=(const TGtkBrowserView&) = delete;

  void Navigate2(const std::string& location) override;
  WebKitWebView* View() const { return FView.Get(); }

 private:
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnKeyForTheView(GtkWidget* view, GdkEventKey* event, gpointer self);
  static gboolean OnKeyLeftToTheView(GtkWidget* view, GdkEventKey* event, gpointer self);
  // Goes back to the page before, when there is one; answers whether there was.
  bool GoBack() const;
  bool SendsTopDocumentElsewhere(WebKitPolicyDecision* decision) const;
  const TWebKitLibrary& FWebKit;
  TBrowserEventRaiser FEventRaiser;
  std::string FBridgeMarker;
  std::string FShownDocument;  // the address of the document the top frame shows, once committed
  TGObjectPtr<WebKitWebView> FView;
};

}  // namespace welcome
