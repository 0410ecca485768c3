#pragma once

#include <string>

#include "platform/DesktopServices.h"
#include "platform/glib/GObjectPtr.h"
#include "util/Result.h"

namespace welcome {

// The desktop services on a Linux desktop: programs are spawned directly, never through a shell;
// everything else is handed to the desktop's default handlers through GIO; message boxes are GTK
// dialogs. Whatever is started gets the user's own environment, the one the launcher was started
// with, not the settings the launcher makes for its browser engine.
class TGioDesktop final : public TDesktopServices {
 public:
  explicit TGioDesktop(TGStrvPtr userEnvironment);

  void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file, TShowMode show,
                 TShellItem item) override;
  void RunProgram(const std::string& program, const std::string& arguments, TShowMode show) override;
  bool IsConnected() override;
  void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                  TMessageIcon icon) override;
  // Linux never asks the user about drives that are not ready: the plain test is already quiet.
  bool QuietFileExists(const std::string& path) override;

 private:
  // Starts the URI's handler, or answers why the desktop could not.
  TResult<void> OpenWithDefaultHandler(const std::string& uri);
  // What the desktop cannot open gets an error box naming the target, as the Windows shell shows.
  void ReportIfUnopened(TWindowHandle owner, const std::string& target, const std::string& uri);

  TGStrvPtr FUserEnvironment;
};

}  // namespace welcome
