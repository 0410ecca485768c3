#pragma once

// Our OLE container for the system WebBrowser control: the client site with its in-place site, the
// host UI handler and the ambient properties; the in-place frame; and the sink of the control's events.
// Each object keeps only a pointer back to its owner, which the owner clears before it goes, because
// the control may hold on to them for a while after that.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/win32/ComObject.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Handles.h"

// After windows.h, which they build on.
#include <docobj.h>
#include <downloadmgr.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <servprov.h>
#include <urlmon.h>

namespace welcome::win32 {

class TBrowserSiteOwner {
 public:
  virtual ~TBrowserSiteOwner() = default;
  virtual HWND ParentWindow() = 0;  // the window the control lives in
  virtual HWND FrameWindow() = 0;   // the top-level window around it
  virtual RECT ViewBounds() = 0;    // in the parent's client coordinates
  virtual DWORD HostFlags() = 0;
  virtual DWORD DownloadControl() = 0;
  virtual void SetActiveObject(IOleInPlaceActiveObject* active) = 0;
  // The requests below run the dialog's handlers inside the form's guard and never throw, so that the
  // COM methods that ask them answer the engine without a barrier of their own.
  // Answers whether the navigation is to be cancelled. `frame` is the browser object of the frame that
  // navigates (the control itself for the top frame), or null when the control gave none.
  virtual bool BeforeNavigate2(IDispatch* frame, const std::wstring& url) noexcept = 0;
  // A page asks for a new window for the URL; the control never opens one itself. `flags`: the
  // control's NWMF_ flags, which say whether a click or a key press of the user's led to it and whether
  // it is the first window asked for since.
  virtual void NewWindow3(const std::wstring& url, DWORD flags) noexcept = 0;
  // The engine is about to show one of its own windows. `asker`: the browser object whose document
  // asks, or null where the engine does not say (then every document shown may have asked). Answers
  // whether the window may open.
  virtual bool EngineWindowRequested(TEngineWindow window, IDispatch* asker) noexcept = 0;
  // The control has shown a document in a frame (the control itself for the top frame). Reading the
  // document's address from the control may throw; the sink answers that as its HRESULT.
  virtual void NavigateComplete2(IDispatch* frame) = 0;
};

class TBrowserSite final : public TComObject<IOleClientSite, IOleInPlaceSite, IDocHostUIHandler, IDispatch,
                                             IDocHostShowUI, IOleCommandTarget, IServiceProvider> {
 public:
  TBrowserSite(TBrowserSiteOwner& owner, TComPtr<IOleInPlaceFrame> frame)
      : FOwner(&owner), FFrame(std::move(frame)) {}
  void Detach() { FOwner = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO frameInfo) override;
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  // IDocHostUIHandler: the host information is ours, and the engine shows no context menu (its items
  // view the source in another program, save, print and change the desktop's picture) and takes none
  // of its own accelerator keys (BrowserKeys.h); the engine keeps its drop and URL handling.
  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                   IOleInPlaceUIWindow*) override {
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID*, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override;
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override;
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** filtered) override;

  // IDispatch: the ambient properties the control asks its container for.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

  // IDocHostShowUI: a script's `alert` and `confirm` boxes, which the engine shows only when the dialog
  // allows it, else answers unseen; the engine's help windows never open.
  HRESULT STDMETHODCALLTYPE ShowMessage(HWND, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                                        DWORD helpContext, LRESULT* result) override;
  HRESULT STDMETHODCALLTYPE ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*) override { return S_OK; }

  // IOleCommandTarget: the engine's own windows that it asks its host about (print, page setup, find,
  // the report of a script error).
  HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD commands[],
                                        OLECMDTEXT* text) override;
  HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD options, VARIANT* in,
                                 VARIANT* out) override;

  // IServiceProvider: the login box and the download manager that the engine looks for in its host.
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID id, void** result) override;

  // Whether the engine may show its own login box: asked of the dialog, while the site is attached.
  bool LoginAllowed() noexcept;
  HWND OwnerWindow() { return FOwner ? FOwner->FrameWindow() : nullptr; }

 private:
  ~TBrowserSite() override = default;
  TBrowserSiteOwner* FOwner;
  TComPtr<IOleInPlaceFrame> FFrame;
};

