#pragma once

#include <optional>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/gtk/GObjectPtr.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// The windows that the engine opens for a page: the print window, the file and colour choosers and
// the login box. The engine does not say which frame asks for one, so a window opens only when a
// document has just said that it is about to ask (through the page-command bridge, which only the
// disc's documents get) and the dialog has allowed it; everything else is refused without a word.
// Only one is open at a time.
class TGtkEngineDialogs {
 public:
  // `events` is asked about each login box.
  TGtkEngineDialogs(const TWebKitLibrary& webKit, WebKitWebView* view, const TBrowserEventRaiser& events);
  ~TGtkEngineDialogs();
  TGtkEngineDialogs(const TGtkEngineDialogs&) = delete;
  TGtkEngineDialogs& operator=(const TGtkEngineDialogs&) = delete;

  // A window of this kind may open: the next request of the kind opens it.
  void Allow(TEngineWindow kind) { FAllowed = kind; }
  // The document's request has come or will not come: whatever asks next is refused.
  void Withdraw() { FAllowed.reset(); }

 private:
  static gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);
  static gboolean OnFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer self);
  static gboolean OnColourChooser(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer self);
  static gboolean OnAuthenticate(WebKitWebView* view, WebKitAuthenticationRequest* request, gpointer self);
  static void OnFileChosen(GtkDialog* chooser, gint response, gpointer self);
  static void OnColourChosen(GtkDialog* chooser, gint response, gpointer self);

  // Whether a window of this kind may open now; an allowance serves one request.
  bool TakeAllowance(TEngineWindow kind);
  GtkWindow* Toplevel() const;
  // Shows a chooser over the dialog; `answered` gets its response.
  void ShowChooser(GtkWidget* chooser, GCallback answered);
  void CloseChooser();

  const TWebKitLibrary& FWebKit;
  WebKitWebView* FView;
  const TBrowserEventRaiser& FEvents;
  std::optional<TEngineWindow> FAllowed;
  bool FPrinting = false;
  TGObjectPtr<GtkWidget> FChooser;
  TGObjectPtr<WebKitFileChooserRequest> FFileRequest;
  TGObjectPtr<WebKitColorChooserRequest> FColourRequest;
};

}  // namespace welcome
