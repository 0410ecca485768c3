#include "platform/win32/Win32Form.h"

#include <algorithm>
#include <utility>

#include "platform/Centring.h"
#include "platform/DisplayScale.h"
#include "platform/win32/ComResult.h"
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

// A class that already exists counts as success, so a repeated call passes; the earlier
// registration then stays in force with its own icons.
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
    : FApplication(application), FEventRaiser(*this, description, events, desktop, applicationTitle) {
  const std::wstring caption = Utf8ToWide(description.Caption);
  // Owned by the application window, so that the dialog gets no task-bar entry of its own. It is made
  // at 0,0, on the primary display, whose density it takes; it is sized for that density below and
  // centred before it is first shown.
  FWindow = TUniqueWindow(CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle, 0, 0, 0, 0,
                                          application.ApplicationWindow(), nullptr, GetModuleHandleW(nullptr),
                                          this));
  if (!FWindow) FailWithLastError("the dialog window cannot be created");
  FDpi = FDpiCalls.Of(FWindow.Get());
  ApplyClientSize();
}

TWin32Form::~TWin32Form() {
  // The application window outlives the dialog: it goes back to its class's icons, which stay.
  if (FSmallIcon || FBigIcon) {
    SendMessageW(FApplication.ApplicationWindow(), WM_SETICON, ICON_SMALL, 0);
    SendMessageW(FApplication.ApplicationWindow(), WM_SETICON, ICON_BIG, 0);
  }
  FApplication.MainFormGone(*this);
  if (FWindow) ForgetWindowObject(FWindow.Get());
}

void TWin32Form::SetCaption(const std::string& caption) {
  SetWindowTextW(FWindow.Get(), Utf8ToWide(caption).c_str());
}

