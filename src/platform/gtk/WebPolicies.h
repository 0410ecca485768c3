#pragma once

#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

// The launcher writes no files, so a response that the view cannot show is dropped instead of being
// downloaded. Answers whether the decision was taken.
gboolean IgnoreUnshowableResponse(const TWebKitLibrary& webKit, WebKitPolicyDecision* decision);

// Stops every download of the views of a context before anything is written.
void RefuseDownloads(const TWebKitLibrary& webKit, WebKitWebContext* context);

}  // namespace welcome
