#include "platform/gtk/WebPolicies.h"

namespace welcome {

gboolean IgnoreUnshowableResponse(const TWebKitLibrary& webKit, WebKitPolicyDecision* decision) {
  auto* response = G_TYPE_CHECK_INSTANCE_CAST(decision, webKit.webkit_response_policy_decision_get_type(),
                                              WebKitResponsePolicyDecision);
  if (webKit.webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
  webKit.webkit_policy_decision_ignore(decision);
  return TRUE;
}

void RefuseDownloads(const TWebKitLibrary& webKit, WebKitWebContext* context) {
  // The library outlives every context it makes.
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer library) {
                     static_cast<const TWebKitLibrary*>(library)->webkit_download_cancel(download);
                   }),
                   const_cast<TWebKitLibrary*>(&webKit));
}

}  // namespace welcome
