// Test driver for the Windows launcher under Wine; never shipped.
//
//   welcome_wine_driver probe <caption> [<pixels per inch>]
//     Finds the running launcher's dialog by its caption and checks its frame, size (the form's client
//     area, scaled to the display's density when one is given), position, owner and minimising
//     through the application window.
//   welcome_wine_driver close <caption>
//     Asks the running launcher's dialog to close, as its close button does.
//   welcome_wine_driver dismiss <caption> <text>
//     Finds another process's message box by its caption, checks its text and closes it with Escape.
//   welcome_wine_driver web-requests
//     Builds the real dialog as navigate does and asks its view what web content asks of the engine
//     beside navigations: script dialogs, the print window, engine keys and the context menu, a
//     login, a download, windows by the dozen for one click, window.close(), and whether drops are
//     taken.
//   welcome_wine_driver navigate <group>
//     Builds the real dialog on the real Win32 platform in its own folder (a test disc), feeds the
//     group's URLs to the browser control through Navigate2 and checks, for each, the decision taken in
//     BeforeNavigate2, that the control honoured it, and what the action left behind: marker files
//     written by stub programs, message boxes (closed here with Escape), shell requests. Navigations of
//     a frame go straight to the view's event sink, with a frame object that reports its document.
//     The launcher keeps no door open for this: the driver finds the control by standing in for its
//     class object, and runs its cases from inside the application's own message loop.
//
// Prints one line per check ("ok ..." or "FAIL ...") and exits 0 only when every check passed.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/Welcome.h"
#include "dialog/dvdunit1.h"
#include "dialog/dvdunit1_form.h"
#include "platform/win32/ComObject.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32BrowserView.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Toolkit.h"
#include "util/FileUtils.h"
#include "util/ProgramFolder.h"

// After windows.h, which it builds on.
#include <exdispid.h>
#include <mshtmdid.h>
#include <shellapi.h>
#include <shobjidl.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace welcome::win32 {
namespace {

constexpr DWORD kPollMs = 20;
constexpr DWORD kEventTimeoutMs = 30000;  // generous: a loaded machine starts Wine slowly

// The client area that the dialog sizes itself to: the extent of the controls its form description
// holds.
constexpr TBounds kClientArea{
    .Width = std::max(kPanel1.Bounds.Left + kPanel1.Bounds.Width, kWb1.Bounds.Left + kWb1.Bounds.Width),
    .Height = std::max(kPanel1.Bounds.Top + kPanel1.Bounds.Height, kWb1.Bounds.Top + kWb1.Bounds.Height)};

// The client area on a display of the given density: the design's size times the density over 96.
// Worked out here rather than through the dialog's own scaling, so that a fault there shows; the
// densities the tests use scale the design's size to whole pixels.
TBounds ClientAreaAtDpi(int dpi) {
  return {.Width = kClientArea.Width * dpi / 96, .Height = kClientArea.Height * dpi / 96};
}

bool IsClientAreaSize(const RECT& client, const TBounds& expected = kClientArea) {
  return client.right == expected.Width && client.bottom == expected.Height;
}

std::string ClientAreaSize(const TBounds& size = kClientArea) {
  return std::to_string(size.Width) + " x " + std::to_string(size.Height);
}

class TChecks {
 public:
  void Check(bool passed, const std::string& what) {
    std::printf("%s %s\n", passed ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!passed) FFailed = true;
  }
  int ExitCode() const { return FFailed ? 1 : 0; }

 private:
  bool FFailed = false;
};

// Empty while every floating-point exception is masked as the launcher sets it up, else what is set.
std::string FloatingPointUnmasked() {
#if defined(__x86_64__)
  const unsigned int csr = _mm_getcsr();
  if ((csr & _MM_MASK_MASK) == _MM_MASK_MASK) return {};
  char text[32];
  std::snprintf(text, sizeof text, "MXCSR %#x", csr);
#else
  unsigned short controlWord = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(controlWord));
  // The fields that mean something: the six exception masks, extended precision, round to nearest.
  // Processors differ in the reserved bit 6: some read it back as set whatever was loaded (0x133F
  // reads 0x137F), and the infinity bit has had no effect since the 80387.
  if ((controlWord & 0x0F3F) == (0x133F & 0x0F3F)) return {};
  char text[32];
  std::snprintf(text, sizeof text, "x87 control word %#x", controlWord);
#endif
  return text;
}

std::string Printable(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '|');
  std::replace(text.begin(), text.end(), '\n', '|');
  return text;
}

BOOL CALLBACK CountButton(HWND child, LPARAM count) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof(className));
  if (std::string_view(className) == "Button")
    ++*reinterpret_cast<int*>(count);  // NOLINT(performance-no-int-to-ptr)
  return TRUE;
}

// The text of a message box.
std::string DialogText(HWND box) {
  wchar_t text[1024] = {};
  const UINT length = GetDlgItemTextW(box, 0xFFFF, text, ARRAYSIZE(text));
  return WideToUtf8({text, length});
}

// Which system icon a message box shows (its icon control is 0x14 on Windows, 0x440 in Wine) and how
// many buttons it has.
std::string LookOf(HWND box) {
  HWND iconControl = GetDlgItem(box, 0x440);
  if (!iconControl) iconControl = GetDlgItem(box, 0x14);
  const auto icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));  // NOLINT
  const char* iconName = icon == nullptr                              ? "no icon"
                         : icon == LoadIcon(nullptr, IDI_EXCLAMATION) ? "exclamation"
                         : icon == LoadIcon(nullptr, IDI_HAND)        ? "error"
                                                                      : "another icon";
  int buttons = 0;
  EnumChildWindows(box, &CountButton, reinterpret_cast<LPARAM>(&buttons));
  return std::string(iconName) + ", " + std::to_string(buttons) + (buttons == 1 ? " button" : " buttons");
}

// ---- probe and close: another process's dialog -------------------------------------------------

HWND FindDialog(const std::string& caption) {
  for (DWORD waited = 0; waited < kEventTimeoutMs; waited += kPollMs) {
    const HWND window = FindWindowW(nullptr, Utf8ToWide(caption).c_str());
    if (window && IsWindowVisible(window)) return window;
    Sleep(kPollMs);
  }
  return nullptr;
}

std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  const int length = GetWindowTextW(window, text, ARRAYSIZE(text));
  return WideToUtf8({text, static_cast<std::size_t>(std::max(length, 0))});
}

// Reads a stub's marker file while letting a stub append to it: the launcher's own file reading keeps
// writers out, and a stub started while the driver looks at its marker would fail to leave its mark.
bool ReadMarker(const std::string& path, std::string& contents) {
  const TUniqueHandle file =
      AdoptFileHandle(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  contents.clear();
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
    contents.append(buffer, read);
  return true;
}

bool WaitFor(const std::function<bool()>& condition) {
  for (DWORD waited = 0; waited < kEventTimeoutMs; waited += kPollMs) {
    if (condition()) return true;
    Sleep(kPollMs);
  }
  return condition();
}

std::string ClientAreaOf(const RECT& client) {
  return std::to_string(client.right) + " x " + std::to_string(client.bottom);
}

// Centred on the display, as the dialog places itself; answers the frame, where it is now.
RECT CheckCentred(TChecks& checks, HWND dialog) {
  RECT frame{};
  GetWindowRect(dialog, &frame);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const LONG expectedLeft = std::max(0L, (screenWidth - (frame.right - frame.left)) / 2);
  const LONG expectedTop = std::max(0L, (screenHeight - (frame.bottom - frame.top)) / 2);
  checks.Check(frame.left == expectedLeft && frame.top == expectedTop,
               "centred on the " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                   " display (at " + std::to_string(frame.left) + "," + std::to_string(frame.top) +
                   ", expected " + std::to_string(expectedLeft) + "," + std::to_string(expectedTop) + ")");
  return frame;
}

void CheckFixedFrame(TChecks& checks, HWND dialog) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE));
  checks.Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), "caption and system menu");
  checks.Check(!(style & WS_THICKFRAME), "fixed frame: no resizing border");
  checks.Check(!(style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX), "no minimise and no maximise button");
}

// The application window owns the dialog and has the task-bar entry; answers it, when there is one.
HWND CheckOwner(TChecks& checks, HWND dialog) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  checks.Check(
      owner && WindowText(owner) == "Welcome",
      "owned by the application window titled \"Welcome\" (is \"" + (owner ? WindowText(owner) : "") + "\")");
  if (!owner) return nullptr;
  const auto ownerExStyle = static_cast<DWORD>(GetWindowLongPtrA(owner, GWL_EXSTYLE));
  checks.Check(IsWindowVisible(owner) && !(ownerExStyle & WS_EX_TOOLWINDOW),
               "the application window is the one with a task-bar entry");
  const auto dialogExStyle = static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  checks.Check(!(dialogExStyle & WS_EX_APPWINDOW), "the dialog has no task-bar entry of its own");
  return owner;
}

