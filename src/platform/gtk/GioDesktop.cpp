#include "platform/gtk/GioDesktop.h"

#include "platform/gtk/CommandLine.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/GObjectPtr.h"
#include "platform/gtk/GtkText.h"

namespace welcome {
namespace {

// A program that this system can start by itself: an executable regular file that is a native
// binary or a script naming its interpreter. Discs are often mounted with every file marked
// executable, and a document so marked must go to its viewer, never to a shell.
bool IsProgramFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
    return false;
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  file.read(magic, sizeof magic);
  const std::string_view start(magic, static_cast<size_t>(file.gcount()));
  return start.starts_with(
             "\x7f"
             "ELF") ||
         start.starts_with("#!");
}

// Starts a program and lets it run on its own. The child is reaped when it ends, so a player that
// the user starts several times leaves no zombies behind.
bool SpawnDetached(gchar** argv) {
  GPid child = 0;
  GError* raw = nullptr;
  const bool started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &child, &raw);
  const TGErrorPtr error(raw);
  if (!started) return false;
  g_child_watch_add(
      child, [](GPid pid, gint /*status*/, gpointer) { g_spawn_close_pid(pid); }, nullptr);
  return true;
}

// Paths become file URIs so that GIO picks the handler by the file's type.
std::string UriOf(const std::string& target) {
  if (!g_path_is_absolute(target.c_str())) return target;
  const TGCharPtr uri(g_filename_to_uri(target.c_str(), nullptr, nullptr));
  return uri ? std::string(uri.get()) : std::string();
}

// Answers why the target could not be opened, or nothing when its handler was started.
std::optional<std::string> OpenWithDefaultHandler(const std::string& target) {
  const std::string uri = UriOf(target);
  if (uri.empty()) return "it has no address that a program could open";
  GdkDisplay* display = gdk_display_get_default();
  const TGObjectPtr<GdkAppLaunchContext> context(display ? gdk_display_get_app_launch_context(display)
                                                         : nullptr);
  GError* raw = nullptr;
  const bool opened =
      g_app_info_launch_default_for_uri(uri.c_str(), context ? G_APP_LAUNCH_CONTEXT(context.get()) : nullptr,
                                        &raw) != FALSE;
  const TGErrorPtr error(raw);
  if (opened) return std::nullopt;
  return error ? std::string(error->message) : std::string("no program opens it");
}

// What the desktop could not open is told to the user, as the Windows shell does with its own box:
// captioned with the file's name (or the address), the whole path and the reason inside.
void ReportOpenFailure(TDesktopServices& desktop, TWindowHandle owner, const std::string& target,
                       const std::string& why) {
  const TGCharPtr name(g_path_is_absolute(target.c_str()) ? g_path_get_basename(target.c_str()) : nullptr);
  desktop.MessageBox(owner, target + "\r" + why, name ? std::string(name.get()) : target,
                     TMessageIcon::Error);
}

}  // namespace

void TGioDesktop::ShellOpen(TWindowHandle owner, const std::string& /*verb*/, const std::string& file,
                            TShowMode /*show*/) {
  if (file.empty()) return;
  // An installer is a program of the disc: start it as it is, with no shell between.
  if (IsProgramFile(file)) {
    gchar* argv[] = {const_cast<gchar*>(file.c_str()), nullptr};
    if (SpawnDetached(argv)) return;
  }
  if (const auto why = OpenWithDefaultHandler(file)) ReportOpenFailure(*this, owner, file, *why);
}

void TGioDesktop::RunCommandLine(const std::string& commandLine, TShowMode /*show*/) {
  auto words = SplitCommandLine(commandLine);
  if (!words || words->empty()) return;
  std::vector<gchar*> argv;
  for (auto& word : *words) argv.push_back(word.data());
  argv.push_back(nullptr);
  SpawnDetached(argv.data());
}

bool TGioDesktop::IsConnected() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();  // owned by GIO
  return monitor != nullptr && g_network_monitor_get_network_available(monitor);
}

void TGioDesktop::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                             TMessageIcon icon) {
  GtkWindow* parent = owner != nullptr ? GTK_WINDOW(owner) : nullptr;
  const GtkMessageType type = icon == TMessageIcon::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_WARNING;
  const TGObjectPtr<GtkWidget> box(AdoptSunk(gtk_message_dialog_new(
      parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", ToUtf8(CrToLineFeed(text)).c_str())));
  gtk_window_set_title(GTK_WINDOW(box.get()), ToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(box.get()), GTK_WIN_POS_CENTER);
  // Enter presses OK as the default button; Escape closes the box, which GTK answers as its cancel.
  gtk_dialog_set_default_response(GTK_DIALOG(box.get()), GTK_RESPONSE_OK);
  gtk_dialog_run(GTK_DIALOG(box.get()));
  gtk_widget_destroy(box.get());
}

unsigned TGioDesktop::SetErrorMode(unsigned mode) {
  const unsigned previous = FErrorMode;
  FErrorMode = mode;
  return previous;
}

}  // namespace welcome
