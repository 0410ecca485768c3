#include "platform/gtk/GtkForm.h"

#include <gdk/gdkkeysyms.h>

#include "platform/Centring.h"
#include "platform/FileSystem.h"
#include "platform/gtk/IconPictures.h"
#include "util/IconFile.h"
#include "util/Windows1252.h"

namespace welcome {
namespace {

// The dialog's key handler acts on Escape alone, so no other key is translated to its key code: every
// other key goes on to the focused widget as if the dialog did not look at keys.
std::uint16_t VirtualKeyOf(unsigned keyval) { return keyval == GDK_KEY_Escape ? VK_ESCAPE_KEY : 0; }

}  // namespace

TGtkForm::TGtkForm(const TFormDescription& description, TFormEvents& events, TDesktopServices& desktop,
                   const std::string& applicationTitle)
    : FEventRaiser(*this, description, events, desktop, applicationTitle),
      FCaption(description.Caption),
      FWindow(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      FClientArea(gtk_fixed_new()) {
  GtkWindow* window = GTK_WINDOW(FWindow.Get());
  gtk_window_set_title(window, DiscTextToUtf8(FCaption).c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_container_add(GTK_CONTAINER(window), FClientArea);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window, "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect(window, "focus", G_CALLBACK(OnMoveFocus), nullptr);
}

TGtkForm::~TGtkForm() { g_signal_handlers_disconnect_by_data(FWindow.Get(), this); }

// The window's own list stands before the application's default one.
void TGtkForm::SetIconFile(const std::string& path) {
  const auto file = ReadWholeFile(path, kMaxIconFileBytes);
  if (!file) return;
  if (const TPixbufList pictures = IconPictures(*file); pictures)
    gtk_window_set_icon_list(GTK_WINDOW(FWindow.Get()), pictures.Get());
}

void TGtkForm::SetCaption(const std::string& caption) {
  FCaption = caption;
  gtk_window_set_title(GTK_WINDOW(FWindow.Get()), DiscTextToUtf8(caption).c_str());
}

void TGtkForm::TurnAutoSizeOn() { gtk_widget_set_size_request(FClientArea, -1, -1); }

// Close is reached from inside the browser view's callbacks (an installer action runs within the
// before-navigate handler), where the view must not be torn down. The window goes away at once; the
// message loop ends once the callback has returned.
void TGtkForm::Close() {
  if (FClosing) return;
  FClosing = true;
  gtk_widget_hide(FWindow.Get());
  g_idle_add(
      [](gpointer) -> gboolean {
        if (gtk_main_level() > 0) gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

void TGtkForm::Show() {
  if (!FEventRaiser.FirstShow() || FClosing) return;
  // Children first: only visible children count towards the size that centring needs.
  gtk_widget_show_all(FClientArea);
  CentreOnPrimaryMonitor();
  gtk_widget_show(FWindow.Get());
  // GTK hands the focus to the first child that takes it, the browser view; the dialog's own window
  // keeps it instead, so that Escape closes the dialog until the user clicks into the page.
  gtk_window_set_focus(GTK_WINDOW(FWindow.Get()), nullptr);
}

void TGtkForm::CentreOnPrimaryMonitor() {
  GdkDisplay* display = gtk_widget_get_display(FWindow.Get());
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(FWindow.Get(), nullptr, &size);
  const TBounds place = CentredOn({.Left = area.x, .Top = area.y, .Width = area.width, .Height = area.height},
                                  size.width, size.height);
  gtk_window_move(GTK_WINDOW(FWindow.Get()), place.Left, place.Top);
}

// The dialog sees a key before the focused control, but only while the focus is on the dialog's own
// window: once the page has the focus, keys are the page's. The engine also sends keys that the page
// left unhandled back through this window, and those must not reach the dialog either.
gboolean TGtkForm::OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer self) {
  auto& form = *static_cast<TGtkForm*>(self);
  if (gtk_window_get_focus(GTK_WINDOW(window)) != nullptr) return FALSE;
  const std::uint16_t key = VirtualKeyOf(event->keyval);
  if (key == 0) return FALSE;
  // A handler that clears the key code swallows the key.
  return form.FEventRaiser.KeyDown(key) == 0 ? TRUE : FALSE;
}

gboolean TGtkForm::OnDelete(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
  static_cast<TGtkForm*>(self)->Close();
  return TRUE;
}

// No minimise and no maximise button, but the desktop may still minimise the dialog from its task bar
// and restore it, so minimising stays among the functions the window manager offers.
void TGtkForm::OnRealize(GtkWidget* window, gpointer /*self*/) {
  GdkWindow* native = gtk_widget_get_window(window);
  gdk_window_set_functions(native,
                           static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

// Neither the panel nor the view is a tab stop: keyboard navigation (Tab, Shift+Tab, arrows) never
// moves the focus from the dialog's own window into the page, so Escape keeps closing the dialog
// until the user clicks into the page. Within the page the keys go on as the page has them.
gboolean TGtkForm::OnMoveFocus(GtkWidget* window, GtkDirectionType /*direction*/, gpointer /*unused*/) {
  return gtk_window_get_focus(GTK_WINDOW(window)) == nullptr ? TRUE : FALSE;
}

}  // namespace welcome