// What the task-bar button does: the dialog goes and comes back with the application window, where and
// as large as it was.
void CheckMinimising(TChecks& checks, HWND dialog, HWND owner, const RECT& frame, const TBounds& clientArea) {
  SendMessageA(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  checks.Check(WaitFor([&] { return IsIconic(owner) && !IsWindowVisible(dialog); }),
               "minimising the application window hides the dialog");
  SendMessageA(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
  checks.Check(WaitFor([&] { return !IsIconic(owner) && IsWindowVisible(dialog); }),
               "restoring the application window shows the dialog again");
  RECT restored{};
  GetWindowRect(dialog, &restored);
  checks.Check(EqualRect(&restored, &frame), "restored where it was");
  RECT client{};
  GetClientRect(dialog, &client);
  checks.Check(IsClientAreaSize(client, clientArea), "restored at " + ClientAreaSize(clientArea));
}

// `clientArea`: the size the client area has in device pixels, the design's at 96 pixels per inch.
int Probe(const std::string& caption, const TBounds& clientArea = kClientArea) {
  TChecks checks;
  const HWND dialog = FindDialog(caption);
  checks.Check(dialog != nullptr, "a visible window captioned \"" + caption + "\"");
  if (!dialog) return checks.ExitCode();
  RECT client{};
  GetClientRect(dialog, &client);
  checks.Check(IsClientAreaSize(client, clientArea),
               "client area " + ClientAreaSize(clientArea) + " (is " + ClientAreaOf(client) + ")");
  const RECT frame = CheckCentred(checks, dialog);
  CheckFixedFrame(checks, dialog);
  if (const HWND owner = CheckOwner(checks, dialog))
    CheckMinimising(checks, dialog, owner, frame, clientArea);
  return checks.ExitCode();
}

// A message box of another process, found by its caption: prints its text and closes it with Escape.
int DismissBox(const std::string& caption, const std::string& expectedText) {
  TChecks checks;
  HWND box = nullptr;
  WaitFor([&] {
    box = FindWindowW(L"#32770", Utf8ToWide(caption).c_str());
    return box && IsWindowVisible(box);
  });
  checks.Check(box != nullptr, "a message box captioned \"" + caption + "\"");
  if (!box) return checks.ExitCode();
  const std::string text = DialogText(box);
  checks.Check(std::string_view(text).find(expectedText) != std::string_view::npos,
               "it says " + expectedText + " (says " + Printable(text) + ")");
  // Icon handles are the process's own, so only the buttons can be told from here.
  const std::string look = LookOf(box);
  checks.Check(look.ends_with(", 1 button"), "it has one button (" + look + ")");
  PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
  checks.Check(WaitFor([&] { return !IsWindow(box); }), "Escape closes it");
  return checks.ExitCode();
}

int CloseDialog(const std::string& caption) {
  TChecks checks;
  const HWND dialog = FindDialog(caption);
  checks.Check(dialog != nullptr, "a visible window captioned \"" + caption + "\"");
  if (dialog) PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  return checks.ExitCode();
}

// ---- navigate: the dialog in this process ----------------------------------------------------------

struct TDecision {
  std::string Url;
  bool Cancelled = false;
  TNavigationSource Source{};
};

// Stands between the browser view and the dialog, recording every decision the dialog takes.
class TRecordingEvents final : public TBrowserEvents {
 public:
  void BeforeNavigate(const std::string& url, const TNavigationSource& source, bool& cancel) override {
    Target->BeforeNavigate(url, source, cancel);
    Decisions.push_back({url, cancel, source});
  }
  void NewWindow(const TNewWindowRequest& request) override { Target->NewWindow(request); }
  bool EngineWindowRequested(TEngineWindow window, const TNavigationSource& source) override {
    return Target->EngineWindowRequested(window, source);
  }
  bool PermissionRequested(const std::string& permission) override {
    return Target->PermissionRequested(permission);
  }
  bool FullscreenRequested() override { return Target->FullscreenRequested(); }
  TBrowserEvents* Target = nullptr;
  std::vector<TDecision> Decisions;
};

// The real desktop, recording each request, with the connection state optionally forced off.
class TDriverDesktop final : public TDesktopServices {
 public:
  explicit TDriverDesktop(TDesktopServices& real) : FReal(real) {}
  void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file, TShowMode show,
                 TShellItem item) override {
    Requests.push_back("ShellOpen " + std::string(owner ? "owner " : "") + verb + " " + file + " " +
                       std::to_string(static_cast<int>(show)));
    FReal.ShellOpen(owner, verb, file, show, item);
  }
  void RunProgram(const std::string& program, const std::string& arguments, TShowMode show) override {
    Requests.push_back("RunProgram \"" + program + "\" " + arguments + " " +
                       std::to_string(static_cast<int>(show)));
    FReal.RunProgram(program, arguments, show);
  }
  bool IsConnected() override {
    Requests.push_back("IsConnected");
    return !Offline && FReal.IsConnected();
  }
  void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                  TMessageIcon icon) override {
    Requests.push_back("MessageBox " + caption);
    FReal.MessageBox(owner, text, caption, icon);
  }
  bool QuietFileExists(const std::string& path) override { return FReal.QuietFileExists(path); }

  bool Offline = false;
  std::vector<std::string> Requests;

 private:
  TDesktopServices& FReal;
};

class TDriverToolkit final : public TToolkit {
 public:
  explicit TDriverToolkit(TWin32Toolkit& real) : Real(real), Desktop_(real.Desktop()) {}
  void SetTitle(const std::string& title) override { Real.SetTitle(title); }
  void Run() override { Real.Run(); }
  std::unique_ptr<TForm> CreateForm(const TFormDescription& description, TFormEvents& events) override {
    auto form = Real.CreateForm(description, events);
    if (!Form) Form = form.get();
    return form;
  }
  std::unique_ptr<TPanel> CreatePanel(TForm& owner, const TPanelDescription& description) override {
    return Real.CreatePanel(owner, description);
  }
  std::unique_ptr<TBrowserView> CreateBrowserView(TPanel& parent, const TBrowserViewDescription& description,
                                                  TBrowserEvents& events) override {
    Events.Target = &events;
    auto view = Real.CreateBrowserView(parent, description, Events);
    View = dynamic_cast<TWin32BrowserView*>(view.get());
    return view;
  }
  TDesktopServices& Desktop() override { return Desktop_; }
  const TCodePages& CodePages() const override { return Real.CodePages(); }
  std::vector<std::string> UserLanguages() const override { return Real.UserLanguages(); }
  TDiscSystem DiscSystem() const override { return Real.DiscSystem(); }

  TWin32Toolkit& Real;
  TDriverDesktop Desktop_;
  TRecordingEvents Events;
  TForm* Form = nullptr;  // the first form made, the dialog
  TWin32BrowserView* View = nullptr;
};

// Takes the place of the WebBrowser control's class object in this process, so that the driver holds
// the very control that the view creates: it has the system's class object make it, and keeps it.
class TBrowserFactory final : public TComObject<IClassFactory> {
 public:
  explicit TBrowserFactory(TComPtr<IClassFactory> system) : FSystem(std::move(system)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
    if (!result) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IClassFactory)
      return Found(static_cast<IClassFactory*>(this), result);
    return NotFound(result);
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** result) override {
    const HRESULT created = FSystem->CreateInstance(outer, id, result);
    // Every interface pointer is an IUnknown pointer of its object.
    if (SUCCEEDED(created) && result && *result)
      Created = TComPtr<IUnknown>::Share(static_cast<IUnknown*>(*result));
    return created;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override { return FSystem->LockServer(lock); }

  TComPtr<IUnknown> Created;

 private:
  ~TBrowserFactory() override = default;
  TComPtr<IClassFactory> FSystem;
};

// Registers the factory as this process's WebBrowser class object for as long as it lives: COM asks
// the process's own class objects first.
class TBrowserFactoryRegistration {
 public:
  TBrowserFactoryRegistration() {
    TComPtr<IClassFactory> system;
    if (FAILED(CoGetClassObject(CLSID_WebBrowser, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(system.Put()))))
      return;
    Factory = TComPtr<TBrowserFactory>::Attach(new TBrowserFactory(std::move(system)));
    if (FAILED(CoRegisterClassObject(CLSID_WebBrowser, static_cast<IClassFactory*>(Factory.Get()),
                                     CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &FCookie)))
      Factory.Reset();
  }
  TBrowserFactoryRegistration(const TBrowserFactoryRegistration&) = delete;
  TBrowserFactoryRegistration& operator=(const TBrowserFactoryRegistration&) = delete;
  ~TBrowserFactoryRegistration() {
    if (Factory) CoRevokeClassObject(FCookie);
  }

  TComPtr<TBrowserFactory> Factory;

 private:
  DWORD FCookie = 0;
};

// The real application object, and the driver standing in for the WebBrowser class object once it has
// started COM; each that is missing is a failed check.
class TDriverStart {
 public:
  explicit TDriverStart(TChecks& checks) : Real(TWin32Toolkit::Create()) {
    checks.Check(Real != nullptr, "the Win32 application object starts");
    if (Real)
      checks.Check(static_cast<bool>(Registration.Factory),
                   "the driver stands in for the WebBrowser class object");
  }
  bool Ready() const { return Real && Registration.Factory; }

  std::unique_ptr<TWin32Toolkit> Real;
  const TBrowserFactoryRegistration Registration;
};

// Whether the control has a window of its own inside the dialog: it is in place.
bool InPlaceIn(IUnknown* control, HWND dialog) {
  const auto window = TComPtr<IUnknown>::Share(control).As<IOleInPlaceObject>();
  HWND own = nullptr;
  return window && SUCCEEDED(window->GetWindow(&own)) && own && IsChild(dialog, own);
}

// What the control itself reports after a navigation it went on with.
class TEngineObserver final : public TComObject<IDispatch> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
    if (!result) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_DWebBrowserEvents2)
      return Found(static_cast<IDispatch*>(this), result);
    return NotFound(result);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    // NavigateComplete2 (pDisp, URL) and NavigateError (pDisp, URL, Frame, StatusCode, Cancel) carry the
    // URL second from the front; DocumentComplete likewise.
    const char* kind = member == DISPID_NAVIGATECOMPLETE2  ? "complete"
                       : member == DISPID_NAVIGATEERROR    ? "error"
                       : member == DISPID_DOCUMENTCOMPLETE ? "document"
                                                           : nullptr;
    if (Verbose) std::printf("  engine event %ld\n", static_cast<long>(member));
    if (!kind || !parameters || parameters->cArgs < 2) return S_OK;
    const std::string url = WideToUtf8(VariantText(&parameters->rgvarg[parameters->cArgs - 2]));
    Reports.push_back(std::string(kind) + " " + url);
    return S_OK;
  }
  bool Verbose = false;
  std::vector<std::string> Reports;

 private:
  ~TEngineObserver() override = default;
};

// The observer's advice of the control's events, or none where the control takes none.
TAdvice Advise(IUnknown* control, TEngineObserver* observer) {
  const auto container = TComPtr<IUnknown>::Share(control).As<IConnectionPointContainer>();
  TComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  if (!container || FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put())) ||
      FAILED(point->Advise(static_cast<IDispatch*>(observer), &cookie)))
    return {};
  return TAdvice(std::move(point), cookie);
}

// Hands out a fixed list of objects, as a document lists what it embeds.
class TFakeEnumeration final : public TComObject<IEnumUnknown> {
 public:
  explicit TFakeEnumeration(std::vector<TComPtr<IDispatch>> objects) : FObjects(std::move(objects)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
    if (!result) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IEnumUnknown) return Found(static_cast<IEnumUnknown*>(this), result);
    return NotFound(result);
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, IUnknown** objects, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && FNext < FObjects.size(); ++given, ++FNext)
      objects[given] = static_cast<IUnknown*>(FObjects[FNext].CopyOut());
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    FNext = std::min(FObjects.size(), FNext + static_cast<std::size_t>(count));
    return FNext < FObjects.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    FNext = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumUnknown** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~TFakeEnumeration() override = default;
  std::vector<TComPtr<IDispatch>> FObjects;
  std::size_t FNext = 0;
};