std::string TWin32Form::Caption() const {
  const int length = GetWindowTextLengthW(FWindow.Get());
  // One more than the length, for the terminating null that GetWindowTextW writes; the resize
  // below cuts it off. "Setup" takes 6 characters here and ends with 5.
  std::wstring caption(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(FWindow.Get(), caption.data(), static_cast<int>(caption.size()));
  caption.resize(static_cast<size_t>(std::max(copied, 0)));
  return WideToUtf8(caption);
}

void TWin32Form::TurnAutoSizeOn() {
  FAutoSize = true;
  ApplyClientSize();
}

void TWin32Form::SetIconFile(const std::string& path) {
  FIconFile = Utf8ToWide(path);
  LoadIconsForDpi();
}

void TWin32Form::Close() { PostMessageW(FWindow.Get(), WM_CLOSE, 0, 0); }

// Keeps the furthest right and bottom edges: children at 10 with width 200 and at 150 with width
// 100 give max(210, 250) = 250. RemoveOwnChild does not shrink the extent again.
void TWin32Form::AddOwnChild(HWND child, const TBounds& bounds) {
  FOwnChildren.push_back(child);
  FChildExtent.Width = std::max(FChildExtent.Width, bounds.Left + bounds.Width);
  FChildExtent.Height = std::max(FChildExtent.Height, bounds.Top + bounds.Height);
  if (FAutoSize) ApplyClientSize();
}

void TWin32Form::RemoveOwnChild(HWND child) { std::erase(FOwnChildren, child); }

// Windows nested deeper, such as the browser's inside a panel, are not in the list, so their keys
// skip the form's key handler.
bool TWin32Form::IsOwnWindow(HWND window) const {
  return window == FWindow.Get() ||
         std::find(FOwnChildren.begin(), FOwnChildren.end(), window) != FOwnChildren.end();
}

TBounds TWin32Form::Scaled(const TBounds& design) const {
  return ScaledForDpi(design, static_cast<int>(FDpi));
}

void TWin32Form::ApplyClientSize(std::optional<POINT> place) {
  // Until auto-size is on the client area is empty: the window is not shown before.
  const TBounds client = FAutoSize ? Scaled(FChildExtent) : TBounds{};
  // The frame as the system draws it now, at the window's own density: the system has changed that
  // before it tells the dialog of a new one.
  const SIZE frame = FDpiCalls.FrameForClient(client.Width, client.Height, kFormStyle, kFormExStyle,
                                              FDpiCalls.Of(FWindow.Get()));
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (place ? 0 : SWP_NOMOVE);
  SetWindowPos(FWindow.Get(), nullptr, place ? place->x : 0, place ? place->y : 0, frame.cx, frame.cy, flags);
}

void TWin32Form::MoveToDpi(UINT dpi, const RECT& suggested) {
  FDpi = dpi;
  // The system's rectangle keeps the window where the user dragged it; the size is ours, so that the
  // client area is the design's at the new density to the pixel.
  ApplyClientSize(POINT{suggested.left, suggested.top});
  LoadIconsForDpi();
  for (TDpiFollower* follower : FDpiFollowers) follower->DpiChanged();
}

void TWin32Form::LoadIconsForDpi() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The system picks the file's picture nearest the size and scales it when none is.
  const auto load = [&](int width, int height, bool fromFile) {
    return static_cast<HICON>(LoadImageW(
        fromFile ? nullptr : instance, fromFile ? FIconFile.c_str() : L"MAINICON", IMAGE_ICON,
        FDpiCalls.Metric(width, FDpi), FDpiCalls.Metric(height, FDpi), fromFile ? LR_LOADFROMFILE : 0));
  };
  TUniqueResource<HICON, &DestroyIcon> smallIcon;
  TUniqueResource<HICON, &DestroyIcon> bigIcon;
  if (!FIconFile.empty()) {
    smallIcon.Reset(load(SM_CXSMICON, SM_CYSMICON, true));
    bigIcon.Reset(load(SM_CXICON, SM_CYICON, true));
  }
  // A file the system cannot draw, in either size, leaves the program's own icon in both.
  if (!smallIcon || !bigIcon) {
    smallIcon.Reset(load(SM_CXSMICON, SM_CYSMICON, false));
    bigIcon.Reset(load(SM_CXICON, SM_CYICON, false));
  }
  // The application window holds the task-bar button; the dialog the caption.
  for (HWND window : {FWindow.Get(), FApplication.ApplicationWindow()}) {
    if (smallIcon) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
    if (bigIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
  }
  // The windows keep using the old icons until they are told of the new ones.
  if (smallIcon) FSmallIcon = std::move(smallIcon);
  if (bigIcon) FBigIcon = std::move(bigIcon);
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
  // Centred only after FirstShow, because the handler it runs may still change the window's size.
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
    case WM_DPICHANGED: {
      // The message carries the suggested rectangle by address.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);  // NOLINT(performance-no-int-to-ptr)
      if (suggested) MoveToDpi(HIWORD(wParam), *suggested);
      return 0;
    }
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

TWin32Panel::TWin32Panel(TWin32Form& form, const TPanelDescription& description)
    : FForm(form), FBounds(description.Bounds) {
  const TBounds bounds = form.Scaled(FBounds);
  FWindow = TUniqueWindow(CreateWindowExW(0, kPanelClass, L"", kPanelStyle, bounds.Left, bounds.Top,
                                          bounds.Width, bounds.Height, form.Window(), nullptr,
                                          GetModuleHandleW(nullptr), nullptr));
  if (!FWindow) FailWithLastError("the panel window cannot be created");
  form.AddOwnChild(FWindow.Get(), FBounds);
  form.FollowDpi(*this);
}

TWin32Panel::~TWin32Panel() {
  FForm.UnfollowDpi(*this);
  FForm.RemoveOwnChild(FWindow.Get());
}

void TWin32Panel::DpiChanged() {
  const TBounds bounds = FForm.Scaled(FBounds);
  SetWindowPos(FWindow.Get(), nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace welcome::win32
