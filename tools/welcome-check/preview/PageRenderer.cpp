#include "PageRenderer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PreviewScripts.h"
#include "dialog/PageCommandUrl.h"
#include "dialog/dvdunit1_form.h"
#include "platform/Toolkit.h"
#include "platform/gtk/DiscEntriesLeadingOut.h"
#include "platform/gtk/EngineViewSetup.h"
#include "platform/gtk/WebPolicies.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/webkit/PageCommandBridge.h"

namespace welcome::preview {
namespace {

// Every load is blocked but those of the disc's own files (below `discUri`, the disc folder's address
// with its final slash) and of what a page makes in memory: the preview never goes online, and reads
// no file of the computer beside the disc, whatever a page links, nor one that a link on the disc
// leads to off it (`leadingOut`, as the launcher refuses them).
std::string DiscOnlyRules(const std::string& discUri, const std::vector<std::string>& leadingOut) {
  // A regular expression for the address as it is written, in JSON: every character that means more
  // than itself is escaped, and the backslash once more for JSON.
  const auto allowBelow = [](const std::string& uri) {
    std::string pattern;
    for (const char c : uri) {
      if (std::strchr(".*+?^$()[]{}|\\", c) != nullptr) pattern += "\\\\";
      if (c == '"') pattern += '\\';
      pattern += c;
    }
    return R"({"trigger": {"url-filter": "^)" + pattern +
           R"(", "url-filter-is-case-sensitive": true}, "action": {"type": "ignore-previous-rules"}},)";
  };
  // Without a disc address nothing of the disc is let through either. The Windows view reads the same
  // files through its scheme.
  const std::string discRule =
      discUri.empty() ? std::string() : allowBelow(discUri) + "\n  " + allowBelow(WindowsSchemeUri(discUri));
  return R"([
  {"trigger": {"url-filter": ".*"}, "action": {"type": "block"}},
  )" + discRule +
         R"(
  {"trigger": {"url-filter": "^data:"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^blob:"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^about:"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^file:.*%2[fF]"}, "action": {"type": "block"}},
  {"trigger": {"url-filter": "^file:.*%00"}, "action": {"type": "block"}},
  {"trigger": {"url-filter": "^welcome-windows:.*%2[fF]"}, "action": {"type": "block"}},
  {"trigger": {"url-filter": "^welcome-windows:.*%00"}, "action": {"type": "block"}},
  )" + LocalFileRules(discUri, leadingOut) +
         "\n]";
}

constexpr int kEngineAnswerMilliseconds = 10000;

// Runs the main loop until done() holds or the time is up; answers done().
bool RunUntil(const std::function<bool()>& done, int milliseconds) {
  bool expired = false;
  const guint timer = g_timeout_add(
      static_cast<guint>(milliseconds),
      +[](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timer);
  return done();
}

// The picture folder may hold anything, a link planted where a picture goes among it: the old
// name is removed (a link itself, never what it points to) and the picture made as a new file, which
// fails rather than follow a link made in between.
bool WritePicture(const TPreviewFunctions& functions, cairo_surface_t* surface, const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  const TFileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH));
  if (!file) return false;
  int descriptor = file.Get();
  const auto write = +[](void* target, const unsigned char* data, unsigned int length) {
    const int into = *static_cast<int*>(target);
    while (length > 0) {
      const ssize_t done = ::write(into, data, length);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return CAIRO_STATUS_WRITE_ERROR;
      data += done;
      length -= static_cast<unsigned int>(done);
    }
    return CAIRO_STATUS_SUCCESS;
  };
  return functions.cairo_surface_write_to_png_stream(surface, write, &descriptor) == CAIRO_STATUS_SUCCESS;
}

std::string NewMarker() {
  const TGCharPtr unique(g_uuid_string_random());
  return std::string("\x01welcome-preview-") + unique.Get();
}

// The answer of an asynchronous engine call, kept until the caller has looked at it.
struct TAnswer {
  GAsyncResult* Result = nullptr;
  ~TAnswer() {
    if (Result != nullptr) g_object_unref(Result);
  }
  static void Keep(GObject* /*source*/, GAsyncResult* result, gpointer self) {
    static_cast<TAnswer*>(self)->Result = G_ASYNC_RESULT(g_object_ref(result));
  }
};

// A request of the page that the engine would answer with a window of its own is answered by
// Answer, a function of the engine's library, instead.
template <class TRequest, auto Answer>
void AnswerWithoutWindow(GtkWidget* view, const char* signal, const TWebKitLibrary& webKit) {
  g_signal_connect(view, signal, G_CALLBACK(+[](WebKitWebView*, TRequest* request, gpointer library) {
                     (static_cast<const TWebKitLibrary*>(library)->*Answer)(request);
                     return TRUE;
                   }),
                   const_cast<TWebKitLibrary*>(&webKit));
}

