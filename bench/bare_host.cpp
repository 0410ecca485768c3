// The smallest program that shows a page the way the launcher does: the same engine, window size and
// ephemeral session, and nothing else, so that the start-up benchmark can set the launcher against
// what the engine itself costs. Runs until it is ended.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "dialog/dvdunit1_form.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    g_printerr("usage: bare_host PAGE\n");
    return 2;
  }
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
  gtk_init(&argc, &argv);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_size_request(window, welcome::kWindowClientWidth, welcome::kWindowClientHeight);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
  // Drawn on the processor, as the launcher draws its page.
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);

  g_autofree gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri != nullptr ? uri : argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
