#include "platform/gtk/GtkToolkit.h"

#include <gtk/gtk.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/BackEndCast.h"
#include "platform/gtk/EmbeddedFiles.h"
#include "platform/gtk/EngineViewSetup.h"
#include "platform/gtk/GtkBrowserView.h"
#include "platform/gtk/GtkFailures.h"
#include "platform/gtk/GtkForm.h"
#include "platform/gtk/GtkLateBrowserView.h"
#include "platform/gtk/GtkPanel.h"
#include "platform/gtk/IconPictures.h"
#include "platform/posix/FileDescriptor.h"
#include "util/AsciiText.h"

namespace welcome {

namespace {

// The task bar and the window show the application's icon, each size drawn from its own picture.
void SetApplicationIcon() {
  const TPixbufList pictures = IconPictures(EmbeddedFile("Welcome.ico"));
  if (pictures) gtk_window_set_default_icon_list(pictures.Get());
}

// What the libraries write on standard error while the toolkit starts (X11's own word on why a display
// refused the connection) is held back, in memory, so that a launcher that cannot start says it all
// in its one line.
class TCapturedStandardError {
 public:
  TCapturedStandardError() : FMemory(memfd_create("welcome-start", MFD_CLOEXEC)), FSaved(dup(STDERR_FILENO)) {
    if (!FMemory || !FSaved || dup2(FMemory.Get(), STDERR_FILENO) < 0) Restore();
  }
  ~TCapturedStandardError() { Release(); }
  TCapturedStandardError(const TCapturedStandardError&) = delete;
  TCapturedStandardError& operator=(const TCapturedStandardError&) = delete;

  // Gives standard error back and answers what was written meanwhile.
  std::string Release() {
    std::fflush(stderr);
    Restore();
    std::string text;
    if (!FMemory) return text;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t read = pread(FMemory.Get(), buffer, sizeof buffer, at);
      if (read <= 0) break;
      text.append(buffer, static_cast<size_t>(read));
      at += read;
    }
    FMemory.Reset();
    return text;
  }

 private:
  void Restore() {
    if (!FSaved) return;
    dup2(FSaved.Get(), STDERR_FILENO);
    FSaved.Reset();
  }

  TFileDescriptor FMemory;
  TFileDescriptor FSaved;
};

// GTK answers only that it found no display; which one it looked for tells the user the rest.
std::string WhyNoDisplay() {
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && *x11 != '\0';
  const bool hasWayland = wayland != nullptr && *wayland != '\0';
  if (!hasX11 && !hasWayland) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string names;
  if (hasWayland) names += std::string("Wayland display \"") + wayland + "\"";
  if (hasWayland && hasX11) names += " or ";
  if (hasX11) names += std::string("X display \"") + x11 + "\"";
  return "cannot open the " + names;
}

}  // namespace

TGtkToolkit::TGtkToolkit(TGStrvPtr userEnvironment) : FDesktop(std::move(userEnvironment)) {
  SetApplicationIcon();
}

TGtkToolkit::~TGtkToolkit() = default;

// The title names the application to the desktop (task bar, window class), whatever the caption.
void TGtkToolkit::SetTitle(const std::string& title) {
  if (FTitle.empty()) g_set_application_name(title.c_str());
  FTitle = title;
  g_set_prgname(title.c_str());
  gdk_set_program_class(title.c_str());
}

// GLib reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext does, whether or not the C library
// has the locale.
std::vector<std::string> TGtkToolkit::UserLanguages() const {
  std::vector<std::string> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) names.emplace_back(*name);
  return names;
}

void TGtkToolkit::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  gtk_main();
  if (!FEngineFailure.empty()) throw TToolkitFailure(FEngineFailure);
}

// Both are made with the first view, which is made after the window is on screen.
const TWebKitLibrary& TGtkToolkit::WebKit() {
  if (!FWebKit) FWebKit = std::make_unique<TWebKitLibrary>();
  return *FWebKit;
}

WebKitWebContext* TGtkToolkit::WebContext() {
  if (!FWebContext) FWebContext = MakeEphemeralContext(WebKit());
  return FWebContext.Get();
}

void TGtkToolkit::EngineFailed(const std::string& why) {
  if (!FEngineFailure.empty()) return;
  FEngineFailure = why;
  if (FMainForm != nullptr) FMainForm->Close();
}

std::unique_ptr<TForm> TGtkToolkit::CreateForm(const TFormDescription& description, TFormEvents& events) {
  auto form = std::make_unique<TGtkForm>(description, events, FDesktop, FTitle);
  if (FMainForm == nullptr) FMainForm = form.get();
  return form;
}

std::unique_ptr<TPanel> TGtkToolkit::CreatePanel(TForm& owner, const TPanelDescription& description) {
  return std::make_unique<TGtkPanel>(BackEndCast<TGtkForm>(owner), description);
}

std::unique_ptr<TBrowserView> TGtkToolkit::CreateBrowserView(TPanel& parent,
                                                             const TBrowserViewDescription& description,
                                                             TBrowserEvents& events) {
  auto& panel = BackEndCast<TGtkPanel>(parent);
  // The view is made later: the description's text is kept until then.
  return std::make_unique<TGtkLateBrowserView>(
      panel.Form(),
      [this, &panel, description, discFolder = std::string(description.DiscFolder), &events] {
        // The engine takes every address as UTF-8 and fails on a page whose folder name is not.
        if (!g_utf8_validate(discFolder.c_str(), -1, nullptr))
          throw TToolkitFailure(std::string(kFolderNameNotUtf8) + ": " + discFolder);
        TBrowserViewDescription kept = description;
        kept.DiscFolder = discFolder;
        return std::make_unique<TGtkBrowserView>(WebKit(), panel, kept, events, WebContext(),
                                                 [this](const std::string& why) { EngineFailed(why); });
      },
      [this](const std::string& why) { EngineFailed(why); });
}

std::unique_ptr<TToolkit> CreateGtkToolkit(TGStrvPtr userEnvironment) {
  TCapturedStandardError said;
  const bool started = gtk_init_check(nullptr, nullptr) != FALSE;
  std::string text = said.Release();
  if (!started) throw TToolkitFailure(WhyNoDisplay() + (text.empty() ? "" : ": " + OneLine(text)));
  if (!text.empty()) std::fputs(text.c_str(), stderr);
  return std::make_unique<TGtkToolkit>(std::move(userEnvironment));
}

}  // namespace welcome
