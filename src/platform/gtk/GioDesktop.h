#pragma once

#include "platform/DesktopServices.h"

namespace welcome {

// The desktop services on a Linux desktop: programs are spawned without a shell, everything else is
// handed to the desktop's default handlers through GIO, and message boxes are GTK dialogs.
class TGioDesktop final : public TDesktopServices {
 public:
  void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file,
                 TShowMode show) override;
  void RunCommandLine(const std::string& commandLine, TShowMode show) override;
  bool IsConnected() override;
  void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                  TMessageIcon icon) override;
  // Linux never asks the user about drives that are not ready, so there is nothing to switch off.
  unsigned SetErrorMode(unsigned mode) override;

 private:
  unsigned FErrorMode = 0;
};

}  // namespace welcome
