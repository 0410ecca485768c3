#include "platform/gtk/GioDesktop.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/GtkText.h"
#include "platform/linux/ProgramFile.h"
#include "platform/posix/ShellWords.h"
#include "util/Windows1252.h"

namespace welcome {
namespace {

// The parts of a spawn request, each given back on every path.
class TSpawnRequest {
 public:
  TSpawnRequest() {
    posix_spawn_file_actions_init(&FActions);
    posix_spawnattr_init(&FAttributes);
    // Only the standard streams go to the program: nothing else the launcher holds open.
    posix_spawn_file_actions_addclosefrom_np(&FActions, STDERR_FILENO + 1);
    // No signal blocked or ignored because the launcher's libraries chose so.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&FAttributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&FAttributes, &signals);
    posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~TSpawnRequest() {
    posix_spawnattr_destroy(&FAttributes);
    posix_spawn_file_actions_destroy(&FActions);
  }
  TSpawnRequest(const TSpawnRequest&) = delete;
  TSpawnRequest& operator=(const TSpawnRequest&) = delete;

  // posix_spawn never hands a file that is no program to a shell, as GLib's spawning does.
  bool Spawn(const std::vector<std::string>& words, gchar** environment, pid_t& child) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return posix_spawn(&child, argv[0], &FActions, &FAttributes, argv.data(), environment) == 0;
  }

 private:
  posix_spawn_file_actions_t FActions{};
  posix_spawnattr_t FAttributes{};
};

// Starts a program and lets it run on its own. The child is reaped when it ends, so a player that
// the user starts several times leaves no zombies behind. A document marked executable, as discs
// often mark every file, is no program and is never handed to a shell.
bool SpawnDetached(const std::vector<std::string>& words, gchar** environment) {
  if (words.empty() || !IsProgramFile(words.front())) return false;
  pid_t child = 0;
  TSpawnRequest request;
  if (!request.Spawn(words, environment, child)) return false;
  g_child_watch_add(
      child, [](GPid pid, gint /*status*/, gpointer) { g_spawn_close_pid(pid); }, nullptr);
  return true;
}

// Paths become file URIs so that GIO picks the handler by the file's type.
std::string FileUriOf(const std::string& path) {
  if (!g_path_is_absolute(path.c_str())) return {};
  const TGCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? std::string(uri.Get()) : std::string();
}

// A default handler started by GIO gets the user's environment: each variable the launcher changed for
// itself goes back to what it was, or away.
void RestoreUserEnvironment(GAppLaunchContext* context, gchar** user) {
  const TGStrvPtr current(g_get_environ());
  for (gchar** entry = current.Get(); *entry != nullptr; ++entry) {
    const std::string name(*entry, std::strcspn(*entry, "="));
    const gchar* now = g_environ_getenv(current.Get(), name.c_str());
    const gchar* before = g_environ_getenv(user, name.c_str());
    if (before == nullptr)
      g_app_launch_context_unsetenv(context, name.c_str());
    else if (now == nullptr || std::strcmp(now, before) != 0)
      g_app_launch_context_setenv(context, name.c_str(), before);
  }
  for (gchar** entry = user; *entry != nullptr; ++entry) {
    const std::string name(*entry, std::strcspn(*entry, "="));
    if (g_environ_getenv(current.Get(), name.c_str()) == nullptr)
      g_app_launch_context_setenv(context, name.c_str(), g_environ_getenv(user, name.c_str()));
  }
}

// What the desktop could not open is told to the user, as the Windows shell does with its own box:
// captioned with the file's name (or the address), the whole path and the reason inside.
void ReportOpenFailure(TDesktopServices& desktop, TWindowHandle owner, const std::string& target,
                       const std::string& why) {
  const TGCharPtr name(g_path_is_absolute(target.c_str()) ? g_path_get_basename(target.c_str()) : nullptr);
  desktop.MessageBox(owner, target + "\r" + why, name ? std::string(name.Get()) : target,
                     TMessageIcon::Error);
}

}  // namespace

TGioDesktop::TGioDesktop(TGStrvPtr userEnvironment) : FUserEnvironment(std::move(userEnvironment)) {
  if (!FUserEnvironment) FUserEnvironment.Reset(g_get_environ());
}

TResult<void> TGioDesktop::OpenWithDefaultHandler(const std::string& uri) {
  if (uri.empty())
    return TFailure("g_app_info_launch_default_for_uri", "it has no address that a program could open");
  GdkDisplay* display = gdk_display_get_default();
  TGObjectPtr<GAppLaunchContext> context(
      display != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display))
                         : g_app_launch_context_new());
  RestoreUserEnvironment(context.Get(), FUserEnvironment.Get());
  GError* raw = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(uri.c_str(), context.Get(), &raw) != FALSE;
  const TGErrorPtr error(raw);
  if (opened) return {};
  return TFailure("g_app_info_launch_default_for_uri", error ? error->message : "no program opens it");
}

void TGioDesktop::ShellOpen(TWindowHandle owner, const std::string& /*verb*/, const std::string& file,
                            TShowMode /*show*/, TShellItem item) {
  if (file.empty()) return;
  switch (item) {
    case TShellItem::Program:
      // An installer is a program of the disc: started as it is, with no shell between. One that is
      // no program (a document, a Windows program) goes to its default handler, as the shell does.
      if (SpawnDetached({file}, FUserEnvironment.Get())) return;
      ReportIfUnopened(owner, file, FileUriOf(file));
      return;
    case TShellItem::Document:
      // Never run, whatever its permissions or first bytes.
      ReportIfUnopened(owner, file, FileUriOf(file));
      return;
    case TShellItem::Link: {
      // Only ever a URI for the handler of its scheme, never a file name.
      const char* scheme = g_uri_peek_scheme(file.c_str());  // interned by GLib, never freed
      if (scheme == nullptr || std::string_view(scheme) == "file") return;
      ReportIfUnopened(owner, file, file);
      return;
    }
  }
}

void TGioDesktop::ReportIfUnopened(TWindowHandle owner, const std::string& target, const std::string& uri) {
  if (const auto opened = OpenWithDefaultHandler(uri); !opened)
    ReportOpenFailure(*this, owner, target, opened.Failure().Reason());
}

void TGioDesktop::RunProgram(const std::string& program, const std::string& arguments, TShowMode /*show*/) {
  // Arguments that cannot be split into words (an unbalanced quotation mark) start nothing, and so
  // does a player that is no program, as a command line that fails to start on Windows.
  auto words = SplitShellWords(arguments);
  if (!words) return;
  words->insert(words->begin(), program);
  SpawnDetached(*words, FUserEnvironment.Get());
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
      parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", DiscTextToUtf8(CrToLineFeed(text)).c_str())));
  gtk_window_set_title(GTK_WINDOW(box.Get()), DiscTextToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(box.Get()), GTK_WIN_POS_CENTER);
  // Enter presses OK as the default button; Escape closes the box, which GTK answers as its cancel.
  gtk_dialog_set_default_response(GTK_DIALOG(box.Get()), GTK_RESPONSE_OK);
  gtk_dialog_run(GTK_DIALOG(box.Get()));
  gtk_widget_destroy(box.Get());
}

bool TGioDesktop::QuietFileExists(const std::string& path) { return FileExists(path); }

}  // namespace welcome
