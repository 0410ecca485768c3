#include "platform/gtk/StartFailureBox.h"

#include <gtk/gtk.h>

#include <array>
#include <string_view>

#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/GtkFailures.h"

namespace welcome {
namespace {

struct TAdvice {
  std::string_view Reason;
  std::string_view Advice;
};

constexpr std::array<TAdvice, 5> kAdvice = {{
    {kEngineNotLoaded, "Install the package " WELCOME_WEBKIT_PACKAGE
                       " (WebKitGTK for GTK 3) with your system's software manager, "
                       "then start Welcome again."},
    {kEngineIncomplete, "Update the package " WELCOME_WEBKIT_PACKAGE
                        " (WebKitGTK for GTK 3) with your system's software manager, "
                        "then start Welcome again."},
    {kEngineCrashed,
     "Start Welcome again. If this happens every time, the disc's welcome page may be damaged."},
    {kEngineOutOfMemory, "Close other programs and start Welcome again."},
    {kFolderNameNotUtf8,
     "Copy the disc's files to a folder whose name is plain text (or mount the disc with the utf8 option), "
     "then start Welcome from there."},
}};

std::string Sentence(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

}  // namespace

std::string StartFailureAdvice(const std::string& reason) {
  for (const TAdvice& advice : kAdvice)
    if (reason.starts_with(advice.Reason)) return std::string(advice.Advice);
  return "Start Welcome again.";
}

bool ShowStartFailure(const std::string& caption, const std::string& reason) {
  if (gdk_display_get_default() == nullptr) return false;
  // Whatever the reason holds, the box shows text: bytes that are no UTF-8 are escaped.
  const TGCharPtr text(g_utf8_make_valid(Sentence(reason).c_str(), -1));
  const TGObjectPtr<GtkWidget> box(AdoptSunk(gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.Get())));
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box.Get()), "%s",
                                           StartFailureAdvice(reason).c_str());
  gtk_window_set_title(GTK_WINDOW(box.Get()), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(box.Get()), GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(box.Get()), GTK_RESPONSE_OK);
  gtk_dialog_run(GTK_DIALOG(box.Get()));
  gtk_widget_destroy(box.Get());
  // The box goes from the screen before the process ends.
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}

}  // namespace welcome
