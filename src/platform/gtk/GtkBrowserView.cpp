#include "platform/gtk/GtkBrowserView.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/HandlerGuard.h"
#include "platform/gtk/EmbeddedFiles.h"
#include "platform/gtk/GtkPopupWindow.h"
#include "platform/gtk/WebPolicies.h"

namespace welcome {
namespace {

// The prompt() message that marks a question of the page-command bridge; a page's own prompts carry
// anything else and get the engine's own dialog.
constexpr std::string_view kBridgeMarker = "\x01welcome-before-navigate";

// The document's own scroll bars are never shown; frames and scrolling elements inside it keep theirs.
constexpr const char* kNoScrollBarsStyle = "html { overflow: hidden !important; }";

std::string JavaScriptStringLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      literal += escaped;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

struct TUserScriptUnref {
  void operator()(WebKitUserScript* script) const noexcept { webkit_user_script_unref(script); }
};
struct TUserStyleSheetUnref {
  void operator()(WebKitUserStyleSheet* style) const noexcept { webkit_user_style_sheet_unref(style); }
};

TGObjectPtr<WebKitUserContentManager> MakeUserContent() {
  TGObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // The bridge file is one function expression, called here with the marker it is to use.
  const std::string bridge =
      EmbeddedFile("PageCommandBridge.js") + "(" + JavaScriptStringLiteral(kBridgeMarker) + ");";
  const std::unique_ptr<WebKitUserScript, TUserScriptUnref> script(
      webkit_user_script_new(bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content.get(), script.get());
  const std::unique_ptr<WebKitUserStyleSheet, TUserStyleSheetUnref> style(
      webkit_user_style_sheet_new(kNoScrollBarsStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr));
  webkit_user_content_manager_add_style_sheet(content.get(), style.get());
  return content;
}

TGObjectPtr<WebKitSettings> MakeSettings() {
  TGObjectPtr<WebKitSettings> settings(webkit_settings_new());
  // Welcome pages start their background sound and videos by themselves.
  webkit_settings_set_media_playback_requires_user_gesture(settings.get(), FALSE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  // One still page needs no graphics card: drawn on the processor it shows three to four times
  // sooner on a machine without 3D drivers (blurred shadows are costly in GL emulation), takes about
  // a fifth less memory, and no driver is loaded that could keep a shader cache.
  webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The view shows the disc's own files: pages load their pictures, sounds and frames from beside them.
  webkit_settings_set_allow_file_access_from_file_urls(settings.get(), TRUE);
  return settings;
}

}  // namespace

TGtkBrowserView::TGtkBrowserView(TGtkPanel& parent, const TBrowserViewDescription& description,
                                 TBrowserEvents& events, TDesktopServices& desktop,
                                 const std::string& applicationTitle, WebKitWebContext* context)
    : FEvents(events),
      FDesktop(desktop),
      FApplicationTitle(applicationTitle),
      FOwner(parent.Form().Handle()) {
  const auto content = MakeUserContent();
  const auto settings = MakeSettings();
  FView = AdoptSunk(
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings.get(),
                                   "user-content-manager", content.get(), nullptr)));
  GtkWidget* widget = GTK_WIDGET(FView.get());
  gtk_widget_set_size_request(widget, description.Bounds.Width, description.Bounds.Height);
  gtk_fixed_put(parent.ClientArea(), widget, description.Bounds.Left, description.Bounds.Top);
  g_signal_connect(widget, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(widget, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(widget, "create", G_CALLBACK(OnCreate), this);
}

TGtkBrowserView::~TGtkBrowserView() { g_signal_handlers_disconnect_by_data(FView.get(), this); }

void TGtkBrowserView::Navigate2(const std::string& location) {
  // The dialog names local pages by their path; the engine takes URIs.
  if (g_uri_peek_scheme(location.c_str()) != nullptr) {
    webkit_web_view_load_uri(FView.get(), location.c_str());
    return;
  }
  GError* raw = nullptr;
  const TGCharPtr uri(g_filename_to_uri(location.c_str(), nullptr, &raw));
  const TGErrorPtr error(raw);
  if (!uri)
    throw TNavigateRefused("Cannot open " + location + (error ? ": " + std::string(error->message) : ""));
  webkit_web_view_load_uri(FView.get(), uri.get());
}

bool TGtkBrowserView::CancelledBeforeNavigate(const std::string& url) {
  bool cancel = false;
  RunHandler(FDesktop, FOwner, FApplicationTitle, [&] { FEvents.wb1BeforeNavigate2(url, cancel); });
  return cancel;
}

gboolean TGtkBrowserView::OnDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return IgnoreUnshowableResponse(decision);
  // A new window is asked about once, when the engine creates it.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri == nullptr || IsScriptUrl(uri)) return FALSE;
  if (!static_cast<TGtkBrowserView*>(self)->CancelledBeforeNavigate(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean TGtkBrowserView::OnScriptDialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog, gpointer self) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT) return FALSE;
  const char* message = webkit_script_dialog_get_message(dialog);
  if (message == nullptr || kBridgeMarker != message) return FALSE;
  const char* url = webkit_script_dialog_prompt_get_default_text(dialog);
  const bool cancel = static_cast<TGtkBrowserView*>(self)->CancelledBeforeNavigate(url ? url : "");
  webkit_script_dialog_prompt_set_text(dialog, cancel ? "cancel" : "proceed");
  return TRUE;
}

GtkWidget* TGtkBrowserView::OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A `javascript:` URL reaching here has been let through by the bridge already.
  if (uri != nullptr && !IsScriptUrl(uri) &&
      static_cast<TGtkBrowserView*>(self)->CancelledBeforeNavigate(uri))
    return nullptr;
  return OpenPopupWindow(view);
}

}  // namespace welcome
