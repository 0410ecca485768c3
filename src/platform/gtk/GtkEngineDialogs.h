#pragma once

#include <cstdint>
#include <optional>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// The windows that the engine opens for a page: the print window, the file and colour choosers, the
// script dialogs (alert, confirm, prompt) and the login box. The engine does not say which frame asks
// for one, so a window opens only when a document has just said that it is about to ask (through the
// page-command bridge, which only the disc's documents get) and the dialog has allowed it; everything
// else is answered without a word, as a user who said no would answer it. Only one is open at a time,
// and once the user has closed one, the next waits for the user's next click or key press in the view:
// a page that asks again and again cannot keep the user from reaching the dialog.
class TGtkEngineDialogs {
 public:
  // `events` is asked about each login box; `userGestures` counts the user's clicks and key presses in
  // the view.
  TGtkEngineDialogs(const TWebKitLibrary& webKit, WebKitWebView* view, const TBrowserEventRaiser& events,
                    const std::uint64_t& userGestures);
  ~TGtkEngineDialogs();
  TGtkEngineDialogs(const TGtkEngineDialogs&) = delete;
  TGtkEngineDialogs& operator=(const TGtkEngineDialogs&) = delete;

  // A window of this kind may open: the next request of the kind opens it.
  void Allow(TEngineWindow kind) { FAllowed = kind; }
  // The document's request has come or will not come: whatever asks next is refused.
  void Withdraw() { FAllowed.reset(); }
  // A script dialog of the page, other than the bridge's own questions: shown when allowed, else
  // answered unseen. Answers TRUE, for the engine's signal: the engine shows none of its own.
  gboolean ScriptDialog(WebKitScriptDialog* dialog);

 private:
  static gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);
  static gboolean OnFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer self);
  static gboolean OnColourChooser(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer self);
  static gboolean OnAuthenticate(WebKitWebView* view, WebKitAuthenticationRequest* request, gpointer self);
  static void OnFileChosen(GtkDialog* chooser, gint response, gpointer self);
  static void OnColourChosen(GtkDialog* chooser, gint response, gpointer self);
  static void OnScriptDialogAnswered(GtkDialog* box, gint response, gpointer self);
  void AnswerUnseen(WebKitScriptDialog* dialog) const;

  // Whether a window of this kind may open now; an allowance serves one request.
  bool TakeAllowance(TEngineWindow kind);
  GtkWindow* Toplevel() const;
  // Shows a chooser over the dialog; `answered` gets its response.
  void ShowChooser(GtkWidget* chooser, GCallback answered);
  void CloseChooser();
  // The user has just closed an engine window.
  void Closed() { FGesturesWhenClosed = FUserGestures; }

  const TWebKitLibrary& FWebKit;
  WebKitWebView* FView;
  const TBrowserEventRaiser& FEvents;
  const std::uint64_t& FUserGestures;
  std::optional<std::uint64_t> FGesturesWhenClosed;
  std::optional<TEngineWindow> FAllowed;
  bool FPrinting = false;
  TGObjectPtr<GtkWidget> FChooser;
  TGObjectPtr<WebKitFileChooserRequest> FFileRequest;
  TGObjectPtr<WebKitColorChooserRequest> FColourRequest;
  WebKitScriptDialog* FScriptDialog = nullptr;  // a reference of ours while its box is shown
  GtkWidget* FPromptEntry = nullptr;            // owned by the box
};

}  // namespace welcome
