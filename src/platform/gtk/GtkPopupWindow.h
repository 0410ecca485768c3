#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace welcome {

// A window that a page opens (a link with a target of its own, window.open): a plain browser window
// beside the dialog, as the page would get in any browser. It takes no page commands: those are the
// welcome dialog's. Answers the new view, which the engine loads; the window appears when the view is
// ready and goes away when the page or the user closes it.
GtkWidget* OpenPopupWindow(WebKitWebView* opener);

}  // namespace welcome
