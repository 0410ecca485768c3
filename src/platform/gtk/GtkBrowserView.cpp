#include "platform/gtk/GtkBrowserView.h"

#include <glib/gstdio.h>

#include <cfenv>
#include <memory>
#include <optional>
#include <string_view>

#include "dialog/PageCommandUrl.h"
#include "platform/gtk/DiscEntriesLeadingOut.h"
#include "platform/gtk/EngineViewSetup.h"
#include "platform/gtk/WebPolicies.h"
#include "platform/webkit/PageCommandBridge.h"
#include "util/Result.h"

namespace welcome {
namespace {

// The prompt() message that marks a question of the page-command bridge, followed by a part that is
// new for each run, so that no page can know it: the bridge alone, which only the disc's own documents
// get, can ask. A page's own prompts carry anything else and get the engine's own dialog.
std::string NewBridgeMarker() {
  const TGCharPtr unique(g_uuid_string_random());
  return std::string("\x01welcome-before-navigate-") + unique.Get();
}

// The engine does not say which frame asks for a real navigation or a new window; such a source
// commands nothing, which is all it needs, since only a `javascript:` URL can be a page command.
auto FromUnknownSource(const char* uri) {
  return [uri] { return TNavigation{.Url = uri, .Source = {}}; };
}

std::string_view WithoutFragment(std::string_view url) { return url.substr(0, url.find('#')); }

std::optional<TEngineWindow> EngineWindowAskedFor(std::string_view ask) {
  if (ask == "print") return TEngineWindow::Print;
  if (ask == "file") return TEngineWindow::FileChooser;
  if (ask == "colour") return TEngineWindow::ColourChooser;
  if (ask == "alert" || ask == "confirm" || ask == "prompt") return TEngineWindow::ScriptDialog;
  return std::nullopt;
}

}  // namespace

TGtkBrowserView::TGtkBrowserView(const TWebKitLibrary& webKit, TGtkPanel& parent,
                                 const TBrowserViewDescription& description, TBrowserEvents& events,
                                 WebKitWebContext* context,
                                 std::function<void(const std::string&)> engineFailed)
    : FWebKit(webKit),
      FEventRaiser(parent.Form().Guard(), events),
      FBridgeMarker(NewBridgeMarker()),
      FEngineFailed(std::move(engineFailed)) {
  FContent = MakeUserContent(webKit, FBridgeMarker, description);
  const auto& content = FContent;
  const auto settings = MakeSettings(webKit, description);
  FView = AdoptSunk(static_cast<WebKitWebView*>(
      g_object_new(webKit.webkit_web_view_get_type(), "web-context", context, "settings", settings.Get(),
                   "user-content-manager", content.Get(), nullptr)));
  GtkWidget* widget = GTK_WIDGET(FView.Get());
  gtk_widget_set_size_request(widget, description.Bounds.Width, description.Bounds.Height);
  gtk_fixed_put(parent.ClientArea(), widget, description.Bounds.Left, description.Bounds.Top);
  g_signal_connect(widget, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(widget, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(widget, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(widget, "load-changed", G_CALLBACK(OnLoadChanged), this);
  // Keys that go back to the page before, as in the Windows launcher's view. A handler connected after
  // the engine's own sees only the keys that the page left alone: the engine gives every key to the
  // page first and hands back those it did not use.
  g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKeyForTheView), this);
  g_signal_connect_after(widget, "key-press-event", G_CALLBACK(OnKeyLeftToTheView), this);
  g_signal_connect(widget, "permission-request", G_CALLBACK(OnPermission), this);
  g_signal_connect(widget, "enter-fullscreen", G_CALLBACK(OnFullscreen), this);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(OnUserInput), this);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(OnUserInput), this);
  // The engine makes its view a drop target: whatever the user drags onto it, from a browser, a file
  // manager or the page itself, would load in the page's own frame, as a disc document.
  if (!description.AcceptsDrops) gtk_drag_dest_unset(widget);
  FEngineDialogs = std::make_unique<TGtkEngineDialogs>(webKit, FView.Get(), FEventRaiser, FUserGestures);
  FZoomPin = std::make_unique<TPageZoomPin>(webKit, FView.Get());
  // Masked as the C library starts a program; masked again in case a library that came with the
  // engine changed them for itself.
  if (!description.FpExceptions) fedisableexcept(FE_ALL_EXCEPT);
  StartFileRules(description);
}

struct TGtkBrowserView::TRulesUnderWay {
  const TWebKitLibrary& WebKit;
  TGtkBrowserView* View;  // null once the view has gone
  std::string Folder;
};

