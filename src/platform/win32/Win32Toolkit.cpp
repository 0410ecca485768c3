#include "platform/win32/Win32Toolkit.h"

#include "platform/BackEndCast.h"
#include "platform/win32/ComResult.h"
#include "platform/win32/FloatingPoint.h"
#include "platform/win32/HostFeatures.h"
#include "platform/win32/Win32BrowserView.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/WindowObject.h"

namespace welcome::win32 {
namespace {

constexpr const wchar_t* kApplicationClass = L"WelcomeApplication";
// A zero-sized but visible popup: it has the task-bar entry and the title, and shows nothing itself.
constexpr DWORD kApplicationStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

}  // namespace

std::unique_ptr<TWin32Toolkit> TWin32Toolkit::Create() {
  std::unique_ptr<TWin32Toolkit> toolkit(new TWin32Toolkit());
  if (!toolkit->FOle.Started()) FailWith("OLE cannot start", toolkit->FOle.Result());
  EnableHostSafeguards(toolkit->FUrlmon);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON icon = LoadIconW(instance, L"MAINICON");
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  const auto smallIcon =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (!RegisterFormClasses(instance, icon, smallIcon))
    FailWithLastError("the window classes cannot be registered");

  WNDCLASSEXW application{};
  application.cbSize = sizeof(application);
  application.lpfnWndProc = &TWin32Toolkit::WindowProc;
  application.hInstance = instance;
  application.hIcon = icon;
  application.hIconSm = smallIcon;
  application.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  application.lpszClassName = kApplicationClass;
  if (!RegisterClassExW(&application) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    FailWithLastError("the application window class cannot be registered");

  toolkit->FWindow = TUniqueWindow(
      CreateWindowExW(0, kApplicationClass, L"", kApplicationStyle, GetSystemMetrics(SM_CXSCREEN) / 2,
                      GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, toolkit.get()));
  if (!toolkit->FWindow) FailWithLastError("the application window cannot be created");
  return toolkit;
}

TWin32Toolkit::~TWin32Toolkit() {
  if (FWindow) ForgetWindowObject(FWindow.Get());
}

void TWin32Toolkit::SetTitle(const std::string& title) {
  FTitle = title;
  SetWindowTextW(FWindow.Get(), Utf8ToWide(FTitle).c_str());
}

// The caller owns the form; FMainForm only points to it until MainFormGone clears it.
std::unique_ptr<TForm> TWin32Toolkit::CreateForm(const TFormDescription& description, TFormEvents& events) {
  auto form = std::make_unique<TWin32Form>(*this, description, events, FDesktop, FTitle);
  // The first form is the main form: closing it ends the message loop.
  if (!FMainForm) FMainForm = form.get();
  return form;
}

std::unique_ptr<TPanel> TWin32Toolkit::CreatePanel(TForm& owner, const TPanelDescription& description) {
  return std::make_unique<TWin32Panel>(BackEndCast<TWin32Form>(owner), description);
}

std::unique_ptr<TBrowserView> TWin32Toolkit::CreateBrowserView(TPanel& parent,
                                                               const TBrowserViewDescription& description,
                                                               TBrowserEvents& events) {
  // From here to the end of the run; the control's engines may reset it while they load, so the view
  // sets it again once the control is in place.
  if (!description.FpExceptions) MaskFloatingPointExceptions();
  return std::make_unique<TWin32BrowserView>(BackEndCast<TWin32Panel>(parent), description, events);
}

// FTerminated lets only the first close post WM_QUIT. Closing any form but the main one changes
// nothing here.
void TWin32Toolkit::MainFormClosed(const TWin32Form& form) {
  if (&form != FMainForm || FTerminated) return;
  FTerminated = true;
  PostQuitMessage(0);
}

void TWin32Toolkit::MainFormGone(const TWin32Form& form) {
  if (&form == FMainForm) FMainForm = nullptr;
}

void TWin32Toolkit::ShowMainForm() {
  if (!FMainForm) return;
  // Shown without activation, so that the focus is left for the dialog, which takes it in
  // ShowFirstTime.
  ShowWindow(FWindow.Get(), SW_SHOWNOACTIVATE);
  FMainForm->ShowFirstTime();
}

// FTerminated is tested before GetMessageW, so a form closed while being shown does not leave the
// loop waiting. The comparison with 0 stops it both at WM_QUIT, which gives 0, and on an error,
// which gives -1.
void TWin32Toolkit::Run() {
  ShowMainForm();
  MSG message{};
  while (!FTerminated && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

// A message that the form consumes is not translated either, so a swallowed key press produces no
// WM_CHAR.
void TWin32Toolkit::Dispatch(MSG& message) {
  if (FMainForm && FMainForm->PreTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

LRESULT CALLBACK TWin32Toolkit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* toolkit = WindowObject<TWin32Toolkit>(window, message, lParam);
  if (!toolkit) return DefWindowProcW(window, message, wParam, lParam);
  return toolkit->HandleMessage(window, message, wParam, lParam);
}

LRESULT TWin32Toolkit::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND mainForm = FMainForm ? FMainForm->Window() : nullptr;
  switch (message) {
    case WM_CLOSE:
      // "Close window" on the task-bar entry closes the dialog, which ends the application.
      if (mainForm) PostMessageW(mainForm, WM_CLOSE, 0, 0);
      // Answered even without a main form, since the default handling would destroy the window
      // that FWindow owns.
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (mainForm) PostMessageW(mainForm, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    // A nonzero high word means the window is still minimised. In that case, or while the dialog
    // is hidden or disabled, the default handling applies.
    case WM_ACTIVATE:
      // Restored from the task bar, the application window is the one activated; the dialog it owns
      // is the one the user means.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && mainForm && IsWindowVisible(mainForm) &&
          IsWindowEnabled(mainForm)) {
        // This sends WM_ACTIVATE with WA_INACTIVE back to this window; the first test above turns
        // it down, so the call does not repeat itself.
        SetActiveWindow(mainForm);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace welcome::win32
