#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/WindowDpi.h"

namespace welcome::win32 {

class TWin32Toolkit;

// Sees a message before it is dispatched; answers true when it took it.
class TMessageFilter {
 public:
  virtual ~TMessageFilter() = default;
  virtual bool PreTranslate(MSG& message) = 0;
};

// A part of the dialog that lays itself out again when the dialog moves to a display of another density.
class TDpiFollower {
 public:
  virtual ~TDpiFollower() = default;
  virtual void DpiChanged() = 0;
};

// A fixed dialog window owned by the application window: caption, system menu and close button only,
// the button-face colour, its client area sized to its children. A window that the system will not make
// (for the form or its panel) is a TToolkitFailure with the system's reason.
class TWin32Form final : public TForm {
 public:
  TWin32Form(TWin32Toolkit& application, const TFormDescription& description, TFormEvents& events,
             TDesktopServices& desktop, const std::string& applicationTitle);
  ~TWin32Form() override;
  TWin32Form(const TWin32Form&) = delete;
  TWin32Form& operator=(const TWin32Form&) = delete;

  void SetCaption(const std::string& caption) override;
  std::string Caption() const override;
  void TurnAutoSizeOn() override;
  void SetIconFile(const std::string& path) override;
  // Posted, not done at once: pages ask for it from inside the browser control's own events.
  void Close() override;
  TWindowHandle Handle() const override { return FWindow.Get(); }

  HWND Window() const { return FWindow.Get(); }
  const THandlerGuard& Guard() const { return FEventRaiser.Guard(); }
  // A child window of the dialog's own (not one of the page's), and the area it covers.
  void AddOwnChild(HWND child, const TBounds& bounds);
  void RemoveOwnChild(HWND child);
  void SetMessageFilter(TMessageFilter* filter) { FFilter = filter; }
  // The density the dialog is drawn at now, and its design's bounds in its pixels.
  UINT Dpi() const { return FDpi; }
  UINT SystemDpi() const { return FDpiCalls.System(); }
  TBounds Scaled(const TBounds& design) const;
  // Told in the order they come, after the dialog has taken its new size.
  void FollowDpi(TDpiFollower& follower) { FDpiFollowers.push_back(&follower); }
  void UnfollowDpi(TDpiFollower& follower) { std::erase(FDpiFollowers, &follower); }

  // Runs FormShow, then centres the window on the primary display and shows it, once.
  void ShowFirstTime();
  // Key preview and the browser's accelerators; answers true when the message was consumed.
  bool PreTranslate(MSG& message);

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool IsOwnWindow(HWND window) const;
  // The window sized for the client area at its density, moved to place when one is given.
  void ApplyClientSize(std::optional<POINT> place = std::nullopt);
  void CentreOnPrimaryDisplay();
  void MoveToDpi(UINT dpi, const RECT& suggested);
  void LoadIconsForDpi();

  TWin32Toolkit& FApplication;
  TFormEventRaiser FEventRaiser;
  TWindowDpi FDpiCalls;
  UINT FDpi = kDesignDpi;
  std::vector<TDpiFollower*> FDpiFollowers;
  // The caption's and the task bar's icons drawn for a display whose density is not the system's.
  TUniqueResource<HICON, &DestroyIcon> FSmallIcon;
  TUniqueResource<HICON, &DestroyIcon> FBigIcon;
  // The disc's icon file, shown in place of the program's own; empty for the program's.
  std::wstring FIconFile;
  bool FAutoSize = false;
  TBounds FChildExtent;
  std::vector<HWND> FOwnChildren;
  TMessageFilter* FFilter = nullptr;
  TUniqueWindow FWindow;
};

class TWin32Panel final : public TPanel, private TDpiFollower {
 public:
  TWin32Panel(TWin32Form& form, const TPanelDescription& description);
  ~TWin32Panel() override;
  TWin32Panel(const TWin32Panel&) = delete;
  TWin32Panel& operator=(const TWin32Panel&) = delete;

  HWND Window() const { return FWindow.Get(); }
  TWin32Form& Form() const { return FForm; }

 private:
  void DpiChanged() override;

  TWin32Form& FForm;
  TBounds FBounds;
  TUniqueWindow FWindow;
};

inline constexpr const wchar_t* kFormClass = L"WelcomeForm";
inline constexpr const wchar_t* kPanelClass = L"WelcomePanel";
// Registers the form and panel classes; answers false when the system refuses.
bool RegisterFormClasses(HINSTANCE instance, HICON icon, HICON smallIcon);

}  // namespace welcome::win32