constexpr DISPID kFakeParent = 201;
constexpr DISPID kFakeDocument = 203;
constexpr DISPID kFakeLocationUrl = 211;
constexpr DISPID kFakeUrl = 1;

// Answers a property get with text.
HRESULT TextResult(const std::wstring& text, VARIANT* result) {
  VariantInit(result);
  V_VT(result) = VT_BSTR;
  V_BSTR(result) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

HRESULT ObjectResult(IDispatch* object, VARIANT* result) {
  VariantInit(result);
  V_VT(result) = VT_DISPATCH;
  V_DISPATCH(result) = object;
  return S_OK;
}

// A document of a page as far as the launcher reads it: its URL, and the frames it embeds.
class TFakeDocument final : public TComObject<IDispatch, IOleContainer> {
 public:
  TFakeDocument(std::wstring url, std::vector<TComPtr<IDispatch>> frames)
      : FUrl(std::move(url)), FFrames(std::move(frames)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
    if (!result) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch) return Found(static_cast<IDispatch*>(this), result);
    if (id == IID_IOleContainer || id == IID_IParseDisplayName)
      return Found(static_cast<IOleContainer*>(this), result);
    return NotFound(result);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count != 1 || !names || !ids || std::wstring_view(names[0]) != L"URL") return DISP_E_UNKNOWNNAME;
    *ids = kFakeUrl;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (member != kFakeUrl || !(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    return TextResult(FUrl, result);
  }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(DWORD, IEnumUnknown** objects) override {
    if (!objects) return E_POINTER;
    std::vector<TComPtr<IDispatch>> frames;
    for (const auto& frame : FFrames) frames.push_back(TComPtr<IDispatch>::Share(frame.Get()));
    *objects = new TFakeEnumeration(std::move(frames));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE LockContainer(BOOL) override { return S_OK; }

 private:
  ~TFakeDocument() override = default;
  std::wstring FUrl;
  std::vector<TComPtr<IDispatch>> FFrames;
};

// A frame of a page as BeforeNavigate2 hands it over: a browser object that answers its LocationURL,
// its Parent (the document that holds it, with the frames beside it) and its Document (with the frames
// inside it). A frame with no holder stands for the top frame of a page. Asked for the WebBrowser
// interface, as a document's embedded objects are to tell frames from other controls, it answers its
// dispatch interface: the launcher reads browser objects through that part alone.
class TFakeFrame final : public TComObject<IDispatch> {
 public:
  TFakeFrame(std::wstring location, std::wstring holder, std::vector<std::wstring> others)
      : FLocation(std::move(location)), FHolder(std::move(holder)), FOthers(std::move(others)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
    if (!result) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IWebBrowser2)
      return Found(static_cast<IDispatch*>(this), result);
    return NotFound(result);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    if (member == kFakeLocationUrl) return TextResult(FLocation, result);
    // The holder lists this frame and the others beside it; a top frame's own document holds the others.
    if (member == kFakeParent && !FHolder.empty()) {
      auto frames = Frames(FOthers);
      frames.insert(frames.begin(), TComPtr<IDispatch>::Share(this));
      return ObjectResult(new TFakeDocument(FHolder, std::move(frames)), result);
    }
    if (member == kFakeDocument && FHolder.empty())
      return ObjectResult(new TFakeDocument(FLocation, Frames(FOthers)), result);
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  ~TFakeFrame() override = default;
  static std::vector<TComPtr<IDispatch>> Frames(const std::vector<std::wstring>& locations) {
    std::vector<TComPtr<IDispatch>> frames;
    frames.reserve(locations.size());
    for (const auto& location : locations)
      frames.push_back(TComPtr<IDispatch>::Attach(new TFakeFrame(location, L"", {})));
    return frames;
  }
  std::wstring FLocation;
  std::wstring FHolder;
  std::vector<std::wstring> FOthers;
};

// Closes every message box of this process with Escape, as a user would, and notes what it showed.
struct TBoxSeen {
  std::string Caption;
  std::string Text;
  std::string Look;  // its icon and buttons, as "exclamation, 1 button"
};

class TBoxWatcher {
 public:
  TBoxWatcher() {
    InitializeSRWLock(&FLock);
    FStop = TUniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    FThread = TUniqueHandle(CreateThread(nullptr, 0, &TBoxWatcher::Main, this, 0, nullptr));
  }
  TBoxWatcher(const TBoxWatcher&) = delete;
  TBoxWatcher& operator=(const TBoxWatcher&) = delete;
  ~TBoxWatcher() {
    SetEvent(FStop.Get());
    WaitForSingleObject(FThread.Get(), INFINITE);
  }
  std::vector<TBoxSeen> Take() {
    AcquireSRWLockExclusive(&FLock);
    std::vector<TBoxSeen> seen = std::move(FSeen);
    FSeen.clear();
    ReleaseSRWLockExclusive(&FLock);
    return seen;
  }

 private:
  static DWORD WINAPI Main(void* self) {
    auto& watcher = *static_cast<TBoxWatcher*>(self);
    while (WaitForSingleObject(watcher.FStop.Get(), kPollMs) == WAIT_TIMEOUT)
      EnumWindows(&TBoxWatcher::Visit, reinterpret_cast<LPARAM>(self));
    return 0;
  }
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (process != GetCurrentProcessId() || std::string_view(className) != "#32770" ||
        !IsWindowVisible(window))
      return TRUE;
    // EnumWindows hands its context back as an integer.
    auto& watcher = *reinterpret_cast<TBoxWatcher*>(self);  // NOLINT(performance-no-int-to-ptr)
    if (std::find(watcher.FHandled.begin(), watcher.FHandled.end(), window) != watcher.FHandled.end())
      return TRUE;
    watcher.FHandled.push_back(window);
    const std::string text = DialogText(window);
    AcquireSRWLockExclusive(&watcher.FLock);
    TBoxSeen seen{WindowText(window), text, LookOf(window)};
    watcher.FSeen.push_back(std::move(seen));
    ReleaseSRWLockExclusive(&watcher.FLock);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    return TRUE;
  }

  SRWLOCK FLock{};
  std::vector<TBoxSeen> FSeen;
  std::vector<HWND> FHandled;  // the watcher thread's own
  TUniqueHandle FStop;
  TUniqueHandle FThread;
};

// One navigation fed to the control and what it must lead to.
struct TCase {
  std::string Url;
  bool Cancelled = false;
  // When set, the navigation does not go to the control: the driver raises BeforeNavigate2 on the
  // view's event sink itself, as the control does for a frame, with a frame object whose LocationURL
  // is this ("<disc>" standing for the disc folder's file URL). The control's own LocationURL stays
  // that of the disc's page, as the top frame's.
  std::string FrameDocument{};
  std::string HolderDocument{};  // the URL of the document that holds that frame
  // Further frames of the page, by their documents: beside that frame in its holder, or, for a frame
  // without a holder (the page's top frame), inside its own document.
  std::vector<std::string> OtherFrames{};
  // When set, the control asks for a new window for the URL instead, with or without the engine's
  // word that the user's click led to it.
  bool NewWindow = false;
  bool UserAsked = false;
  std::string Request{};     // the desktop request it must make, "<disc>" standing for the disc folder
  std::string Marker{};      // a marker file that a stub must write, relative to the disc
  std::string MarkerLine{};  // text that marker must contain
  std::string NoMarker{};    // a marker file that must not be written
  std::string Box{};         // caption of the message box that must appear
  std::string BoxText{};     // its text, lines joined with "|"
  std::string BoxLook{};     // its icon and buttons
  // The control names a file: address in its own spelling (escapes, slashes): the navigation's decision
  // is the first one raised after it, whatever URL the control wrote.
  bool SpelledByTheControl = false;
};

// The disc folder's file URL, as the control reports a document's LocationURL.
std::string DiscUrl(const std::string& disc) {
  std::string url = "file:///" + disc;
  std::replace(url.begin(), url.end(), '\\', '/');
  return url;
}

// "<disc>" stands for the disc folder, "<discurl>" for its file URL.
std::string Expand(std::string text, const std::string& disc) {
  for (std::size_t at; (at = text.find("<discurl>")) != std::string::npos;)
    text.replace(at, 9, DiscUrl(disc));
  for (std::size_t at; (at = text.find("<disc>")) != std::string::npos;) text.replace(at, 6, disc);
  return text;
}

std::vector<TCase> CommandCases() {
  return {
      {.Url = "<disc>Help\\Welcome\\second.html", .Cancelled = false},
      {.Url = "javascript:ts_doit('INSTALL_APP')", .Cancelled = true},  // no installer on this disc
      {.Url = "javascript:ts_doit('install_app')", .Cancelled = true},
      {.Url = "JavaScript:ts_doit('INSTALL_APP')", .Cancelled = false},
      {.Url = "javascript:ts_doit(\"INSTALL_APP\")", .Cancelled = false},
      {.Url = "javascript:ts_doit('VIEW_EULA')",
       .Cancelled = true,
       .Request = "ShellOpen owner Open <disc>eula.rtf 5"},
      {.Url = "javascript:tsShowYouTube('lesson one')",
       .Cancelled = true,
       .Request = "RunProgram \"<disc>Coursetta.exe\" lesson one 5",
       .Marker = "Coursetta.exe.ran",
       .MarkerLine = "\"<disc>Coursetta.exe\" lesson one",
       .NoMarker = "System\\Coursetta.exe.ran"},
      // Letters that no single legacy code page holds reach the player whole.
      {.Url = "javascript:tsShowYouTube('урок 一 Café')",
       .Cancelled = true,
       .Request = "RunProgram \"<disc>Coursetta.exe\" урок 一 Café 5",
       .Marker = "Coursetta.exe.ran",
       .MarkerLine = "\"<disc>Coursetta.exe\" урок 一 Café",
       .NoMarker = "System\\Coursetta.exe.ran"},
      {.Url = "javascript:tsShowYouTube('')", .Cancelled = true},
      {.Url = "javascript:ts_weblink('http://example.com/news');void(0)",
       .Cancelled = true,
       .Request = "IsConnected",
       .Box = "Warning",
       .BoxText = "Internet Connection Required...|Please connect to the Internet and try again|"
                  "http://example.com/news",
       .BoxLook = "exclamation, 1 button"},
      {.Url = "javascript:ts_weblink('http://example.com/news'", .Cancelled = false},
      {.Url = "javascript:void(0)", .Cancelled = false},
      // Command text in any other address is an ordinary navigation: anyone can make such an address.
      {.Url = "http://127.0.0.1:9/javascript:ts_doit('VIEW_EULA')", .Cancelled = false},
      {.Url = "<disc>Help\\Welcome\\index.html#javascript:tsShowYouTube('x')", .Cancelled = false},
      // A disc document goes to its viewer; a program named as the shell strips it opens nothing.
      {.Url = "<discurl>Docs/notes.txt",
       .Cancelled = true,
       .Request = "ShellOpen owner Open <disc>Docs\\notes.txt 5",
       .SpelledByTheControl = true},
      {.Url = "<discurl>Install/setup.exe.", .Cancelled = true, .SpelledByTheControl = true},
      {.Url = "<discurl>Install/run.bat%20", .Cancelled = true, .SpelledByTheControl = true},
      {.Url = "<discurl>Docs/site.url", .Cancelled = true, .SpelledByTheControl = true},
  };
}

// Frames of the disc's page: web documents command nothing, the disc's own documents do.
std::vector<TCase> WebSourceCases() {
  std::vector<TCase> cases;
  for (const char* web : {"http://127.0.0.1:8080/ad.html", "https://example.com/", "data:text/html,x",
                          "file:///C:/Users/Public/Downloads/page.html", "<disc>..\\elsewhere.html"})
    for (const char* command :
         {"javascript:ts_doit('INSTALL_APP')", "javascript:ts_doit('VIEW_EULA')",
          "javascript:tsShowYouTube('lesson one')", "javascript:ts_weblink('http://example.com/news')"})
      cases.push_back(
          {.Url = command, .Cancelled = true, .FrameDocument = web, .NoMarker = "Coursetta.exe.ran"});
  cases.push_back({.Url = "javascript:tsShowYouTube('lesson one')",
                   .Cancelled = true,
                   .FrameDocument = "<disc>Help/Welcome/menu.html",
                   .Request = "RunProgram \"<disc>Coursetta.exe\" lesson one 5",
                   .Marker = "Coursetta.exe.ran",
                   .MarkerLine = "\"<disc>Coursetta.exe\" lesson one"});
  // A new frame that a web frame makes and sends a command: its holder decides, not the top.
  for (const char* holder : {"http://127.0.0.1:8080/ad.html", ""})
    cases.push_back({.Url = "javascript:ts_doit('INSTALL_APP')",
                     .Cancelled = true,
                     .FrameDocument = "about:blank",
                     .HolderDocument = holder,
                     .NoMarker = "Install\\Install.exe.ran"});
  cases.push_back({.Url = "javascript:ts_doit('INSTALL_APP')",
                   .Cancelled = true,
                   .FrameDocument = "about:blank",
                   .HolderDocument = "<disc>Help/Welcome/index.html",
                   .Request = "ShellOpen open <disc>Install\\Install.exe 5",
                   .Marker = "Install\\Install.exe.ran",
                   .MarkerLine = "Install.exe"});
  return cases;
}

// Who asked, where the control names only the frame that navigates: a web frame anywhere on the page
// commands nothing, wherever it aims; the disc's page with frames of its own still acts.
std::vector<TCase> AskerCases() {
  return {
      {.Url = "javascript:ts_doit('INSTALL_APP')",
       .Cancelled = true,
       .FrameDocument = "<disc>Help/Welcome/index.html",
       .OtherFrames = {"http://127.0.0.1:8080/ad.html"},
       .NoMarker = "Install\\Install.exe.ran"},
      {.Url = "javascript:tsShowYouTube('lesson one')",
       .Cancelled = true,
       .FrameDocument = "<disc>Help/Welcome/index.html",
       .OtherFrames = {"<disc>Help/Welcome/menu.html", "https://example.com/"},
       .NoMarker = "Coursetta.exe.ran"},
      {.Url = "javascript:ts_doit('INSTALL_APP')",
       .Cancelled = true,
       .FrameDocument = "about:blank",
       .HolderDocument = "<disc>Help/Welcome/index.html",
       .OtherFrames = {"http://127.0.0.1:8080/ad.html"},
       .NoMarker = "Install\\Install.exe.ran"},
      // The disc's page, a click or its own script on load, with frames of the disc's and a blank one.
      {.Url = "javascript:tsShowYouTube('lesson one')",
       .Cancelled = true,
       .FrameDocument = "<disc>Help/Welcome/index.html",
       .OtherFrames = {"<disc>Help/Welcome/menu.html", "about:blank"},
       .Request = "RunProgram \"<disc>Coursetta.exe\" lesson one 5",
       .Marker = "Coursetta.exe.ran",
       .MarkerLine = "\"<disc>Coursetta.exe\" lesson one"},
      {.Url = "javascript:ts_doit('VIEW_EULA')",
       .Cancelled = true,
       .Request = "ShellOpen owner Open <disc>eula.rtf 5"},
      {.Url = "javascript:ts_doit('INSTALL_APP')",
       .Cancelled = true,
       .FrameDocument = "about:blank",
       .HolderDocument = "<disc>Help/Welcome/index.html",
       .OtherFrames = {"<disc>Help/Welcome/menu.html"},
       .Request = "ShellOpen open <disc>Install\\Install.exe 5",
       .Marker = "Install\\Install.exe.ran",
       .MarkerLine = "Install.exe"},
  };
}

// A window of its own only for a web page that the user's click asked for, in the user's browser
// (a stand-in that notes what it was given in "browser.ran"); the refused ones come first, so that
// the browser's one note is the last case's.
std::vector<TCase> NewWindowCases() {
  return {
      {.Url = "http://example.com/unasked", .NewWindow = true, .NoMarker = "browser.ran"},
      {.Url = "https://example.com/unasked", .NewWindow = true, .NoMarker = "browser.ran"},
      {.Url = "<disc>Install\\Install.exe",
       .NewWindow = true,
       .UserAsked = true,
       .NoMarker = "Install\\Install.exe.ran"},
      {.Url = "javascript:ts_doit('INSTALL_APP')",
       .NewWindow = true,
       .UserAsked = true,
       .NoMarker = "browser.ran"},
      {.Url = "file:///C:/windows/notepad.exe",
       .NewWindow = true,
       .UserAsked = true,
       .NoMarker = "browser.ran"},
      {.Url = "http://example.com/asked",
       .NewWindow = true,
       .UserAsked = true,
       .Request = "ShellOpen open http://example.com/asked 1",
       .Marker = "browser.ran",
       .MarkerLine = "http://example.com/asked"},
  };
}

std::vector<TCase> NoPlayerCases() {
  return {{.Url = "javascript:tsShowYouTube('lesson one')",
           .Cancelled = true,
           .Request = "MessageBox Error",
           .Box = "Error",
           .BoxText = "Unable to find lesson player",
           .BoxLook = "error, 1 button"}};
}

// An installer word starts the installer that the disc's settings name, which leaves its marker.
std::vector<TCase> InstallerCases(const std::string& word, const std::string& installer) {
  return {{.Url = "javascript:ts_doit('" + word + "')",
           .Cancelled = true,
           .Request = "ShellOpen open <disc>Install\\" + installer + " 5",
           .Marker = "Install\\" + installer + ".ran",
           .MarkerLine = installer}};
}

// A group of cases, each run on a disc of its own that the suite makes for it.
struct TCaseGroup {
  std::string_view Name;
  std::function<std::vector<TCase>()> Cases;
};

std::vector<TCase> CasesOf(const std::string& group) {
  const TCaseGroup groups[] = {
      {"commands", &CommandCases},
      {"web_source", &WebSourceCases},
      {"asker", &AskerCases},
      {"new_window", &NewWindowCases},
      {"no_player", &NoPlayerCases},
      {"install_app", [] { return InstallerCases("INSTALL_APP", "Setup.exe"); }},
      // LinuxApp names the Linux launcher's installer; the Windows launcher reads App alone.
      {"install_linux_names", [] { return InstallerCases("INSTALL_APP", "Setup.exe"); }},
      // The settings file names the installer in Windows-1252, as discs made for Western Windows do.
      {"install_legacy_name", [] { return InstallerCases("INSTALL_APP", "Instalação.exe"); }},
      {"languages",
       [] { return std::vector<TCase>{{.Url = "<disc>Help\\Welcome\\second.html", .Cancelled = false}}; }},
      {"install_extra", [] { return InstallerCases("INSTALL_EXTRA", "Install_Extra.exe"); }},
  };
  for (const TCaseGroup& candidate : groups) {
    if (candidate.Name == group) return candidate.Cases();
  }
  return {};
}

// What the dialog starts with on a group's disc: its start page and its caption.
struct TStart {
  std::string Page = "Help\\Welcome\\index.html";
  std::string Caption = "Install Program";
};

TStart StartOf(const std::string& group) {
  // The disc has pages and captions in Russian and German, and the driver runs for a Russian user.
  if (group == "languages") return {.Page = "Help\\Welcome\\index.ru.html", .Caption = "Атлас мира"};
  return {};
}

class TNavigateRun {
 public:
  TNavigateRun(TDriverToolkit& toolkit, TChecks& checks, TBoxWatcher& boxes, std::string disc)
      : FToolkit(toolkit), FChecks(checks), FBoxes(boxes), FDisc(std::move(disc)) {}

  // Handles every message waiting now. The application's loop has handed this run its turn, and is
  // told to end with WM_QUIT when the dialog closes.
  void PumpMessages() {
    MSG message{};
    while (!FQuit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        FQuit = true;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  bool Quit() const { return FQuit; }

  // Pumps the dialog's messages until the condition holds, the dialog has closed, or time runs out.
  bool PumpUntil(const std::function<bool()>& condition) {
    for (DWORD waited = 0; waited < kEventTimeoutMs; waited += kPollMs) {
      PumpMessages();
      if (condition()) return true;
      if (FQuit) return condition();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
    return condition();
  }

  const TDecision* DecisionFor(const std::string& url, std::size_t from) const {
    const auto& decisions = FToolkit.Events.Decisions;
    for (std::size_t i = from; i < decisions.size(); ++i)
      if (decisions[i].Url == url) return &decisions[i];
    return nullptr;
  }

  bool EngineWentOn(const std::string& url, std::size_t from) const {
    const auto& reports = FObserver->Reports;
    return std::any_of(reports.begin() + static_cast<std::ptrdiff_t>(std::min(from, reports.size())),
                       reports.end(), [&](const std::string& report) { return report.ends_with(" " + url); });
  }

  // The control's own report that a navigation went ahead: it follows BeforeNavigate2 of that URL.
  void CheckStartPage(const std::string& relative) {
    const std::string start = FToolkit.View ? DiscPath(FDisc, relative) : "";
    const bool seen = PumpUntil([&] { return DecisionFor(start, 0) != nullptr; });
    FChecks.Check(seen && !DecisionFor(start, 0)->Cancelled,
                  "the start page " + relative + " passes BeforeNavigate2 and proceeds");
  }

  // Raises BeforeNavigate2 on the view's own event sink, as the control does for a navigation of one
  // of its frames, with the arguments the control gives.
  void RaiseFromFrame(const std::string& url, const TCase& test) {
    std::vector<std::wstring> others;
    for (const std::string& other : test.OtherFrames)
      others.push_back(Utf8ToWide(Expand(other, DiscUrl(FDisc))));
    const auto frame = TComPtr<TFakeFrame>::Attach(
        new TFakeFrame(Utf8ToWide(Expand(test.FrameDocument, DiscUrl(FDisc))),
                       Utf8ToWide(Expand(test.HolderDocument, DiscUrl(FDisc))), std::move(others)));
    const auto sink = TComPtr<TBrowserEventSink>::Attach(new TBrowserEventSink(*FToolkit.View));
    const TBstr text = AllocBstr(Utf8ToWide(url));
    VARIANT urlValue;
    VariantInit(&urlValue);
    V_VT(&urlValue) = VT_BSTR;
    V_BSTR(&urlValue) = text.Get();
    VARIANT empty;
    VariantInit(&empty);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arguments[7];
    for (VARIANT& argument : arguments) {
      VariantInit(&argument);
      V_VT(&argument) = VT_BYREF | VT_VARIANT;
      V_VARIANTREF(&argument) = &empty;
    }
    V_VT(&arguments[6]) = VT_DISPATCH;
    V_DISPATCH(&arguments[6]) = frame.Get();
    V_VARIANTREF(&arguments[5]) = &urlValue;
    V_VT(&arguments[0]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&arguments[0]) = &cancel;
    DISPPARAMS parameters{arguments, nullptr, 7, 0};
    sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                 nullptr, nullptr);
    sink->Detach();
  }

  // Raises NewWindow3 on the view's own event sink as the control does, with the arguments the control
  // gives: the page that asks, the flags and the URL. Answers whether the control's own window was
  // refused.
  bool RaiseNewWindow(const std::string& url, DWORD flags) {
    const auto sink = TComPtr<TBrowserEventSink>::Attach(new TBrowserEventSink(*FToolkit.View));
    const TBstr address = AllocBstr(Utf8ToWide(url));
    const TBstr context = AllocBstr(Utf8ToWide(DiscUrl(FDisc) + "Help/Welcome/index.html"));
    IDispatch* window = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arguments[5];
    for (VARIANT& argument : arguments) VariantInit(&argument);
    V_VT(&arguments[4]) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&arguments[4]) = &window;
    V_VT(&arguments[3]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&arguments[3]) = &cancel;
    V_VT(&arguments[2]) = VT_I4;
    V_I4(&arguments[2]) = static_cast<LONG>(flags);
    V_VT(&arguments[1]) = VT_BSTR;
    V_BSTR(&arguments[1]) = context.Get();
    V_VT(&arguments[0]) = VT_BSTR;
    V_BSTR(&arguments[0]) = address.Get();
    DISPPARAMS parameters{arguments, nullptr, 5, 0};
    sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                 nullptr, nullptr);
    sink->Detach();
    return cancel == VARIANT_TRUE && window == nullptr;
  }

  // Wine, having no HTML engine, takes a script URL that goes ahead for a document of its own; a real
  // engine runs it inside the page. The disc's page goes back in before the next case.
  void BackToTheDiscPage() {
    const std::string page = DiscPath(FDisc, "Help\\Welcome\\index.html#back" + std::to_string(++FSentinels));
    const std::size_t from = FObserver->Reports.size();
    try {
      FToolkit.View->Navigate2(page);
    } catch (const std::exception&) {
    }
    FChecks.Check(PumpUntil([&] { return EngineWentOn(page, from); }), "back to the disc's page");
  }

  void Run(const TCase& test) {
    const std::string url = Expand(test.Url, FDisc);
    const std::size_t decisionsBefore = FToolkit.Events.Decisions.size();
    const std::size_t reportsBefore = FObserver->Reports.size();
    FToolkit.Desktop_.Requests.clear();
    FBoxes.Take();
    const std::string where = WhereOf(url, test);
    if (!Raise(url, test, where)) return;
    if (!test.NewWindow && !CheckDecision(url, test, where, decisionsBefore)) return;
    const bool fromFrame = !test.FrameDocument.empty();
    if (!test.Cancelled && !fromFrame && !test.NewWindow) {
      FChecks.Check(PumpUntil([&] { return EngineWentOn(url, reportsBefore); }),
                    url + ": the control went on with it");
      BackToTheDiscPage();
    }
    CheckRequest(url, test, where);
    CheckMarkers(url, test, where);
    CheckBoxes(url, test);
    if (test.Cancelled && !fromFrame && !FQuit) CheckNotPerformed(url, reportsBefore);
  }

  void Observe(TComPtr<TEngineObserver> observer) { FObserver = std::move(observer); }

  // The start page and the caption that the group's disc gives the dialog, and the page shown.
  void CheckStart(const TDvdWelcomeDlg& dialog, const std::string& group) {
    const TStart start = StartOf(group);
    FChecks.Check(dialog.StartPage() == DiscPath(FDisc, start.Page) && FileExists(dialog.StartPage()),
                  "the start page " + dialog.StartPage() + " is " + start.Page + " on the disc");
    FChecks.Check(FToolkit.Form->Caption() == start.Caption,
                  "captioned \"" + start.Caption + "\" (is \"" + FToolkit.Form->Caption() + "\")");
    CheckStartPage(start.Page);
  }

  // Runs the cases in turn while the dialog is open.
  void RunCases(const std::vector<TCase>& cases) {
    for (const TCase& test : cases) {
      FChecks.Check(!Quit(), "the dialog is open before " + test.Url);
      if (Quit()) break;
      Run(test);
    }
  }

  // The groups that end with an installer's start end with the dialog closed; the others close it as
  // its close button does, which ends the application's loop.
  void Finish(const std::string& group, HWND window) {
    if (group.starts_with("install") || group == "web_source" || group == "asker") {
      FChecks.Check(PumpUntil([&] { return Quit(); }), "the dialog closed after starting the installer");
      return;
    }
    PumpMessages();
    FChecks.Check(!Quit(), "the dialog is still open");
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

 private:
  // How the checks of a case name it: its URL, and where it came from.
  static std::string WhereOf(const std::string& url, const TCase& test) {
    if (test.NewWindow) return url + (test.UserAsked ? " in a new window after a click" : " in a new window");
    if (test.FrameDocument.empty()) return url;
    std::string where = url + " from a frame showing " + test.FrameDocument +
                        (test.HolderDocument.empty() ? "" : " in " + test.HolderDocument);
    for (std::size_t i = 0; i < test.OtherFrames.size(); ++i)
      where += (i == 0 ? " beside frames showing " : ", ") + test.OtherFrames[i];
    return where;
  }

  // Raises the case's event as the control would: a new window, a frame's navigation, or a navigation
  // of the control itself. False when the control refused the navigation.
  bool Raise(const std::string& url, const TCase& test, const std::string& where) {
    if (test.NewWindow) {
      FChecks.Check(RaiseNewWindow(url, test.UserAsked ? NWMF_USERINITED | NWMF_FIRST : 0),
                    where + ": the control opens no window itself");
    } else if (!test.FrameDocument.empty()) {
      RaiseFromFrame(url, test);
    } else {
      try {
        FToolkit.View->Navigate2(url);
      } catch (const std::exception& error) {
        FChecks.Check(false, url + ": Navigate2 refused: " + error.what());
        return false;
      }
    }
    return true;
  }

  // The dialog's decision in BeforeNavigate2; false when it was never raised.
  bool CheckDecision(const std::string& url, const TCase& test, const std::string& where,
                     std::size_t decisionsBefore) {
    const auto decision = [&]() -> const TDecision* {
      const auto& decisions = FToolkit.Events.Decisions;
      if (!test.SpelledByTheControl) return DecisionFor(url, decisionsBefore);
      return decisions.size() > decisionsBefore ? &decisions[decisionsBefore] : nullptr;
    };
    const bool raised = PumpUntil([&] { return decision() != nullptr; });
    FChecks.Check(raised, where + ": BeforeNavigate2 raised");
    if (!raised) return false;
    const bool cancelled = decision()->Cancelled;
    FChecks.Check(cancelled == test.Cancelled,
                  where + ": " + (test.Cancelled ? "cancelled" : "proceeds") + " [" + decision()->Url + "]");
    return true;
  }

  void CheckRequest(const std::string& url, const TCase& test, const std::string& where) {
    const auto& requests = FToolkit.Desktop_.Requests;
    const std::string expectedRequest = Expand(test.Request, FDisc);
    if (expectedRequest.empty()) {
      FChecks.Check(requests.empty(),
                    where + ": no desktop request" +
                        (requests.empty() ? "" : " (made " + Printable(requests.front()) + ")"));
    } else {
      FChecks.Check(std::find(requests.begin(), requests.end(), expectedRequest) != requests.end(),
                    url + ": requests " + Printable(expectedRequest));
    }
  }

  // The marker a stub must write, with the case's line, and the one that must not be written.
  void CheckMarkers(const std::string& url, const TCase& test, const std::string& where) {
    if (!test.Marker.empty()) {
      const std::string marker = DiscPath(FDisc, test.Marker);
      std::string contents;
      const std::string expectedLine = Expand(test.MarkerLine, FDisc);
      // A marker may already hold the lines of earlier cases: wait for this case's own.
      const bool written = PumpUntil(
          [&] { return ReadMarker(marker, contents) && contents.find(expectedLine) != std::string::npos; });
      FChecks.Check(written, url + ": " + test.Marker + " started with " + expectedLine + " (got " +
                                 Printable(contents) + ")");
    }
    if (!test.NoMarker.empty())
      FChecks.Check(!FileExists(DiscPath(FDisc, test.NoMarker)),
                    where + ": " + test.NoMarker + " not written");
  }

  void CheckBoxes(const std::string& url, const TCase& test) {
    const auto boxes = FBoxes.Take();
    if (test.Box.empty()) {
      FChecks.Check(boxes.empty(), url + ": no message box");
      return;
    }
    const bool one = boxes.size() == 1;
    FChecks.Check(
        one && boxes.front().Caption == test.Box && Printable(boxes.front().Text) == test.BoxText,
        url + ": box \"" + test.Box + "\" saying " + test.BoxText +
            (one ? " (saw \"" + boxes.front().Caption + "\": " + Printable(boxes.front().Text) + ")" : ""));
    if (one)
      FChecks.Check(boxes.front().Look == test.BoxLook,
                    url + ": the box shows " + test.BoxLook + " (shows " + boxes.front().Look + ")");
  }

  // A cancelled navigation must leave no trace in the control: the next one that goes ahead is
  // reported, and this one never was.
  void CheckNotPerformed(const std::string& url, std::size_t reportsBefore) {
    const std::string sentinel =
        DiscPath(FDisc, "Help\\Welcome\\index.html#after" + std::to_string(++FSentinels));
    const std::size_t sentinelFrom = FObserver->Reports.size();
    try {
      FToolkit.View->Navigate2(sentinel);
    } catch (const std::exception&) {
    }
    const bool sentinelSeen = PumpUntil([&] { return EngineWentOn(sentinel, sentinelFrom); });
    FChecks.Check(sentinelSeen && !EngineWentOn(url, reportsBefore),
                  url + ": the control did not perform it");
  }

  TDriverToolkit& FToolkit;
  TChecks& FChecks;
  TBoxWatcher& FBoxes;
  std::string FDisc;
  TComPtr<TEngineObserver> FObserver;
  int FSentinels = 0;
  bool FQuit = false;
};

// The presence test the dialog makes for its settings file switches the critical-error boxes off for
// its length only, whatever mode the process had.
void CheckQuietFileTest(TChecks& checks, TDesktopServices& desktop, const std::string& disc) {
  constexpr UINT kBefore = SEM_NOGPFAULTERRORBOX;
  const UINT saved = SetErrorMode(kBefore);
  {
    const TErrorModeScope quiet(SEM_FAILCRITICALERRORS);
    checks.Check(GetErrorMode() == SEM_FAILCRITICALERRORS,
                 "the error-mode scope switches critical-error boxes off");
  }
  checks.Check(GetErrorMode() == kBefore, "the error-mode scope puts the previous mode back");
  const bool file = desktop.QuietFileExists(DiscPath(disc, "Help\\Welcome\\index.html"));
  const bool folder = desktop.QuietFileExists(DiscPath(disc, "Help"));
  checks.Check(file && !folder, "the quiet presence test finds a file and not a folder");
  checks.Check(GetErrorMode() == kBefore, "the quiet presence test puts the previous error mode back");
  SetErrorMode(saved);
}

// Runs work once from inside the application's own message loop, once the loop has shown the dialog
// and has nothing else to do, as a user's first click would come.
class TLoopTurn {
 public:
  explicit TLoopTurn(std::function<void()> work)
      : FWork(std::move(work)),
        FWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
    SetWindowLongPtrA(FWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(FWindow.Get(), 1, 0, &TLoopTurn::Fire);
  }
  TLoopTurn(const TLoopTurn&) = delete;
  TLoopTurn& operator=(const TLoopTurn&) = delete;
  bool Ran() const { return FRan; }

 private:
  static void CALLBACK Fire(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    // The window carries its turn as an integer.
    auto& turn = *reinterpret_cast<TLoopTurn*>(GetWindowLongPtrA(window, GWLP_USERDATA));  // NOLINT
    if (turn.FRan) return;
    turn.FRan = true;
    try {
      turn.FWork();
    } catch (const std::exception& error) {
      std::printf("FAIL the cases stopped: %s\n", error.what());
    }
  }

  std::function<void()> FWork;
  TUniqueWindow FWindow;
  bool FRan = false;
};

// The control that the dialog's view has made, held from here on by the view, once it is in place in
// the dialog's window; null when it is not.
TComPtr<IUnknown> PlacedControl(TChecks& checks, const TDriverToolkit& toolkit,
                                const TBrowserFactoryRegistration& registration, HWND window) {
  TComPtr<IUnknown> control = std::move(registration.Factory->Created);
  const bool inPlace = toolkit.View && control && InPlaceIn(control.Get(), window);
  checks.Check(inPlace, "the WebBrowser control is created and in place");
  return inPlace ? std::move(control) : nullptr;
}

void ReportConnectedState() {
  TWin32Desktop desktop;
  std::printf("info InternetGetConnectedState answers %s here; the driver reports offline\n",
              desktop.IsConnected() ? "connected" : "offline");
}

void CheckFloatingPointMasked(TChecks& checks) {
  const std::string unmasked = FloatingPointUnmasked();
  const std::string masked =
      "floating-point exceptions are masked after the dialog's creation and its navigations";
  checks.Check(unmasked.empty(), unmasked.empty() ? masked : masked + " (" + unmasked + ")");
}

int Navigate(const std::string& group, bool verbose) {
  TChecks checks;
  const std::vector<TCase> cases = CasesOf(group);
  checks.Check(!cases.empty(), "cases for group " + group);
  ReportConnectedState();
  if (cases.empty()) return checks.ExitCode();
  std::printf("info the system's ANSI code page is %u\n", GetACP());

  TDriverStart start(checks);
  if (!start.Ready()) return checks.ExitCode();
  TDriverToolkit toolkit(*start.Real);
  toolkit.Desktop_.Offline = true;
  toolkit.SetTitle(kApplicationTitle);
  const std::string disc = ProgramFolder();
  CheckQuietFileTest(checks, start.Real->Desktop(), disc);
  TBoxWatcher boxes;
  {
    TDvdWelcomeDlg dialog(toolkit, disc);
    const auto window = static_cast<HWND>(toolkit.Form ? toolkit.Form->Handle() : nullptr);
    const TComPtr<IUnknown> control = PlacedControl(checks, toolkit, start.Registration, window);
    if (!control) return checks.ExitCode();

    auto observer = TComPtr<TEngineObserver>::Attach(new TEngineObserver());
    observer->Verbose = verbose;
    const TAdvice advice = Advise(control.Get(), observer.Get());
    TNavigateRun run(toolkit, checks, boxes, disc);
    run.Observe(TComPtr<TEngineObserver>::Share(observer.Get()));
    const TLoopTurn turn([&] {
      run.CheckStart(dialog, group);
      run.RunCases(cases);
      CheckFloatingPointMasked(checks);
      run.Finish(group, window);
    });
    toolkit.Run();
    checks.Check(turn.Ran(), "the cases ran inside the application's message loop");
    if (verbose)
      for (const auto& report : observer->Reports) std::printf("  engine %s\n", report.c_str());
  }
  return checks.ExitCode();
}

// ---- web-requests: what pages ask of the engine beside navigations ------------------------------

// CGID_DocHostCommandHandler, the group in which the engine asks its host about its own windows.
constexpr GUID kDocHostCommandGroup = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

// The control's own client site, which it was given by the view: the engine asks it everything below.
TComPtr<IOleClientSite> SiteOf(IUnknown* control) {
  TComPtr<IOleClientSite> site;
  if (const auto object = TComPtr<IUnknown>::Share(control).As<IOleObject>())
    object->GetClientSite(site.Put());
  return site;
}

// Raises one of the control's events that carry a flag and a cancel flag (WindowClosing, FileDownload)
// on the view's own event sink; answers the cancel flag as the sink left it.
bool RaiseFlagAndCancel(TWin32BrowserView& view, DISPID member, bool flag) {
  const auto sink = TComPtr<TBrowserEventSink>::Attach(new TBrowserEventSink(view));
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT arguments[2];
  VariantInit(&arguments[1]);
  V_VT(&arguments[1]) = VT_BOOL;
  V_BOOL(&arguments[1]) = flag ? VARIANT_TRUE : VARIANT_FALSE;
  VariantInit(&arguments[0]);
  V_VT(&arguments[0]) = VT_BYREF | VT_BOOL;
  V_BOOLREF(&arguments[0]) = &cancel;
  DISPPARAMS parameters{arguments, nullptr, 2, 0};
  sink->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
               nullptr);
  sink->Detach();
  return cancel == VARIANT_TRUE;
}

// What the engine asks before it shows an alert box, a script error report or the print window: the
// engine's own window opens (S_FALSE, "not supported") while the disc's page is shown, and the request
// is answered unseen while the top document is a web page. `web`: the control shows a web page now.
void CheckScriptDialogsAndPrinting(TChecks& checks, IOleClientSite& site, bool web, TBoxWatcher& boxes) {
  const std::string shown = web ? "with a web page shown: " : "with the disc's page shown: ";
  const auto showUi = TComPtr<IOleClientSite>::Share(&site).As<IDocHostShowUI>();
  const auto commands = TComPtr<IOleClientSite>::Share(&site).As<IOleCommandTarget>();
  checks.Check(showUi && commands, shown + "the site answers IDocHostShowUI and IOleCommandTarget");
  if (!showUi || !commands) return;
  wchar_t text[] = L"Your session has expired: type your password";
  wchar_t caption[] = L"Message from webpage";
  for (const auto& [type, unseen, name] :
       {std::tuple{MB_OK, IDOK, "an alert"}, std::tuple{MB_OKCANCEL, IDCANCEL, "a confirm box"},
        std::tuple{MB_YESNO, IDNO, "a yes-or-no box"}}) {
    LRESULT answer = -1;
    const HRESULT result = showUi->ShowMessage(
        nullptr, text, caption, static_cast<DWORD>(type) | MB_ICONWARNING, nullptr, 0, &answer);
    if (web)
      checks.Check(result == S_OK && answer == unseen, shown + name + " is answered unseen with " +
                                                           std::to_string(unseen) + " (answered " +
                                                           std::to_string(answer) + ")");
    else
      checks.Check(result == S_FALSE, shown + "the engine shows " + name + " itself");
  }
  VARIANT out;
  VariantInit(&out);
  const HRESULT error = commands->Exec(&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out);
  if (web)
    checks.Check(error == S_OK && V_VT(&out) == VT_BOOL && V_BOOL(&out) == VARIANT_TRUE,
                 shown + "a script error goes unreported and the scripts run on");
  else
    checks.Check(error == OLECMDERR_E_NOTSUPPORTED, shown + "the engine reports a script error itself");
  VariantClear(&out);
  for (const auto& [command, name] :
       {std::pair{OLECMDID_SHOWPRINT, "print window"}, std::pair{OLECMDID_SHOWPAGESETUP, "page setup"}}) {
    const HRESULT result = commands->Exec(&kDocHostCommandGroup, command, 0, nullptr, nullptr);
    checks.Check(result == (web ? S_OK : OLECMDERR_E_NOTSUPPORTED),
                 shown + (web ? "no " : "the engine's own ") + name);
  }
  checks.Check(commands->Exec(&kDocHostCommandGroup, OLECMDID_SHOWFIND, 0, nullptr, nullptr) == S_OK,
               shown + "no find window");
  const auto seen = boxes.Take();
  checks.Check(seen.empty(),
               shown + "no box appeared" + (seen.empty() ? "" : " (\"" + seen.front().Caption + "\")"));
}

// A frame's alert, where the engine names no asker: every document the view shows may have asked, so
// one web frame anywhere keeps every script dialog from showing.
void CheckScriptDialogsWithFrames(TChecks& checks, TBrowserSiteOwner& view, const std::string& disc) {
  const std::wstring start = Utf8ToWide(DiscUrl(disc) + "Help/Welcome/index.html");
  const std::wstring menu = Utf8ToWide(DiscUrl(disc) + "Help/Welcome/menu.html");
  const struct {
    std::vector<std::wstring> Frames;
    bool Allowed;
    const char* What;
  } cases[] = {
      {{menu, L"about:blank"}, true, "the disc's page with frames of its own shows its alert"},
      {{menu, L"http://127.0.0.1:8080/ad.html"}, false, "beside a web frame, an alert is answered unseen"},
      {{L"https://example.com/"}, false, "a web frame's alert is answered unseen"},
  };
  for (const auto& c : cases) {
    const auto page = TComPtr<TFakeFrame>::Attach(new TFakeFrame(start, L"", c.Frames));
    checks.Check(view.EngineWindowRequested(TEngineWindow::ScriptDialog, page.Get()) == c.Allowed, c.What);
  }
}

// The download control that the engine reads from its container: images, videos and background sounds
// (0x70), and no behaviours (0x8000), whose store would write to the user's profile.
void CheckAmbientDownloadControl(TChecks& checks, IOleClientSite& site) {
  const auto ambient = TComPtr<IOleClientSite>::Share(&site).As<IDispatch>();
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{};
  const bool read =
      ambient && SUCCEEDED(ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT,
                                           DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr));
  checks.Check(read && V_VT(&value) == VT_I4 && V_I4(&value) == 0x8070,
               "the ambient download control is 0x8070, 32880 (is " +
                   (read && V_VT(&value) == VT_I4 ? std::to_string(V_I4(&value)) : std::string("unread")) +
                   ")");
  VariantClear(&value);
}

