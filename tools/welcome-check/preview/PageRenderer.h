#pragma once

// Shows disc pages one after another in one view of the launcher's engine, set up as the launcher's
// window sets up its own, and answers for each what the page did while it loaded, with a picture of
// the window. Page commands are cancelled, never run; nothing but the disc's files is loaded.

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PreviewFunctions.h"
#include "WindowsScheme.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/PageZoomPin.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome::preview {

struct TPageOutcome {
  bool Finished = false;     // the page finished loading in the time it had
  std::string LoadError{};   // why the page itself did not load
  bool EngineEnded = false;  // the engine's web process ended while it showed the page
  double LoadMilliseconds = 0;
  std::string Measures{};  // what the measuring script answered (JSON), empty when it did not run
  std::vector<std::string> FailedLoads{};      // disc files the page asked for that did not load
  std::vector<std::string> BlockedLoads{};     // addresses outside the disc, never fetched
  std::vector<std::string> UnfinishedLoads{};  // disc files still loading when the time was up
  bool Pictured = false;
  int PictureWidth = 0;
  int PictureHeight = 0;
};

// How a view shows the disc as the Windows launcher's engine would receive it: through the scheme,
// with a script at the start of every document that takes away what that engine lacks.
struct TWindowsView {
  TWindowsScheme& Scheme;
  std::string GapsScript;
};

class TPageRenderer {
 public:
  // storeFolder: an empty folder the engine may keep its compiled list of blocked loads in. windows: for
  // a view of the disc as the Windows engine receives it; the disc's own files otherwise.
  TPageRenderer(const TWebKitLibrary& webKit, const TPreviewFunctions& functions, std::string discFolder,
                const std::string& storeFolder, const TWindowsView* windows = nullptr);
  ~TPageRenderer();
  TPageRenderer(const TPageRenderer&) = delete;
  TPageRenderer& operator=(const TPageRenderer&) = delete;

  TPageOutcome Render(const std::string& pagePath, const std::string& picturePath, int waitMilliseconds);

 private:
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                               gpointer self);
  static void OnResourceLoadStarted(WebKitWebView* view, WebKitWebResource* resource,
                                    WebKitURIRequest* request, gpointer self);
  static void OnResourceFailed(WebKitWebResource* resource, GError* error, gpointer self);
  static void OnResourceFinished(WebKitWebResource* resource, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer self);
  bool OnDisc(const std::string& uri) const;
  void AddFilter(WebKitUserContentManager* content, const std::string& storeFolder);
  std::string Evaluate(const char* script, int waitMilliseconds);
  bool TakePicture(const std::string& path, int waitMilliseconds, TPageOutcome& outcome);
  void ShowBlank();

  const TWebKitLibrary& FWebKit;
  const TPreviewFunctions& FFunctions;
  std::string FDiscFolder;
  std::string FDiscUri;  // file:///.../ with its final slash
  std::string FBridgeMarker;
  TGObjectPtr<WebKitWebContext> FContext;
  TGObjectPtr<GtkWidget> FWindow;
  WebKitWebView* FView = nullptr;          // owned by the window
  std::unique_ptr<TPageZoomPin> FZoomPin;  // as the launcher's view, whatever the desktop's font size
  TPageOutcome* FOutcome = nullptr;        // of the page being shown
  // The engine reports a load's end after the next has been asked for: only the events of a load that
  // started since the page was asked for are the page's, and the blank page is waited for to its end.
  bool FPageStarted = false;
  bool FBlankFinished = false;
  std::map<WebKitWebResource*, std::string> FLoading;  // the disc files being loaded, by resource
  bool FWindows = false;                               // the disc is shown through the Windows scheme
};

}  // namespace welcome::preview
