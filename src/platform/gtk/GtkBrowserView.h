#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/GtkEngineDialogs.h"
#include "platform/gtk/GtkPanel.h"
#include "platform/gtk/PageZoomPin.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// A WebKit view that reports every navigation to the dialog before it happens: real navigations and
// new windows through the engine's policy decisions, `javascript:` URLs through the page-command
// bridge that runs in every frame of the disc's own documents (the description's disc folder). It
// reports a page's new windows, permission and fullscreen requests and the engine windows a disc
// document asks for, and does what the dialog answers; it opens no window of its own. It takes no
// drops: a link, file or text dropped on it would load in the disc's page.
class TGtkBrowserView final : public TBrowserView {
 public:
  // `engineFailed` is told why the view cannot show its page safely.
  TGtkBrowserView(const TWebKitLibrary& webKit, TGtkPanel& parent, const TBrowserViewDescription& description,
                  TBrowserEvents& events, WebKitWebContext* context,
                  std::function<void(const std::string&)> engineFailed);
  ~TGtkBrowserView() override;
  TGtkBrowserView(const TGtkBrowserView&) = delete;
  TGtkBrowserView& operator=(const TGtkBrowserView&) = delete;

  void Navigate2(const std::string& location) override;
  WebKitWebView* View() const { return FView.Get(); }

 private:
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
  static gboolean OnPermission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);
  static gboolean OnFullscreen(WebKitWebView* view, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnKeyForTheView(GtkWidget* view, GdkEventKey* event, gpointer self);
  static gboolean OnKeyLeftToTheView(GtkWidget* view, GdkEventKey* event, gpointer self);
  // Goes back to the page before, when there is one; answers whether there was.
  bool GoBack() const;
  bool SendsTopDocumentElsewhere(WebKitPolicyDecision* decision) const;
  static gboolean OnUserInput(GtkWidget* view, GdkEvent* event, gpointer self);
  // The top document as the question's frame may see it: the committed one, and for a question of the
  // top frame only when that frame's document is the committed one. Empty when they differ.
  std::string TopDocumentFor(bool topFrame, const std::string& document) const;
  // Asks the dialog whether an engine window of the kind may open for the document that asks.
  bool AllowEngineDialog(const std::string& ask, bool topFrame, const std::string& document);
  // The content rules that keep the disc's pages from the computer's other files are made by the
  // engine in the background; nothing loads before they apply.
  struct TRulesUnderWay;
  void StartFileRules(const TBrowserViewDescription& description);
  static void OnFileRulesMade(GObject* store, GAsyncResult* result, gpointer wait);
  void FileRulesMade(WebKitUserContentFilter* rules, const GError* error);
  void Load(const std::string& location);

  const TWebKitLibrary& FWebKit;
  TBrowserEventRaiser FEventRaiser;
  std::string FBridgeMarker;
  TGObjectPtr<WebKitWebView> FView;
  TGObjectPtr<WebKitUserContentManager> FContent;
  std::function<void(const std::string&)> FEngineFailed;
  TRulesUnderWay* FRulesUnderWay = nullptr;  // owned by the engine's call until it answers
  bool FRulesApply = false;
  std::optional<std::string> FPendingLocation;
  std::unique_ptr<TGtkEngineDialogs> FEngineDialogs;
  std::unique_ptr<TPageZoomPin> FZoomPin;
  // The address of the document that the top frame shows, as it was when the document committed; the
  // view's own address already names a navigation that is still on its way.
  std::string FCommittedTopDocument;
  // Clicks and Enter presses of the user in the view so far.
  std::uint64_t FUserGestures = 0;
  // The last of them that a disc document saw, and the last during which a disc document asked for a
  // new window (the bridge tells both).
  std::uint64_t FGestureOnDisc = 0;
  std::uint64_t FDiscWindowAskedAt = 0;
};

}  // namespace welcome
