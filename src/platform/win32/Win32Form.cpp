#include "platform/win32/Win32Form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Centring.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Toolkit.h"
#include "platform/win32/WindowObject.h"

namespace welcome::win32 {
namespace {

// A fixed frame: the user can neither resize, minimise nor maximise the dialog itself; the
// application's task-bar entry still minimises and restores it through its owner.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

bool Registered(const WNDCLASSEXW& windowClass) {
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool RegisterFormClasses(HINSTANCE instance, HICON icon, HICON smallIcon) {
  WNDCLASSEXW form{};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = &TWin32Form::WindowProc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hIconSm = smallIcon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  form.lpszClassName = kFormClass;
  WNDCLASSEXW panel = form;
  panel.lpfnWndProc = &PanelProc;
  panel.hIcon = nullptr;
  panel.hIconSm = nullptr;
  panel.lpszClassName = kPanelClass;
  return Registered(form) && Registered(panel);
}

TWin32Form::TWin32Form(TWin32Toolkit& application, const TFormDescription& description, TFormEvents& events,
                       TDesktopServices& desktop, const std::string& applicationTitle)
    : FApplication(application),
      FEventRaiser(*this, description, events, desktop, applicationTitle),
      FDesignClientWidth(description.DesignClientWidth),
      FDesignClientHeight(description.DesignClientHeight) {
  RECT frame{0, 0, FDesignClientWidth, FDesignClientHeight};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  const std::wstring caption = Utf8ToWide(description.Caption);
  // Owned by the application window, so that the dialog gets no task-bar entry of its own. Where it is
  // made does not matter: it is centred before it is first shown.
  FWindow = TUniqueWindow(CreateWindowExW(
      kFormExStyle, kFormClass, caption.c_str(), kFormStyle, 0, 0, frame.right - frame.left,
      frame.bottom - frame.top, application.ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), this));
  if (!FWindow) throw std::runtime_error("the dialog window cannot be created");
}

TWin32Form::~TWin32Form() {
  FApplication.MainFormGone(*this);
  if (FWindow) ForgetWindowObject(FWindow.Get());
}

void TWin32Form::SetCaption(const std::string& caption) {
  SetWindowTextW(FWindow.Get(), Utf8ToWide(caption).c_str());
}

std::string TWin32Form::Caption() const {
  const int length = GetWindowTextLengthW(FWindow.Get());
  std::wstring caption(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(FWindow.Get(), caption.data(), static_cast<int>(caption.size()));
  caption.resize(static_cast<size_t>(std::max(copied, 0)));
  return WideToUtf8(caption);
}

void TWin32Form::SetAutoSize(bool on) {
  FAutoSize = on;
  ApplyClientSize();
}

void TWin32Form::Close() { PostMessageW(FWindow.Get(), WM_CLOSE, 0, 0); }

void TWin32Form::AddOwnChild(HWND child, const TBounds& bounds) {
  FOwnChildren.push_back(child);
  FChildExtent.Width = std::max(FChildExtent.Width, bounds.Left + bounds.Width);
  FChildExtent.Height = std::max(FChildExtent.Height, bounds.Top + bounds.Height);
  if (FAutoSize) ApplyClientSize();
}

void TWin32Form::RemoveOwnChild(HWND child) { std::erase(FOwnChildren, child); }

bool TWin32Form::IsOwnWindow(HWND window) const {
  return window == FWindow.Get() ||
         std::find(FOwnChildren.begin(), FOwnChildren.end(), window) != FOwnChildren.end();
}

void TWin32Form::ApplyClientSize() {
  RECT frame{0, 0, FAutoSize ? FChildExtent.Width : FDesignClientWidth,
             FAutoSize ? FChildExtent.Height : FDesignClientHeight};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  SetWindowPos(FWindow.Get(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::CentreOnPrimaryDisplay() {
  RECT frame{};
  GetWindowRect(FWindow.Get(), &frame);
  const TBounds place =
      CentredOn({.Width = GetSystemMetrics(SM_CXSCREEN), .Height = GetSystemMetrics(SM_CYSCREEN)},
                frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(FWindow.Get(), nullptr, place.Left, place.Top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::ShowFirstTime() {
  if (!FEventRaiser.FirstShow()) return;
  CentreOnPrimaryDisplay();
  ShowWindow(FWindow.Get(), SW_SHOW);
  UpdateWindow(FWindow.Get());
  SetForegroundWindow(FWindow.Get());
  SetFocus(FWindow.Get());
}

bool TWin32Form::PreTranslate(MSG& message) {
  const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  if (keyDown && IsOwnWindow(message.hwnd)) {
    const std::uint16_t key = FEventRaiser.KeyDown(static_cast<std::uint16_t>(message.wParam));
    // A handler that clears the key takes it away from the focused window.
    if (key == 0) return true;
    message.wParam = key;
  }
  return FFilter && FFilter->PreTranslate(message);
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = WindowObject<TWin32Form>(window, message, lParam);
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  return form->HandleMessage(window, message, wParam, lParam);
}

LRESULT TWin32Form::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The windows go when their owners are destroyed, in order: view, panel, dialog.
      ShowWindow(window, SW_HIDE);
      FApplication.MainFormClosed(*this);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        SendMessageW(FApplication.ApplicationWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TWin32Panel::TWin32Panel(TWin32Form& form, const TPanelDescription& description) : FForm(form) {
  const TBounds& bounds = description.Bounds;
  FWindow = TUniqueWindow(CreateWindowExW(0, kPanelClass, L"", kPanelStyle, bounds.Left, bounds.Top,
                                          bounds.Width, bounds.Height, form.Window(), nullptr,
                                          GetModuleHandleW(nullptr), nullptr));
  if (!FWindow) throw std::runtime_error("the panel window cannot be created");
  form.AddOwnChild(FWindow.Get(), bounds);
}

TWin32Panel::~TWin32Panel() { FForm.RemoveOwnChild(FWindow.Get()); }

}  // namespace welcome::win32