// No window of the engine opens over the desktop: no print, file or colour chooser, no password
// question, no full screen and no notification, whatever a page asks for.
void RefuseEngineWindows(GtkWidget* view, const TWebKitLibrary& webKit) {
  const auto handled = G_CALLBACK(+[](WebKitWebView*, gpointer, gpointer) { return TRUE; });
  for (const char* signal : {"print", "show-notification"}) g_signal_connect(view, signal, handled, nullptr);
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(+[](WebKitWebView*, gpointer) { return TRUE; }),
                   nullptr);
  AnswerWithoutWindow<WebKitFileChooserRequest, &TWebKitLibrary::webkit_file_chooser_request_cancel>(
      view, "run-file-chooser", webKit);
  AnswerWithoutWindow<WebKitColorChooserRequest, &TWebKitLibrary::webkit_color_chooser_request_cancel>(
      view, "run-color-chooser", webKit);
  AnswerWithoutWindow<WebKitAuthenticationRequest, &TWebKitLibrary::webkit_authentication_request_cancel>(
      view, "authenticate", webKit);
  AnswerWithoutWindow<WebKitPermissionRequest, &TWebKitLibrary::webkit_permission_request_deny>(
      view, "permission-request", webKit);
}

}  // namespace

TPageRenderer::TPageRenderer(const TWebKitLibrary& webKit, const TPreviewFunctions& functions,
                             std::string discFolder, const std::string& storeFolder,
                             const TWindowsView* windows)
    : FWebKit(webKit),
      FFunctions(functions),
      FDiscFolder(std::move(discFolder)),
      FDiscUri(FolderUri(FDiscFolder)),
      FBridgeMarker(NewMarker()),
      FContext(MakeEphemeralContext(webKit)),
      FWindows(windows != nullptr) {
  TBrowserViewDescription description = kWb1;
  description.DiscFolder = FDiscFolder;
  const auto content = MakeUserContent(webKit, FBridgeMarker, description);
  const auto notes = std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)>(
      webKit.webkit_user_script_new(kNoteErrorsScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
      webKit.webkit_user_script_unref);
  webKit.webkit_user_content_manager_add_script(content.Get(), notes.get());
  // After the notes, which keep what they use; before every script of the page.
  if (windows != nullptr) {
    windows->Scheme.Register(FContext.Get());
    const auto gaps = std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)>(
        webKit.webkit_user_script_new(windows->GapsScript.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
        webKit.webkit_user_script_unref);
    webKit.webkit_user_content_manager_add_script(content.Get(), gaps.get());
  }
  AddFilter(content.Get(), storeFolder);
  const auto settings = MakeSettings(webKit, kWb1);
  FView = static_cast<WebKitWebView*>(g_object_new(webKit.webkit_web_view_get_type(), "web-context",
                                                   FContext.Get(), "settings", settings.Get(),
                                                   "user-content-manager", content.Get(), nullptr));
  FZoomPin = std::make_unique<TPageZoomPin>(webKit, FView);
  GtkWidget* view = GTK_WIDGET(FView);
  gtk_widget_set_size_request(view, kWb1.Bounds.Width, kWb1.Bounds.Height);
  // A window of its own off the screen: nothing shows on the desktop, and it has the view's size.
  FWindow = AdoptSunk(gtk_offscreen_window_new());
  gtk_container_add(GTK_CONTAINER(FWindow.Get()), view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view, "resource-load-started", G_CALLBACK(OnResourceLoadStarted), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  RefuseEngineWindows(view, webKit);
  gtk_widget_show_all(FWindow.Get());
}

TPageRenderer::~TPageRenderer() {
  if (FView != nullptr) g_signal_handlers_disconnect_by_data(FView, this);
  if (FWindow) gtk_widget_destroy(FWindow.Get());
}

void TPageRenderer::AddFilter(WebKitUserContentManager* content, const std::string& storeFolder) {
  const TGObjectPtr<WebKitUserContentFilterStore> store(
      FFunctions.webkit_user_content_filter_store_new(storeFolder.c_str()));
  const std::string text = DiscOnlyRules(
      FDiscUri, FDiscFolder.empty() ? std::vector<std::string>() : DiscEntriesLeadingOut(FDiscFolder));
  GBytes* rules = g_bytes_new(text.data(), text.size());
  TAnswer answer;
  FFunctions.webkit_user_content_filter_store_save(store.Get(), "disc-only", rules, nullptr, &TAnswer::Keep,
                                                   &answer);
  g_bytes_unref(rules);
  RunUntil([&answer] { return answer.Result != nullptr; }, kEngineAnswerMilliseconds);
  GError* raw = nullptr;
  WebKitUserContentFilter* filter =
      answer.Result == nullptr
          ? nullptr
          : FFunctions.webkit_user_content_filter_store_save_finish(store.Get(), answer.Result, &raw);
  const TGErrorPtr error(raw);
  // Without the filter a page could reach the network: no page is shown then.
  if (filter == nullptr)
    throw TToolkitFailure(std::string("the browser engine cannot block web content") +
                          (error ? std::string(": ") + error->message : ""));
  FFunctions.webkit_user_content_manager_add_filter(content, filter);
  FFunctions.webkit_user_content_filter_unref(filter);
}

bool TPageRenderer::OnDisc(const std::string& uri) const {
  return !FDiscUri.empty() && (FWindows ? FileUriOf(uri) : uri).starts_with(FDiscUri);
}

TPageOutcome TPageRenderer::Render(const std::string& pagePath, const std::string& picturePath,
                                   int waitMilliseconds) {
  TPageOutcome outcome;
  FOutcome = &outcome;
  const std::string uri = FileUri(pagePath);
  if (uri.empty()) {
    outcome.LoadError = "its path cannot be made an address";
    FOutcome = nullptr;
    return outcome;
  }
  const auto start = std::chrono::steady_clock::now();
  FPageStarted = false;
  FLoading.clear();
  FWebKit.webkit_web_view_load_uri(FView, FWindows ? WindowsSchemeUri(uri).c_str() : uri.c_str());
  RunUntil([&outcome] { return outcome.Finished || outcome.EngineEnded; }, waitMilliseconds);
  outcome.LoadMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (outcome.Finished && !outcome.EngineEnded) {
    outcome.Measures = WithFileUris(Evaluate(kMeasurePageScript, kEngineAnswerMilliseconds));
    outcome.Pictured = TakePicture(picturePath, kEngineAnswerMilliseconds, outcome);
  } else if (!outcome.Finished) {
    for (const auto& [resource, loading] : FLoading) outcome.UnfinishedLoads.push_back(loading);
  }
  FOutcome = nullptr;
  FLoading.clear();
  // A page that has not loaded by now keeps its web process busy (a script that never ends): the
  // process is ended, and the next page gets a new one.
  if (!outcome.Finished && !outcome.EngineEnded) FFunctions.webkit_web_view_terminate_web_process(FView);
  ShowBlank();
  return outcome;
}

// The page is left, so that its timers and sounds stop before the next one loads; the blank page's
// load is waited for to its end, which the engine would otherwise report during the next page's.
void TPageRenderer::ShowBlank() {
  FBlankFinished = false;
  FWebKit.webkit_web_view_load_uri(FView, "about:blank");
  RunUntil([this] { return FBlankFinished; }, kEngineAnswerMilliseconds);
}

std::string TPageRenderer::Evaluate(const char* script, int waitMilliseconds) {
  TAnswer answer;
  FFunctions.webkit_web_view_evaluate_javascript(FView, script, -1, nullptr, nullptr, nullptr, &TAnswer::Keep,
                                                 &answer);
  if (!RunUntil([&answer] { return answer.Result != nullptr; }, waitMilliseconds)) return {};
  GError* raw = nullptr;
  const TGObjectPtr<JSCValue> value(
      FFunctions.webkit_web_view_evaluate_javascript_finish(FView, answer.Result, &raw));
  const TGErrorPtr error(raw);
  if (!value) return {};
  const TGCharPtr text(FFunctions.jsc_value_to_string(value.Get()));
  return text ? text.Get() : "";
}

bool TPageRenderer::TakePicture(const std::string& path, int waitMilliseconds, TPageOutcome& outcome) {
  TAnswer answer;
  FFunctions.webkit_web_view_get_snapshot(FView, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                          nullptr, &TAnswer::Keep, &answer);
  if (!RunUntil([&answer] { return answer.Result != nullptr; }, waitMilliseconds)) return false;
  GError* raw = nullptr;
  cairo_surface_t* surface = FFunctions.webkit_web_view_get_snapshot_finish(FView, answer.Result, &raw);
  const TGErrorPtr error(raw);
  if (surface == nullptr) return false;
  outcome.PictureWidth = FFunctions.cairo_image_surface_get_width(surface);
  outcome.PictureHeight = FFunctions.cairo_image_surface_get_height(surface);
  const bool written = WritePicture(FFunctions, surface, path);
  FFunctions.cairo_surface_destroy(surface);
  return written;
}

// Disc pages may go to other disc pages by themselves, as in the launcher; nothing else loads.
gboolean TPageRenderer::OnDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self) {
  const auto& renderer = *static_cast<TPageRenderer*>(self);
  const TWebKitLibrary& webKit = renderer.FWebKit;
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return IgnoreUnshowableResponse(webKit, decision);
  WebKitNavigationAction* action =
      webKit.webkit_navigation_policy_decision_get_navigation_action(G_TYPE_CHECK_INSTANCE_CAST(
          decision, webKit.webkit_navigation_policy_decision_get_type(), WebKitNavigationPolicyDecision));
  const char* raw = webKit.webkit_uri_request_get_uri(webKit.webkit_navigation_action_get_request(action));
  const std::string uri = raw != nullptr ? raw : "";
  // The bridge has cancelled the page commands among the script addresses already.
  if (IsScriptUrl(uri) || uri == "about:blank" ||
      (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && renderer.OnDisc(uri)))
    return FALSE;
  if (renderer.FOutcome != nullptr && !renderer.OnDisc(uri)) renderer.FOutcome->BlockedLoads.push_back(uri);
  webKit.webkit_policy_decision_ignore(decision);
  return TRUE;
}

