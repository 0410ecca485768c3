#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/UserLanguages.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace welcome::win32 {

class TWin32Form;

// The application object: the OLE apartment, a hidden owner window that carries the application's
// title on the task bar (whatever the dialog's caption), and the message loop.
class TWin32Toolkit final : public TToolkit {
 public:
  // Throws TToolkitFailure when OLE or the application's windows cannot be set up.
  static std::unique_ptr<TWin32Toolkit> Create();
  ~TWin32Toolkit() override;

  void SetTitle(const std::string& title) override;
  void Run() override;
  std::unique_ptr<TForm> CreateForm(const TFormDescription& description, TFormEvents& events) override;
  std::unique_ptr<TPanel> CreatePanel(TForm& owner, const TPanelDescription& description) override;
  std::unique_ptr<TBrowserView> CreateBrowserView(TPanel& parent, const TBrowserViewDescription& description,
                                                  TBrowserEvents& events) override;
  TDesktopServices& Desktop() override { return FDesktop; }
  const TCodePages& CodePages() const override { return FCodePages; }
  std::vector<std::string> UserLanguages() const override { return UserPreferredUILanguages(); }
  TDiscSystem DiscSystem() const override { return TDiscSystem::Windows; }

  HWND ApplicationWindow() const { return FWindow.Get(); }
  // The main form calls this when it closes: the message loop ends.
  void MainFormClosed(const TWin32Form& form);
  void MainFormGone(const TWin32Form& form);

 private:
  TWin32Toolkit() = default;
  void ShowMainForm();
  void Dispatch(MSG& message);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  TOleApartment FOle;
  // Loaded from the system folder, not imported: urlmon is no DLL that Windows always loads from there.
  // It keeps the control's safeguards for as long as it is loaded.
  TSystemLibrary FUrlmon{L"urlmon.dll"};
  TWin32Desktop FDesktop;
  TWin32CodePages FCodePages;
  std::string FTitle;
  TWin32Form* FMainForm = nullptr;
  bool FTerminated = false;
  TUniqueWindow FWindow;
};

}  // namespace welcome::win32