TGtkBrowserView::~TGtkBrowserView() {
  if (FRulesUnderWay != nullptr) FRulesUnderWay->View = nullptr;
  g_signal_handlers_disconnect_by_data(FView.Get(), this);
}

// The engine keeps compiled rules only in files of a folder: a private folder of the temporary folder
// (the user's runtime folder where there is one, see KeepEngineFromWritingFiles), removed with its
// file as soon as the rules are in memory, before the page loads.
void TGtkBrowserView::StartFileRules(const TBrowserViewDescription& description) {
  std::string name = std::string(g_get_tmp_dir()) + "/welcome-rules-XXXXXX";
  const char* made = g_mkdtemp(name.data());
  if (made == nullptr) {
    const TFailure failure = ErrnoFailure("g_mkdtemp");
    throw TToolkitFailure(std::string("cannot keep the page from the computer's files: ") +
                          g_strerror(failure.Code()));
  }
  const TGCharPtr folder(g_strdup(made));
  const TGObjectPtr<WebKitUserContentFilterStore> store(
      FWebKit.webkit_user_content_filter_store_new(folder.Get()));
  // The disc's links out of it and its files that are no regular file are looked for once, before
  // the first page loads: a disc does not change while it is shown.
  const std::string disc(description.DiscFolder);
  const std::string text = ViewContentRules(
      FolderUri(disc), disc.empty() ? std::vector<std::string>() : DiscEntriesLeadingOut(disc));
  GBytes* rules = g_bytes_new(text.data(), text.size());
  FRulesUnderWay = new TRulesUnderWay{.WebKit = FWebKit, .View = this, .Folder = folder.Get()};
  FWebKit.webkit_user_content_filter_store_save(store.Get(), "local-files", rules, nullptr, &OnFileRulesMade,
                                                FRulesUnderWay);
  g_bytes_unref(rules);
}

void TGtkBrowserView::OnFileRulesMade(GObject* store, GAsyncResult* result, gpointer wait) {
  const std::unique_ptr<TRulesUnderWay> rules(static_cast<TRulesUnderWay*>(wait));
  GError* raw = nullptr;
  WebKitUserContentFilter* made = rules->WebKit.webkit_user_content_filter_store_save_finish(
      reinterpret_cast<WebKitUserContentFilterStore*>(store), result, &raw);
  const TGErrorPtr error(raw);
  if (GDir* folder = g_dir_open(rules->Folder.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(folder)) {
      const TGCharPtr path(g_build_filename(rules->Folder.c_str(), name, nullptr));
      g_remove(path.Get());
    }
    g_dir_close(folder);
  }
  g_rmdir(rules->Folder.c_str());
  if (rules->View != nullptr) {
    rules->View->FRulesUnderWay = nullptr;
    rules->View->FileRulesMade(made, error.Get());
  }
  if (made != nullptr) rules->WebKit.webkit_user_content_filter_unref(made);
}

void TGtkBrowserView::FileRulesMade(WebKitUserContentFilter* rules, const GError* error) {
  if (rules == nullptr) {
    FEngineFailed(std::string("the browser engine cannot keep the page from the computer's files") +
                  (error != nullptr ? std::string(": ") + error->message : ""));
    return;
  }
  FWebKit.webkit_user_content_manager_add_filter(FContent.Get(), rules);
  FRulesApply = true;
  if (!FPendingLocation) return;
  const std::string location = std::exchange(FPendingLocation, std::nullopt).value();
  FEventRaiser.Guard().Run([&] { Load(location); });
}

void TGtkBrowserView::Navigate2(const std::string& location) {
  if (!FRulesApply) {
    FPendingLocation = location;
    return;
  }
  Load(location);
}

void TGtkBrowserView::Load(const std::string& location) {
  // The dialog names local pages by their path; the engine takes URIs.
  if (g_uri_peek_scheme(location.c_str()) != nullptr) {
    FWebKit.webkit_web_view_load_uri(FView.Get(), location.c_str());
    return;
  }
  // Written as the bridge's allow list writes the disc folder.
  const std::string uri = FileUri(location);
  if (uri.empty()) throw TToolkitFailure("Cannot open " + location + ": its path cannot be made an address");
  FWebKit.webkit_web_view_load_uri(FView.Get(), uri.c_str());
}