// No dialog of the page shows or waits for an answer: a page command is cancelled, a question
// answered no.
gboolean TPageRenderer::OnScriptDialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog, gpointer self) {
  const auto& renderer = *static_cast<TPageRenderer*>(self);
  const TWebKitLibrary& webKit = renderer.FWebKit;
  switch (webKit.webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
      const char* message = webKit.webkit_script_dialog_get_message(dialog);
      const bool bridge =
          ReadBridgeQuestion(message != nullptr ? message : "", renderer.FBridgeMarker).has_value();
      webKit.webkit_script_dialog_prompt_set_text(dialog, bridge ? "cancel" : "");
      break;
    }
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      renderer.FFunctions.webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  return TRUE;
}

GtkWidget* TPageRenderer::OnCreate(WebKitWebView* /*view*/, WebKitNavigationAction* /*action*/,
                                   gpointer /*self*/) {
  return nullptr;
}

void TPageRenderer::OnLoadChanged(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) {
  auto& renderer = *static_cast<TPageRenderer*>(self);
  const char* shown = renderer.FWebKit.webkit_web_view_get_uri(renderer.FView);
  const bool blank = shown != nullptr && std::strcmp(shown, "about:blank") == 0;
  if (renderer.FOutcome == nullptr) {
    if (event == WEBKIT_LOAD_FINISHED && blank) renderer.FBlankFinished = true;
    return;
  }
  // Whatever the blank page still reports is not the page's.
  if (blank) return;
  if (event == WEBKIT_LOAD_STARTED) renderer.FPageStarted = true;
  if (event == WEBKIT_LOAD_FINISHED && renderer.FPageStarted) renderer.FOutcome->Finished = true;
}