class TBrowserFrame final : public TComObject<IOleInPlaceFrame> {
 public:
  explicit TBrowserFrame(TBrowserSiteOwner& owner) : FOwner(&owner) {}
  void Detach() { FOwner = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // The dialog has no menus and no tool space.
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override;
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  ~TBrowserFrame() override = default;
  TBrowserSiteOwner* FOwner;
};

// What the engine's transfers ask of the host, through the site's services: a server's login, which opens
// the system's box only where the dialog allows it, and downloads, which never start.
class TBrowserTransfers final : public TComObject<IAuthenticate, IDownloadManager> {
 public:
  explicit TBrowserTransfers(TComPtr<TBrowserSite> site) : FSite(std::move(site)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
  HRESULT STDMETHODCALLTYPE Authenticate(HWND* window, LPWSTR* user, LPWSTR* password) override;
  HRESULT STDMETHODCALLTYPE Download(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR,
                                     UINT) override {
    return S_OK;
  }

 private:
  ~TBrowserTransfers() override = default;
  TComPtr<TBrowserSite> FSite;
};

// The answer a message box of the given MB_ type would give when closed without a choice: the button
// that does nothing (OK where there is no other, else Cancel, No or Abort).
LRESULT UnseenMessageAnswer(DWORD type);

// Receives DWebBrowserEvents2: BeforeNavigate2 for the dialog, NewWindow3 for the windows pages ask for;
// a page's own `window.close()` and a download the control would save are cancelled.
class TBrowserEventSink final : public TComObject<IDispatch> {
 public:
  explicit TBrowserEventSink(TBrowserSiteOwner& owner) : FOwner(&owner) {}
  void Detach() { FOwner = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override;

 private:
  ~TBrowserEventSink() override = default;
  void Raise(DISPID member, const DISPPARAMS& parameters);
  void RaiseNewWindow3(const DISPPARAMS& parameters);
  void RaiseNavigateComplete2(const DISPPARAMS& parameters);
  void RaiseBeforeNavigate2(const DISPPARAMS& parameters);
  TBrowserSiteOwner* FOwner;
};

// The frame, the URL and the cancel flag of a BeforeNavigate2 call, or nulls when the arguments are not
// the documented ones.
struct TBeforeNavigateArguments {
  IDispatch* Frame = nullptr;
  const VARIANT* Url = nullptr;
  VARIANT_BOOL* Cancel = nullptr;
};
TBeforeNavigateArguments BeforeNavigateArgumentsOf(const DISPPARAMS& parameters);

// The URL, the cancel flag and the flags of a NewWindow3 call, or nulls and no flags.
struct TNewWindowArguments {
  const VARIANT* Url = nullptr;
  VARIANT_BOOL* Cancel = nullptr;
  DWORD Flags = 0;
};
TNewWindowArguments NewWindowArgumentsOf(const DISPPARAMS& parameters);
// The cancel flag of a WindowClosing call, or of a FileDownload call whose flag says the control would
// save the file rather than show it; null for any other, and when the arguments are not the documented
// ones.
VARIANT_BOOL* ClosingOrDownloadCancelOf(DISPID member, const DISPPARAMS& parameters);
std::wstring VariantText(const VARIANT* value);

// The address of the document that a browser object (the control, or one of its frames) shows: its
// LocationURL, empty while it shows none, nothing when the browser object does not answer.
std::optional<std::wstring> ReadLocationUrl(IDispatch* browser);
// The document that holds a frame's browser object (its Parent), or null for a browser object that no
// document holds: the control itself.
TComPtr<IDispatch> HolderOf(IDispatch* frame);
// The addresses of the documents that a browser object and every frame below it show, itself first;
// nothing in place of one that cannot be read. Frames are found as the control's host finds them: the
// embedded objects of each document that are browser objects of their own.
std::vector<std::optional<std::wstring>> DocumentsOf(IDispatch* browser);
// The same for every frame that a document holds, without the document itself.
std::vector<std::optional<std::wstring>> DocumentsInside(IDispatch* document);
// The address of the document that holds a frame's browser object: the URL of its Parent, which for a
// frame is the containing document. Empty when it cannot say.
std::wstring ContainerUrlOf(IDispatch* frame);
// Whether two interface pointers belong to the same object.
bool SameObject(IUnknown* one, IUnknown* other);

}  // namespace welcome::win32