gboolean TGtkBrowserView::OnDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  const auto& browser = *static_cast<TGtkBrowserView*>(self);
  const TWebKitLibrary& webKit = browser.FWebKit;
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return browser.SendsTopDocumentElsewhere(decision) || IgnoreUnshowableResponse(webKit, decision);
  // A new window is asked about once, when the engine creates it.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webKit.webkit_navigation_policy_decision_get_navigation_action(G_TYPE_CHECK_INSTANCE_CAST(
          decision, webKit.webkit_navigation_policy_decision_get_type(), WebKitNavigationPolicyDecision));
  const char* uri = webKit.webkit_uri_request_get_uri(webKit.webkit_navigation_action_get_request(action));
  // The engine runs `javascript:` URLs without asking; the bridge has decided those. The engine does
  // not say which frame asks for any other navigation, and none of them can be a page command.
  if (uri == nullptr || IsScriptUrl(uri)) return FALSE;
  if (!browser.FEventRaiser.BeforeNavigate(FromUnknownSource(uri))) return FALSE;
  webKit.webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean TGtkBrowserView::OnScriptDialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog, gpointer self) {
  auto& browser = *static_cast<TGtkBrowserView*>(self);
  const TWebKitLibrary& webKit = browser.FWebKit;
  // Every dialog but the bridge's own questions is the page's; the dialog has said whether it may show.
  if (webKit.webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT)
    return browser.FEngineDialogs->ScriptDialog(dialog);
  const char* message = webKit.webkit_script_dialog_get_message(dialog);
  const auto question = ReadBridgeQuestion(message != nullptr ? message : "", browser.FBridgeMarker);
  if (!question) return browser.FEngineDialogs->ScriptDialog(dialog);
  if (question->Ask == "gesture" || question->Ask == "window") {
    (question->Ask == "gesture" ? browser.FGestureOnDisc : browser.FDiscWindowAskedAt) =
        browser.FUserGestures;
    webKit.webkit_script_dialog_prompt_set_text(dialog, "proceed");
    return TRUE;
  }
  if (question->Ask != "navigate") {
    const bool allowed = browser.AllowEngineDialog(question->Ask, question->TopFrame, question->Document);
    webKit.webkit_script_dialog_prompt_set_text(dialog, allowed ? "proceed" : "cancel");
    return TRUE;
  }
  const char* url = webKit.webkit_script_dialog_prompt_get_default_text(dialog);
  const bool cancel = browser.FEventRaiser.BeforeNavigate([&] {
    return TNavigation{
        .Url = url != nullptr ? url : "",
        .Source = {.FrameDocument = question->Document,
                   .TopDocument = browser.TopDocumentFor(question->TopFrame, question->Document)}};
  });
  webKit.webkit_script_dialog_prompt_set_text(dialog, cancel ? "cancel" : "proceed");
  return TRUE;
}

std::string TGtkBrowserView::TopDocumentFor(bool topFrame, const std::string& document) const {
  if (topFrame && WithoutFragment(document) != WithoutFragment(FCommittedTopDocument)) return {};
  return FCommittedTopDocument;
}

bool TGtkBrowserView::AllowEngineDialog(const std::string& ask, bool topFrame, const std::string& document) {
  const auto window = EngineWindowAskedFor(ask);
  if (!window || !FEventRaiser.EngineWindowRequested(*window, [&] {
        return TNavigationSource{.FrameDocument = document,
                                 .TopDocument = TopDocumentFor(topFrame, document)};
      })) {
    FEngineDialogs->Withdraw();
    return false;
  }
  FEngineDialogs->Allow(*window);
  return true;
}

gboolean TGtkBrowserView::OnPermission(WebKitWebView* /*view*/, WebKitPermissionRequest* request,
                                       gpointer self) {
  const auto& browser = *static_cast<TGtkBrowserView*>(self);
  if (browser.FEventRaiser.PermissionRequested(G_OBJECT_TYPE_NAME(request)))
    browser.FWebKit.webkit_permission_request_allow(request);
  else
    browser.FWebKit.webkit_permission_request_deny(request);
  return TRUE;
}

// Answers TRUE to keep the view from taking the screen.
gboolean TGtkBrowserView::OnFullscreen(WebKitWebView* /*view*/, gpointer self) {
  return static_cast<TGtkBrowserView*>(self)->FEventRaiser.FullscreenRequested() ? FALSE : TRUE;
}

// Recorded when the engine reports the commit, which comes before any script of the new document runs.
void TGtkBrowserView::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& browser = *static_cast<TGtkBrowserView*>(self);
  const char* uri = browser.FWebKit.webkit_web_view_get_uri(view);
  browser.FCommittedTopDocument = uri != nullptr ? uri : "";
}

