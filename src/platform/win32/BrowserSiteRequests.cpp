// What the engine asks of its host before it shows a window of its own, starts a download or takes a
// key: the site answers each as the dialog decides, through its owner.

#include "platform/win32/BrowserKeys.h"
#include "platform/win32/BrowserSite.h"
#include "platform/win32/ComResult.h"

namespace welcome::win32 {
namespace {

// The command group in which the engine asks its host about its own windows (CGID_DocHostCommandHandler,
// {F38BC242-B950-11D1-8918-00C04FC2C836}).
constexpr GUID kDocHostCommands = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

}  // namespace

LRESULT UnseenMessageAnswer(DWORD type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDCANCEL;
  }
}

HRESULT TBrowserSite::TranslateAccelerator(LPMSG message, const GUID*, DWORD) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return S_FALSE;
  // S_OK: the host has taken the key, so neither the engine nor the page sees it.
  return IsEngineCommandKey(static_cast<UINT>(message->wParam), ModifiersHeldNow()) ? S_OK : S_FALSE;
}

HRESULT TBrowserSite::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD type, LPOLESTR, DWORD, LRESULT* result) {
  // S_FALSE lets the engine show its own box; S_OK says the host has shown it, with this answer.
  if (FOwner && FOwner->EngineWindowRequested(TEngineWindow::ScriptDialog, nullptr)) return S_FALSE;
  if (result) *result = UnseenMessageAnswer(type);
  return S_OK;
}

HRESULT TBrowserSite::QueryStatus(const GUID* group, ULONG, OLECMD*, OLECMDTEXT*) {
  return group && *group == kDocHostCommands ? OLECMDERR_E_NOTSUPPORTED : OLECMDERR_E_UNKNOWNGROUP;
}

HRESULT TBrowserSite::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out) {
  if (!group || *group != kDocHostCommands) return OLECMDERR_E_UNKNOWNGROUP;
  // OLECMDERR_E_NOTSUPPORTED lets the engine show its own window; S_OK says the host has dealt with it.
  constexpr HRESULT kEngineShowsIt = OLECMDERR_E_NOTSUPPORTED;
  switch (command) {
    case OLECMDID_SHOWPRINT:
    case OLECMDID_SHOWPAGESETUP:
      return FOwner && FOwner->EngineWindowRequested(TEngineWindow::Print, nullptr) ? kEngineShowsIt : S_OK;
    case OLECMDID_SHOWSCRIPTERROR:
      if (FOwner && FOwner->EngineWindowRequested(TEngineWindow::ScriptDialog, nullptr))
        return kEngineShowsIt;
      // Unreported, the page's scripts go on running.
      if (out) {
        VariantClear(out);
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = VARIANT_TRUE;
      }
      return S_OK;
    case OLECMDID_SHOWFIND:
      return S_OK;
    default:
      return kEngineShowsIt;
  }
}

HRESULT TBrowserSite::QueryService(REFGUID service, REFIID id, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // The download manager's service is named by its interface (SID_SDownloadManager).
  if (service != __uuidof(IAuthenticate) && service != __uuidof(IDownloadManager)) return E_NOINTERFACE;
  return CatchToHresult([&] {
    const auto transfers =
        TComPtr<TBrowserTransfers>::Attach(new TBrowserTransfers(TComPtr<TBrowserSite>::Share(this)));
    return transfers->QueryInterface(id, result);
  });
}

bool TBrowserSite::LoginAllowed() noexcept {
  return FOwner && FOwner->EngineWindowRequested(TEngineWindow::Login, nullptr);
}

HRESULT TBrowserTransfers::QueryInterface(REFIID id, void** result) {
  if (!result) return E_POINTER;
  if (id == IID_IUnknown || id == __uuidof(IAuthenticate))
    return Found(static_cast<IAuthenticate*>(this), result);
  if (id == __uuidof(IDownloadManager)) return Found(static_cast<IDownloadManager*>(this), result);
  return NotFound(result);
}

// A window and no name: the system asks the user in its own box. Refused: the transfer fails as a server
// that refused the login would make it fail.
HRESULT TBrowserTransfers::Authenticate(HWND* window, LPWSTR* user, LPWSTR* password) {
  if (!window || !user || !password) return E_INVALIDARG;
  *user = nullptr;
  *password = nullptr;
  *window = nullptr;
  if (!FSite->LoginAllowed()) return E_ACCESSDENIED;
  *window = FSite->OwnerWindow();
  return S_OK;
}

}  // namespace welcome::win32