// How the engine shows a page, as it reads it from its host: no help menu, no scroll bars, and drawn at
// the display's density (0x4000000A).
void CheckHostInfo(TChecks& checks, IOleClientSite& site) {
  const auto handler = TComPtr<IOleClientSite>::Share(&site).As<IDocHostUIHandler>();
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof(info);
  const bool read = handler && SUCCEEDED(handler->GetHostInfo(&info));
  constexpr DWORD kExpected =
      DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DPI_AWARE;
  checks.Check(read && info.dwFlags == kExpected,
               "the host flags are 0x4000000A, 1073741834 (are " +
                   (read ? std::to_string(info.dwFlags) : std::string("unread")) + ")");
}

// A key pressed inside the page, with the modifiers held, and whether the engine must not see it.
enum : BYTE { kNoModifier = 0, kControl = 1, kAlt = 2, kShift = 4 };
struct TEngineKey {
  UINT Key;
  BYTE Held;
  bool Refused;
  const char* Name;
};

// The keys of the engine's own windows and commands are kept from it; the page's editing, moving and
// access keys, and the launcher's own Alt+F4, are not.
constexpr TEngineKey kEngineKeys[] = {
    {'P', kControl, true, "Ctrl+P (print)"},
    {'O', kControl, true, "Ctrl+O (open)"},
    {'N', kControl, true, "Ctrl+N (new window)"},
    {'S', kControl, true, "Ctrl+S (save)"},
    {'F', kControl, true, "Ctrl+F (find)"},
    {'E', kControl, true, "Ctrl+E (search)"},
    {VK_OEM_PLUS, kControl, true, "Ctrl+plus (zoom)"},
    {'P', kControl | kShift, true, "Ctrl+Shift+P (private window)"},
    {VK_F1, kNoModifier, true, "F1 (help)"},
    {VK_F5, kNoModifier, true, "F5 (refresh)"},
    {VK_F7, kNoModifier, true, "F7 (caret browsing)"},
    {VK_F10, kShift, true, "Shift+F10 (context menu)"},
    {VK_APPS, kNoModifier, true, "the context-menu key"},
    {VK_HOME, kAlt, true, "Alt+Home (home page)"},
    {'C', kControl, false, "Ctrl+C (copy)"},
    {'V', kControl, false, "Ctrl+V (paste)"},
    {'A', kControl, false, "Ctrl+A (select all)"},
    {'Z', kControl, false, "Ctrl+Z (undo)"},
    {VK_LEFT, kControl | kShift, false, "Ctrl+Shift+Left (select a word)"},
    {'P', kNoModifier, false, "P"},
    {'Q', kControl | kAlt, false, "AltGr+Q (@ on a German keyboard)"},
    {VK_TAB, kNoModifier, false, "Tab"},
    {VK_RETURN, kNoModifier, false, "Enter"},
    {VK_ESCAPE, kNoModifier, false, "Escape"},
    {VK_LEFT, kAlt, false, "Alt+Left (back)"},
    {'W', kAlt, false, "Alt+W (the page's access key)"},
    {VK_F4, kAlt, false, "Alt+F4 (closes the launcher)"},
    {VK_CONTROL, kControl, false, "Ctrl on its own"},
};

