#include "platform/gtk/GtkEngineDialogs.h"

#include <string>
#include <vector>

namespace welcome {
namespace {

void FreeNames(GSList* names) { g_slist_free_full(names, g_free); }
using TNameListPtr = TUniqueResource<GSList*, &FreeNames>;

// The answer of the file chooser's Open button: none of the toolkit's own.
constexpr gint kFilesChosen = 1;

// The most characters of a script dialog's text that its box shows: a screenful. The toolkit lays out
// the whole text of a label, which for a text of millions of characters takes gigabytes.
constexpr int kShownCharacters = 2000;

std::string Shown(const char* text) {
  if (text == nullptr) return {};
  const char* end = text;
  for (int count = 0; *end != '\0' && count < kShownCharacters; ++count) end = g_utf8_next_char(end);
  return std::string(text, end) + (*end != '\0' ? "\u2026" : "");
}

}  // namespace

TGtkEngineDialogs::TGtkEngineDialogs(const TWebKitLibrary& webKit, WebKitWebView* view,
                                     const TBrowserEventRaiser& events, const std::uint64_t& userGestures)
    : FWebKit(webKit), FView(view), FEvents(events), FUserGestures(userGestures) {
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
  const bool userAskedSinceLastClosed = !FGesturesWhenClosed || FUserGestures > *FGesturesWhenClosed;
  const bool allowed = FAllowed == kind && !FPrinting && !FChooser && userAskedSinceLastClosed;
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
  dialogs.Closed();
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
  // Its settings, where the chooser would keep its last size, live only as long as the launcher.
  gtk_window_set_default_size(GTK_WINDOW(chooser), 700, 500);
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

// What a user who closed the box would have answered: no to a question, nothing to a prompt, and the
// page may be left.
void TGtkEngineDialogs::AnswerUnseen(WebKitScriptDialog* dialog) const {
  switch (FWebKit.webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      FWebKit.webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      FWebKit.webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      break;
  }
}

// The launcher's own box rather than the engine's, which the engine draws inside the page: the box is
// a window over the dialog, so the keys that answer it are no clicks or key presses in the view, and
// the launcher knows when it has been closed. It shows a bounded part of the text.
gboolean TGtkEngineDialogs::ScriptDialog(WebKitScriptDialog* dialog) {
  const WebKitScriptDialogType type = FWebKit.webkit_script_dialog_get_dialog_type(dialog);
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM || !TakeAllowance(TEngineWindow::ScriptDialog)) {
    AnswerUnseen(dialog);
    return TRUE;
  }
  const std::string text = Shown(FWebKit.webkit_script_dialog_get_message(dialog));
  GtkWidget* box = gtk_message_dialog_new(
      Toplevel(), GTK_DIALOG_DESTROY_WITH_PARENT,
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s", text.c_str());
  if (GtkWindow* owner = Toplevel()) gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(owner));
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    FPromptEntry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(FPromptEntry),
                       Shown(FWebKit.webkit_script_dialog_prompt_get_default_text(dialog)).c_str());
    gtk_entry_set_activates_default(GTK_ENTRY(FPromptEntry), TRUE);
    gtk_container_add(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))),
                      FPromptEntry);
    gtk_widget_show(FPromptEntry);
  }
  FScriptDialog = FWebKit.webkit_script_dialog_ref(dialog);
  ShowChooser(box, G_CALLBACK(OnScriptDialogAnswered));
  return TRUE;
}

void TGtkEngineDialogs::OnScriptDialogAnswered(GtkDialog* /*box*/, gint response, gpointer self) {
  auto& dialogs = *static_cast<TGtkEngineDialogs*>(self);
  const TWebKitLibrary& webKit = dialogs.FWebKit;
  WebKitScriptDialog* dialog = dialogs.FScriptDialog;
  const bool yes = response == GTK_RESPONSE_OK;
  switch (webKit.webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webKit.webkit_script_dialog_confirm_set_confirmed(dialog, yes ? TRUE : FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      if (yes)
        webKit.webkit_script_dialog_prompt_set_text(dialog,
                                                    gtk_entry_get_text(GTK_ENTRY(dialogs.FPromptEntry)));
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      break;
  }
  dialogs.CloseChooser();
}

void TGtkEngineDialogs::ShowChooser(GtkWidget* chooser, GCallback answered) {
  FChooser = AdoptSunk(chooser);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser), TRUE);
  g_signal_connect(chooser, "response", answered, this);
  gtk_widget_show(chooser);
}

void TGtkEngineDialogs::CloseChooser() {
  if (FChooser) {
    g_signal_handlers_disconnect_by_data(FChooser.Get(), this);
    gtk_widget_destroy(FChooser.Get());
    FChooser.Reset();
    FPromptEntry = nullptr;
    Closed();
  }
  // A dialog still held was never answered: it is answered as if the user had said no.
  if (FScriptDialog != nullptr) {
    FWebKit.webkit_script_dialog_close(FScriptDialog);
    FWebKit.webkit_script_dialog_unref(FScriptDialog);
    FScriptDialog = nullptr;
  }
  // A request still held was never answered: it is refused, so that the page is not left waiting.
  if (FFileRequest) FWebKit.webkit_file_chooser_request_cancel(FFileRequest.Get());
  if (FColourRequest) FWebKit.webkit_color_chooser_request_cancel(FColourRequest.Get());
  FFileRequest.Reset();
  FColourRequest.Reset();
}

}  // namespace welcome
