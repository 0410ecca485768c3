#include "platform/gtk/GtkEngineDialogs.h"

#include <vector>

namespace welcome {
namespace {

void FreeNames(GSList* names) { g_slist_free_full(names, g_free); }
using TNameListPtr = TUniqueResource<GSList*, &FreeNames>;

// The answer of the file chooser's Open button: none of the toolkit's own.
constexpr gint kFilesChosen = 1;

}  // namespace

TGtkEngineDialogs::TGtkEngineDialogs(const TWebKitLibrary& webKit, WebKitWebView* view,
                                     const TBrowserEventRaiser& events)
    : FWebKit(webKit), FView(view), FEvents(events) {
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), this);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(OnFileChooser), this);
  g_signal_connect(view, "run-color-chooser", G_CALLBACK(OnColourChooser), this);
  g_signal_connect(view, "authenticate", G_CALLBACK(OnAuthenticate), this);
}

TGtkEngineDialogs::~TGtkEngineDialogs() {
  g_signal_handlers_disconnect_by_data(FView, this);
  CloseChooser();
}

bool TGtkEngineDialogs::TakeAllowance(TEngineWindow kind) {
  const bool allowed = FAllowed == kind && !FPrinting && !FChooser;
  FAllowed.reset();
  return allowed;
}

GtkWindow* TGtkEngineDialogs::Toplevel() const {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(FView));
  return gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

// The engine waits for the print window, which runs its own loop, before the page goes on.
gboolean TGtkEngineDialogs::OnPrint(WebKitWebView* /*view*/, WebKitPrintOperation* operation, gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  if (!dialogs.TakeAllowance(TEngineWindow::Print)) return TRUE;
  dialogs.FPrinting = true;
  dialogs.FWebKit.webkit_print_operation_run_dialog(operation, dialogs.Toplevel());
  dialogs.FPrinting = false;
  return TRUE;
}

// The launcher's own chooser rather than the engine's: it answers without a loop of its own, and it
// leaves nothing behind (no recent-files entry; see KeepPreferencesInMemory for its settings).
gboolean TGtkEngineDialogs::OnFileChooser(WebKitWebView* /*view*/, WebKitFileChooserRequest* request,
                                          gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  const TWebKitLibrary& webKit = dialogs.FWebKit;
  if (!dialogs.TakeAllowance(TEngineWindow::FileChooser)) {
    webKit.webkit_file_chooser_request_cancel(request);
    return TRUE;
  }
  // The toolkit's chooser notes every file chosen through its standard "accept" answers in the user's
  // list of recent files (~/.local/share/recently-used.xbel); its Open button answers otherwise.
  GtkWidget* chooser =
      gtk_file_chooser_dialog_new(nullptr, dialogs.Toplevel(), GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", kFilesChosen, nullptr);
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_local_only(files, TRUE);
  gtk_file_chooser_set_current_folder(files, g_get_home_dir());
  gtk_file_chooser_set_select_multiple(files,
                                       webKit.webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* filter = webKit.webkit_file_chooser_request_get_mime_types_filter(request))
    gtk_file_chooser_set_filter(files, filter);
  // Enter in the location or on a file opens it, as in every chooser of the desktop.
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), kFilesChosen);
  dialogs.FFileRequest.Reset(static_cast<WebKitFileChooserRequest*>(g_object_ref(request)));
  dialogs.ShowChooser(chooser, G_CALLBACK(OnFileChosen));
  return TRUE;
}

void TGtkEngineDialogs::OnFileChosen(GtkDialog* chooser, gint response, gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  const TWebKitLibrary& webKit = dialogs.FWebKit;
  const TNameListPtr names(
      response == kFilesChosen ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser)) : nullptr);
  std::vector<const gchar*> chosen;
  for (const GSList* name = names.Get(); name != nullptr; name = name->next)
    chosen.push_back(static_cast<const gchar*>(name->data));
  chosen.push_back(nullptr);
  if (chosen.size() > 1)
    webKit.webkit_file_chooser_request_select_files(dialogs.FFileRequest.Get(), chosen.data());
  else
    webKit.webkit_file_chooser_request_cancel(dialogs.FFileRequest.Get());
  dialogs.FFileRequest.Reset();
  dialogs.CloseChooser();
}

gboolean TGtkEngineDialogs::OnColourChooser(WebKitWebView* /*view*/, WebKitColorChooserRequest* request,
                                            gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  const TWebKitLibrary& webKit = dialogs.FWebKit;
  if (!dialogs.TakeAllowance(TEngineWindow::ColourChooser)) {
    webKit.webkit_color_chooser_request_cancel(request);
    return TRUE;
  }
  GtkWidget* chooser = gtk_color_chooser_dialog_new(nullptr, dialogs.Toplevel());
  GdkRGBA colour{};
  webKit.webkit_color_chooser_request_get_rgba(request, &colour);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &colour);
  dialogs.FColourRequest.Reset(static_cast<WebKitColorChooserRequest*>(g_object_ref(request)));
  dialogs.ShowChooser(chooser, G_CALLBACK(OnColourChosen));
  return TRUE;
}

void TGtkEngineDialogs::OnColourChosen(GtkDialog* chooser, gint response, gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  const TWebKitLibrary& webKit = dialogs.FWebKit;
  if (response == GTK_RESPONSE_OK) {
    GdkRGBA colour{};
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &colour);
    webKit.webkit_color_chooser_request_set_rgba(dialogs.FColourRequest.Get(), &colour);
    webKit.webkit_color_chooser_request_finish(dialogs.FColourRequest.Get());
  } else {
    webKit.webkit_color_chooser_request_cancel(dialogs.FColourRequest.Get());
  }
  dialogs.FColourRequest.Reset();
  dialogs.CloseChooser();
}

// The disc's own pages are files, which no server guards: a login is always a web server's, asked for
// by no document the view could name. The engine's own box opens only if the dialog allows that.
gboolean TGtkEngineDialogs::OnAuthenticate(WebKitWebView* /*view*/, WebKitAuthenticationRequest* request,
                                           gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  if (dialogs.FEvents.EngineWindowRequested(TEngineWindow::Login, [] { return TNavigationSource{}; }))
    return FALSE;
  dialogs.FWebKit.webkit_authentication_request_cancel(request);
  return TRUE;
}

void TGtkEngineDialogs::ShowChooser(GtkWidget* chooser, GCallback answered) {
  FChooser = AdoptSunk(chooser);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser), TRUE);
  // Its settings, where the chooser would keep its last size, live only as long as the launcher.
  gtk_window_set_default_size(GTK_WINDOW(chooser), 700, 500);
  g_signal_connect(chooser, "response", answered, this);
  gtk_widget_show(chooser);
}

void TGtkEngineDialogs::CloseChooser() {
  if (FChooser) {
    g_signal_handlers_disconnect_by_data(FChooser.Get(), this);
    gtk_widget_destroy(FChooser.Get());
    FChooser.Reset();
  }
  // A request still held was never answered: it is refused, so that the page is not left waiting.
  if (FFileRequest) FWebKit.webkit_file_chooser_request_cancel(FFileRequest.Get());
  if (FColourRequest) FWebKit.webkit_color_chooser_request_cancel(FColourRequest.Get());
  FFileRequest.Reset();
  FColourRequest.Reset();
}

}  // namespace welcome