// A click, or Enter: what activates a link or a button. A typed letter asks for nothing.
gboolean TGtkBrowserView::OnUserInput(GtkWidget* /*view*/, GdkEvent* event, gpointer self) {
  const bool enter = event->type == GDK_KEY_PRESS &&
                     (event->key.keyval == GDK_KEY_Return || event->key.keyval == GDK_KEY_KP_Enter ||
                      event->key.keyval == GDK_KEY_ISO_Enter);
  if (event->type == GDK_BUTTON_PRESS || enter) ++static_cast<TGtkBrowserView*>(self)->FUserGestures;
  return FALSE;
}

GtkWidget* TGtkBrowserView::OnCreate(WebKitWebView* /*view*/, WebKitNavigationAction* action, gpointer self) {
  auto& browser = *static_cast<TGtkBrowserView*>(self);
  const TWebKitLibrary& webKit = browser.FWebKit;
  const char* uri = webKit.webkit_uri_request_get_uri(webKit.webkit_navigation_action_get_request(action));
  // A `javascript:` URL reaching here has been decided by the bridge already; like any other address
  // that is no web address, it gets no window.
  if (uri == nullptr || IsScriptUrl(uri) || browser.FEventRaiser.BeforeNavigate(FromUnknownSource(uri)))
    return nullptr;
  // The view itself never opens a window: the dialog is told of the request and of the user's input
  // that it follows.
  std::uint64_t gesture =
      webKit.webkit_navigation_action_is_user_gesture(action) != FALSE ? browser.FUserGestures : 0;
  // A gesture on a disc document during which no disc document asked for a window was not for this
  // request: another frame asked while the user clicked elsewhere.
  if (gesture != 0 && gesture == browser.FGestureOnDisc && browser.FDiscWindowAskedAt != gesture) gesture = 0;
  browser.FEventRaiser.NewWindow([&] { return TNewWindowRequest{.Url = uri, .UserGesture = gesture}; });
  return nullptr;
}

// The engine tells which frame a document is for only once the document answers, and not which frame
// asked for it; the top frame's new document is reported then, as coming from the document the top
// frame shows, so that the dialog can send a disc file that is no web page to the desktop's viewer. A
// frame of another origin cannot have asked: the engine lets no web content load a local file.
bool TGtkBrowserView::SendsTopDocumentElsewhere(WebKitPolicyDecision* decision) const {
  auto* response = G_TYPE_CHECK_INSTANCE_CAST(decision, FWebKit.webkit_response_policy_decision_get_type(),
                                              WebKitResponsePolicyDecision);
  if (!FWebKit.webkit_response_policy_decision_is_main_frame_main_resource(response)) return false;
  const char* uri =
      FWebKit.webkit_uri_request_get_uri(FWebKit.webkit_response_policy_decision_get_request(response));
  if (uri == nullptr) return false;
  const bool cancel = FEventRaiser.BeforeNavigate([&] {
    return TNavigation{
        .Url = uri,
        .Source = {
            .FrameDocument = FCommittedTopDocument, .TopDocument = FCommittedTopDocument, .TopFrame = true}};
  });
  if (cancel) FWebKit.webkit_policy_decision_ignore(decision);
  return cancel;
}

namespace {

bool IsAltLeft(const GdkEventKey& event) {
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  return (event.keyval == GDK_KEY_Left || event.keyval == GDK_KEY_KP_Left) &&
         modifiers == static_cast<guint>(GDK_MOD1_MASK);
}

bool IsPlainBackspace(const GdkEventKey& event) {
  return event.keyval == GDK_KEY_BackSpace && (event.state & gtk_accelerator_get_default_mod_mask()) == 0;
}

}  // namespace

bool TGtkBrowserView::GoBack() const {
  WebKitWebView* view = FView.Get();
  if (!FWebKit.webkit_web_view_can_go_back(view)) return false;
  FWebKit.webkit_web_view_go_back(view);
  return true;
}

// Alt+Left goes back to the page before wherever the focus is, as in browsers; the engine would take
// it for scrolling.
gboolean TGtkBrowserView::OnKeyForTheView(GtkWidget* /*view*/, GdkEventKey* event, gpointer self) {
  return IsAltLeft(*event) && static_cast<TGtkBrowserView*>(self)->GoBack() ? TRUE : FALSE;
}

// Backspace goes back only where the page did not take it for its own: outside a text field.
gboolean TGtkBrowserView::OnKeyLeftToTheView(GtkWidget* /*view*/, GdkEventKey* event, gpointer self) {
  return IsPlainBackspace(*event) && static_cast<TGtkBrowserView*>(self)->GoBack() ? TRUE : FALSE;
}

}  // namespace welcome
