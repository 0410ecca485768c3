#include "platform/gtk/WebPolicies.h"

namespace welcome {

gboolean IgnoreUnshowableResponse(WebKitPolicyDecision* decision) {
  if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void RefuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                     webkit_download_cancel(download);
                   }),
                   nullptr);
}

}  // namespace welcome