// No kind of context menu opens.
void CheckNoContextMenus(TChecks& checks, IDocHostUIHandler& handler) {
  POINT where{10, 10};
  for (const DWORD menu :
       {static_cast<DWORD>(CONTEXT_MENU_DEFAULT), static_cast<DWORD>(CONTEXT_MENU_ANCHOR),
        static_cast<DWORD>(CONTEXT_MENU_IMAGE), static_cast<DWORD>(CONTEXT_MENU_TEXTSELECT)})
    checks.Check(handler.ShowContextMenu(menu, &where, nullptr, nullptr) == S_OK,
                 "no context menu of kind " + std::to_string(menu));
}

// The host's answer to a key pressed with its modifiers, which the thread's key state holds, as for a
// real key message.
HRESULT AnswerToKey(IDocHostUIHandler& handler, const TEngineKey& key) {
  BYTE state[256] = {};
  if (key.Held & kControl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
  if (key.Held & kAlt) state[VK_MENU] = state[VK_LMENU] = 0x80;
  if (key.Held & kShift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  SetKeyboardState(state);
  MSG message{};
  message.message = (key.Held & kAlt) && !(key.Held & kControl) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  message.wParam = key.Key;
  return handler.TranslateAccelerator(&message, nullptr, 0);
}

// The engine asks its host about every key pressed inside the page before it acts on it.
void CheckEngineKeys(TChecks& checks, IOleClientSite& site) {
  const auto handler = TComPtr<IOleClientSite>::Share(&site).As<IDocHostUIHandler>();
  checks.Check(static_cast<bool>(handler), "the site answers IDocHostUIHandler");
  if (!handler) return;
  CheckNoContextMenus(checks, *handler.Get());
  BYTE saved[256] = {};
  GetKeyboardState(saved);
  for (const TEngineKey& key : kEngineKeys) {
    const HRESULT answer = AnswerToKey(*handler.Get(), key);
    checks.Check(
        answer == (key.Refused ? S_OK : S_FALSE),
        std::string(key.Name) + (key.Refused ? ": kept from the engine and the page" : ": the page's"));
  }
  SetKeyboardState(saved);
}

// A web server's login and a download, asked of the site's services as the engine asks them.
void CheckLoginAndDownload(TChecks& checks, IOleClientSite& site, TWin32BrowserView& view) {
  const auto services = TComPtr<IOleClientSite>::Share(&site).As<IServiceProvider>();
  checks.Check(static_cast<bool>(services), "the site answers IServiceProvider");
  if (!services) return;
  TComPtr<IAuthenticate> login;
  services->QueryService(__uuidof(IAuthenticate), __uuidof(IAuthenticate),
                         reinterpret_cast<void**>(login.Put()));
  checks.Check(static_cast<bool>(login), "the site has a login service");
  if (login) {
    HWND window = reinterpret_cast<HWND>(1);  // NOLINT(performance-no-int-to-ptr): any value but null
    LPWSTR user = nullptr;
    LPWSTR password = nullptr;
    const HRESULT result = login->Authenticate(&window, &user, &password);
    checks.Check(result == E_ACCESSDENIED && !window && !user && !password,
                 "a server's 401 gets no login box and no name: the login is refused");
  }
  TComPtr<IDownloadManager> downloads;
  services->QueryService(__uuidof(IDownloadManager), __uuidof(IDownloadManager),
                         reinterpret_cast<void**>(downloads.Put()));
  checks.Check(static_cast<bool>(downloads), "the site has a download manager");
  if (downloads)
    checks.Check(downloads->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, CP_UTF8) == S_OK,
                 "a download is taken by the host, which starts nothing");
  checks.Check(RaiseFlagAndCancel(view, DISPID_FILEDOWNLOAD, false),
               "a file the control would save is cancelled");
  checks.Check(!RaiseFlagAndCancel(view, DISPID_FILEDOWNLOAD, true), "a document the control shows goes on");
}

// The disc's start page goes ahead and the control shows it; the control takes no drops.
void CheckDiscPageShown(TChecks& checks, TNavigateRun& run, const TComPtr<IUnknown>& control,
                        const std::string& disc) {
  const std::string page = DiscPath(disc, "Help\\Welcome\\index.html");
  run.CheckStartPage("Help\\Welcome\\index.html");
  checks.Check(run.PumpUntil([&] { return run.EngineWentOn(page, 0); }), "the control shows the disc's page");
  const auto browser = control.As<IWebBrowser2>();
  VARIANT_BOOL drops = VARIANT_TRUE;
  checks.Check(browser && SUCCEEDED(browser->get_RegisterAsDropTarget(&drops)) && drops == VARIANT_FALSE,
               "the control takes no drops");
}

// Windows asked for by a script: none before the user's first click, and one for each click however
// many the script asks for; the stand-in browser notes each in "browser.ran".
void CheckWindowsPerClick(TChecks& checks, TNavigateRun& run, const TDriverToolkit& toolkit,
                          const std::string& disc) {
  for (int i = 0; i < 3; ++i) run.RaiseNewWindow("http://example.com/unclicked", NWMF_USERINITED);
  for (int click = 1; click <= 2; ++click)
    for (int i = 0; i < 25; ++i)
      run.RaiseNewWindow("http://example.com/click" + std::to_string(click) + "-" + std::to_string(i),
                         NWMF_USERINITED | (i == 0 ? NWMF_FIRST : 0));
  const std::vector<std::string> opened = {"ShellOpen open http://example.com/click1-0 1",
                                           "ShellOpen open http://example.com/click2-0 1"};
  checks.Check(toolkit.Desktop_.Requests == opened,
               "25 windows asked for in each of two clicks open the browser twice, with each click's first");
  const std::string notes = DiscPath(disc, "browser.ran");
  std::string noted;
  checks.Check(
      run.PumpUntil([&] { return ReadMarker(notes, noted) && noted.find("click2-0") != std::string::npos; }),
      "the browser was started for the second click");
}

// A page's window.close() asks the control to close: refused, and the dialog stays.
void CheckWindowCloseRefused(TChecks& checks, TNavigateRun& run, TWin32BrowserView& view, HWND window) {
  checks.Check(RaiseFlagAndCancel(view, DISPID_WINDOWCLOSING, false), "window.close() is cancelled");
  checks.Check(RaiseFlagAndCancel(view, DISPID_WINDOWCLOSING, true), "a frame's window.close() is cancelled");
  run.PumpMessages();
  checks.Check(!run.Quit() && IsWindowVisible(window), "the dialog is still open after window.close()");
}

// The top document becomes a web page (here one that cannot load: the control names it all the same).
void ShowWebPage(TChecks& checks, TNavigateRun& run, TWin32BrowserView& view,
                 const TEngineObserver& observer) {
  const std::string web = "http://127.0.0.1:9/welcome-test.html";
  const std::size_t from = observer.Reports.size();
  view.Navigate2(web);
  checks.Check(run.PumpUntil([&] { return run.EngineWentOn(web, from); }),
               "the control went on to a web page");
}

int WebRequests() {
  TChecks checks;
  TDriverStart start(checks);
  if (!start.Ready()) return checks.ExitCode();
  TDriverToolkit toolkit(*start.Real);
  toolkit.SetTitle(kApplicationTitle);
  const std::string disc = ProgramFolder();
  TBoxWatcher boxes;
  TDvdWelcomeDlg dialog(toolkit, disc);
  const auto window = static_cast<HWND>(toolkit.Form ? toolkit.Form->Handle() : nullptr);
  const TComPtr<IUnknown> control = PlacedControl(checks, toolkit, start.Registration, window);
  const TComPtr<IOleClientSite> site = control ? SiteOf(control.Get()) : nullptr;
  checks.Check(static_cast<bool>(site), "the control hands back the view's site");
  if (!site) return checks.ExitCode();

  auto observer = TComPtr<TEngineObserver>::Attach(new TEngineObserver());
  const TAdvice advice = Advise(control.Get(), observer.Get());
  TNavigateRun run(toolkit, checks, boxes, disc);
  run.Observe(TComPtr<TEngineObserver>::Share(observer.Get()));
  TWin32BrowserView& view = *toolkit.View;

  const TLoopTurn turn([&] {
    CheckDiscPageShown(checks, run, control, disc);
    CheckAmbientDownloadControl(checks, *site.Get());
    CheckHostInfo(checks, *site.Get());
    CheckScriptDialogsAndPrinting(checks, *site.Get(), false, boxes);
    CheckScriptDialogsWithFrames(checks, view, disc);
    CheckEngineKeys(checks, *site.Get());
    CheckLoginAndDownload(checks, *site.Get(), view);
    CheckWindowsPerClick(checks, run, toolkit, disc);
    CheckWindowCloseRefused(checks, run, view, window);
    ShowWebPage(checks, run, view, *observer.Get());
    CheckScriptDialogsAndPrinting(checks, *site.Get(), true, boxes);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  toolkit.Run();
  checks.Check(turn.Ran(), "the checks ran inside the application's message loop");
  return checks.ExitCode();
}

// The size of a window's client area, and of the icon a window shows in its caption.
SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

int IconWidth(HWND window) {
  // The message answers with the icon's handle.
  const LRESULT answer = SendMessageW(window, WM_GETICON, ICON_SMALL, 0);
  const auto icon = reinterpret_cast<HICON>(answer);  // NOLINT(performance-no-int-to-ptr)
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  // The icon's pictures are copies that belong to the caller.
  const TUniqueResource<HGDIOBJ, &DeleteObject> colour(info.hbmColor);
  const TUniqueResource<HGDIOBJ, &DeleteObject> mask(info.hbmMask);
  BITMAP bitmap{};
  GetObjectW(colour ? colour.Get() : mask.Get(), sizeof(bitmap), &bitmap);
  return bitmap.bmWidth;
}

// The real dialog, told as Windows tells it that it moved to a display of another density: it takes
// the place the system suggests, its client area, panel and control take the design's size at that
// density, and its caption icon is redrawn for it.
int ChangeDpi() {
  TChecks checks;
  TDriverStart start(checks);
  if (!start.Ready()) return checks.ExitCode();
  TWin32Toolkit& real = *start.Real;
  const TBrowserFactoryRegistration& registration = start.Registration;
  TDriverToolkit toolkit(real);
  toolkit.SetTitle(kApplicationTitle);
  TDvdWelcomeDlg dialog(toolkit, ProgramFolder());
  const auto window = static_cast<HWND>(toolkit.Form ? toolkit.Form->Handle() : nullptr);
  const TComPtr<IUnknown> control = std::move(registration.Factory->Created);
  const auto inPlace = control ? TComPtr<IUnknown>::Share(control.Get()).As<IOleInPlaceObject>() : nullptr;
  HWND controlWindow = nullptr;
  checks.Check(window && inPlace && SUCCEEDED(inPlace->GetWindow(&controlWindow)) && controlWindow,
               "the dialog and its control in place");
  if (!controlWindow) return checks.ExitCode();
  const HWND panel = GetParent(controlWindow);

  const struct {
    UINT Dpi;
    int Icon;
  } cases[] = {{192, 32}, {144, 24}, {96, 16}};
  for (const auto& c : cases) {
    const TBounds client = ClientAreaAtDpi(static_cast<int>(c.Dpi));
    const std::string at = "at " + std::to_string(c.Dpi) + " pixels per inch: ";
    // Where the system would put it: somewhere else, at roughly the new size.
    RECT suggested{40, 30, 40 + client.Width + 20, 30 + client.Height + 60};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.Dpi, c.Dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    GetWindowRect(window, &frame);
    checks.Check(frame.left == 40 && frame.top == 30, at + "at the suggested place (at " +
                                                          std::to_string(frame.left) + "," +
                                                          std::to_string(frame.top) + ")");
    for (const auto& [name, part] :
         {std::pair{"client area", window}, std::pair{"panel", panel}, std::pair{"control", controlWindow}}) {
      const SIZE size = ClientSize(part);
      checks.Check(size.cx == client.Width && size.cy == client.Height,
                   at + name + " " + std::to_string(client.Width) + " x " + std::to_string(client.Height) +
                       " (is " + std::to_string(size.cx) + " x " + std::to_string(size.cy) + ")");
    }
    const int icon = IconWidth(window);
    checks.Check(icon == c.Icon, at + "a caption icon of " + std::to_string(c.Icon) + " pixels (is " +
                                     std::to_string(icon) + ")");
  }
  return checks.ExitCode();
}

}  // namespace
}  // namespace welcome::win32

int main() {
  // The arguments as they were given, whatever the system's code page: captions in any script.
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &count),
                                                           &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 1; argv && i < count; ++i) arguments.push_back(welcome::win32::WideToUtf8(argv.get()[i]));
  if (arguments.size() == 2 && arguments[0] == "probe") return welcome::win32::Probe(arguments[1]);
  if (arguments.size() == 3 && arguments[0] == "probe")
    return welcome::win32::Probe(arguments[1],
                                 welcome::win32::ClientAreaAtDpi(std::atoi(arguments[2].c_str())));
  if (arguments.size() == 1 && arguments[0] == "dpi-change") return welcome::win32::ChangeDpi();
  if (arguments.size() == 1 && arguments[0] == "web-requests") return welcome::win32::WebRequests();
  if (arguments.size() == 2 && arguments[0] == "close") return welcome::win32::CloseDialog(arguments[1]);
  if (arguments.size() == 3 && arguments[0] == "dismiss")
    return welcome::win32::DismissBox(arguments[1], arguments[2]);
  if (arguments.size() >= 2 && arguments[0] == "navigate")
    return welcome::win32::Navigate(arguments[1], arguments.size() > 2 && arguments[2] == "-v");
  std::fprintf(stderr,
               "usage: welcome_wine_driver probe <caption> [<pixels per inch>] | close "
               "<caption> | dismiss <caption> <text> | navigate <group> [-v] | dpi-change | web-requests\n");
  return 2;
}
