#include "platform/gtk/GtkPopupWindow.h"

#include "platform/gtk/GObjectPtr.h"
#include "platform/gtk/WebPolicies.h"

namespace welcome {

GtkWidget* OpenPopupWindow(WebKitWebView* opener) {
  const TGObjectPtr<WebKitUserContentManager> plainContent(webkit_user_content_manager_new());
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener,
                                            "user-content-manager", plainContent.get(), nullptr));
  // GTK owns its top-level windows; this one destroys itself, and the view with it, when closed.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer) -> gboolean {
                     return type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE ? IgnoreUnshowableResponse(decision)
                                                                         : FALSE;
                   }),
                   nullptr);
  g_signal_connect(
      view, "ready-to-show",
      G_CALLBACK(+[](WebKitWebView*, gpointer popup) { gtk_widget_show_all(GTK_WIDGET(popup)); }), window);
  g_signal_connect(view, "close",
                   G_CALLBACK(+[](WebKitWebView*, gpointer popup) { gtk_widget_destroy(GTK_WIDGET(popup)); }),
                   window);
  g_signal_connect(view, "notify::title", G_CALLBACK(+[](WebKitWebView* page, GParamSpec*, gpointer popup) {
                     const char* title = webkit_web_view_get_title(page);
                     gtk_window_set_title(GTK_WINDOW(popup), title != nullptr ? title : "");
                   }),
                   window);
  return view;
}

}  // namespace welcome
