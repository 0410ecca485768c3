#pragma once

#include <optional>

#include "platform/DesktopServices.h"
#include "platform/win32/SystemLibrary.h"

namespace welcome::win32 {

// The shell, the kernel and WinINet as the dialog's actions use them.
class TWin32Desktop final : public TDesktopServices {
 public:
  void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file, TShowMode show,
                 TShellItem item) override;
  void RunProgram(const std::string& program, const std::string& arguments, TShowMode show) override;
  bool IsConnected() override;
  void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                  TMessageIcon icon) override;
  // With the system's critical-error boxes switched off for the length of the test.
  bool QuietFileExists(const std::string& path) override;

 private:
  // Loaded from the system folder on first use, not imported: WinINet is no DLL that Windows always
  // loads from there, and a copy beside the launcher would be loaded before it could stop that.
  std::optional<TSystemLibrary> FWininet;
};

}  // namespace welcome::win32
