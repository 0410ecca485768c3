// A plain GTK window of the dialog's client size and nothing in it: how soon GTK itself can put a
// window on the screen, for the start-up benchmark to set the launcher's window against. Runs until
// it is ended.

#include <gtk/gtk.h>

#include "dialog/dvdunit1_form.h"

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_size_request(window, welcome::kWindowClientWidth, welcome::kWindowClientHeight);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