gboolean TPageRenderer::OnLoadFailed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* /*uri*/,
                                     GError* error, gpointer self) {
  auto& renderer = *static_cast<TPageRenderer*>(self);
  if (renderer.FOutcome != nullptr && renderer.FPageStarted && renderer.FOutcome->LoadError.empty() &&
      error != nullptr)
    renderer.FOutcome->LoadError = error->message;
  return FALSE;  // the engine's own error page, as the launcher shows it
}

void TPageRenderer::OnResourceLoadStarted(WebKitWebView* /*view*/, WebKitWebResource* resource,
                                          WebKitURIRequest* /*request*/, gpointer self) {
  auto& renderer = *static_cast<TPageRenderer*>(self);
  g_signal_connect(resource, "failed", G_CALLBACK(OnResourceFailed), self);
  g_signal_connect(resource, "finished", G_CALLBACK(OnResourceFinished), self);
  const char* raw = renderer.FFunctions.webkit_web_resource_get_uri(resource);
  const std::string uri = FileUriOf(raw != nullptr ? raw : "");
  if (renderer.FOutcome != nullptr && uri.starts_with("file:")) renderer.FLoading[resource] = uri;
}

void TPageRenderer::OnResourceFinished(WebKitWebResource* resource, gpointer self) {
  static_cast<TPageRenderer*>(self)->FLoading.erase(resource);
}

void TPageRenderer::OnResourceFailed(WebKitWebResource* resource, GError* /*error*/, gpointer self) {
  auto& renderer = *static_cast<TPageRenderer*>(self);
  if (renderer.FOutcome == nullptr) return;
  const char* raw = renderer.FFunctions.webkit_web_resource_get_uri(resource);
  const std::string uri = FileUriOf(raw != nullptr ? raw : "");
  if (uri.starts_with("file:"))
    renderer.FOutcome->FailedLoads.push_back(uri);
  else if (!uri.empty() && !uri.starts_with("about:"))
    renderer.FOutcome->BlockedLoads.push_back(uri);
}

void TPageRenderer::OnWebProcessTerminated(WebKitWebView* /*view*/,
                                           WebKitWebProcessTerminationReason /*reason*/, gpointer self) {
  auto& renderer = *static_cast<TPageRenderer*>(self);
  if (renderer.FOutcome != nullptr) renderer.FOutcome->EngineEnded = true;
}

}  // namespace welcome::preview
