#include "platform/win32/BrowserSite.h"

#include "platform/win32/ComResult.h"

#include <exdispid.h>
#include <mshtmdid.h>

#include <shobjidl.h>

namespace welcome::win32 {

HRESULT TBrowserSite::QueryInterface(REFIID id, void** result) {
  if (!result) return E_POINTER;
  if (id == IID_IUnknown || id == IID_IOleClientSite)
    return Found(static_cast<IOleClientSite*>(this), result);
  if (id == IID_IOleWindow || id == IID_IOleInPlaceSite)
    return Found(static_cast<IOleInPlaceSite*>(this), result);
  if (id == IID_IDocHostUIHandler) return Found(static_cast<IDocHostUIHandler*>(this), result);
  if (id == IID_IDispatch) return Found(static_cast<IDispatch*>(this), result);
  if (id == __uuidof(IDocHostShowUI)) return Found(static_cast<IDocHostShowUI*>(this), result);
  if (id == IID_IOleCommandTarget) return Found(static_cast<IOleCommandTarget*>(this), result);
  if (id == IID_IServiceProvider) return Found(static_cast<IServiceProvider*>(this), result);
  return NotFound(result);
}

HRESULT TBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT TBrowserSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT TBrowserSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = FOwner ? FOwner->ParentWindow() : nullptr;
  return *window ? S_OK : E_FAIL;
}

HRESULT TBrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                       LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
  *document = nullptr;
  *frame = nullptr;
  if (!FOwner) return E_UNEXPECTED;
  *frame = FFrame.CopyOut();
  *position = FOwner->ViewBounds();
  *clip = *position;
  frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = FOwner->FrameWindow();
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

HRESULT TBrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  if (info->cbSize < sizeof(DOCHOSTUIINFO)) return E_INVALIDARG;
  info->dwFlags = FOwner ? FOwner->HostFlags() : 0;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

HRESULT TBrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key) *key = nullptr;
  return S_FALSE;
}

HRESULT TBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target) *target = nullptr;
  return E_NOTIMPL;
}

HRESULT TBrowserSite::GetExternal(IDispatch** external) {
  if (external) *external = nullptr;
  return S_FALSE;
}

HRESULT TBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated) *translated = nullptr;
  return S_FALSE;
}

HRESULT TBrowserSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
  if (filtered) *filtered = nullptr;
  return S_FALSE;
}

HRESULT TBrowserSite::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT TBrowserSite::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                             EXCEPINFO*, UINT*) {
  if (member != DISPID_AMBIENT_DLCONTROL || !(flags & DISPATCH_PROPERTYGET) || !result || !FOwner)
    return DISP_E_MEMBERNOTFOUND;
  VariantInit(result);
  V_VT(result) = VT_I4;
  V_I4(result) = static_cast<LONG>(FOwner->DownloadControl());
  return S_OK;
}

HRESULT TBrowserFrame::QueryInterface(REFIID id, void** result) {
  if (!result) return E_POINTER;
  if (id == IID_IUnknown || id == IID_IOleWindow || id == IID_IOleInPlaceUIWindow ||
      id == IID_IOleInPlaceFrame)
    return Found(static_cast<IOleInPlaceFrame*>(this), result);
  return NotFound(result);
}

HRESULT TBrowserFrame::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = FOwner ? FOwner->FrameWindow() : nullptr;
  return *window ? S_OK : E_FAIL;
}

HRESULT TBrowserFrame::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
  if (FOwner) FOwner->SetActiveObject(active);
  return S_OK;
}

HRESULT TBrowserEventSink::QueryInterface(REFIID id, void** result) {
  if (!result) return E_POINTER;
  if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_DWebBrowserEvents2)
    return Found(static_cast<IDispatch*>(this), result);
  return NotFound(result);
}

HRESULT TBrowserEventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

TBeforeNavigateArguments BeforeNavigateArgumentsOf(const DISPPARAMS& parameters) {
  // Arguments come last first: pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel.
  constexpr UINT kCount = 7;
  constexpr UINT kUrl = 5;
  constexpr UINT kCancel = 0;
  constexpr UINT kFrame = 6;
  if (parameters.cArgs != kCount || !parameters.rgvarg) return {};
  const VARIANT& cancel = parameters.rgvarg[kCancel];
  if (V_VT(&cancel) != (VT_BYREF | VT_BOOL) || !V_BOOLREF(&cancel)) return {};
  const VARIANT& frame = parameters.rgvarg[kFrame];
  IDispatch* frameObject = V_VT(&frame) == VT_DISPATCH ? V_DISPATCH(&frame)
                           : V_VT(&frame) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(&frame)
                               ? *V_DISPATCHREF(&frame)
                               : nullptr;
  return {frameObject, &parameters.rgvarg[kUrl], V_BOOLREF(&cancel)};
}

TNewWindowArguments NewWindowArgumentsOf(const DISPPARAMS& parameters) {
  // Arguments come last first: ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl.
  constexpr UINT kCount = 5;
  constexpr UINT kUrl = 0;
  constexpr UINT kFlags = 2;
  constexpr UINT kCancel = 3;
  if (parameters.cArgs != kCount || !parameters.rgvarg) return {};
  const VARIANT& cancel = parameters.rgvarg[kCancel];
  if (V_VT(&cancel) != (VT_BYREF | VT_BOOL) || !V_BOOLREF(&cancel)) return {};
  // Flags of any other type say nothing, and no flag set means no click behind the window.
  const VARIANT* flags = &parameters.rgvarg[kFlags];
  while (V_VT(flags) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(flags)) flags = V_VARIANTREF(flags);
  const DWORD flagBits = V_VT(flags) == VT_I4    ? static_cast<DWORD>(V_I4(flags))
                         : V_VT(flags) == VT_UI4 ? static_cast<DWORD>(V_UI4(flags))
                                                 : 0;
  return {&parameters.rgvarg[kUrl], V_BOOLREF(&cancel), flagBits};
}

VARIANT_BOOL* ClosingOrDownloadCancelOf(DISPID member, const DISPPARAMS& parameters) {
  // Arguments come last first: WindowClosing (IsChildWindow, Cancel), FileDownload (ActiveDocument,
  // Cancel).
  constexpr UINT kCount = 2;
  constexpr UINT kCancel = 0;
  constexpr UINT kFlag = 1;
  if (parameters.cArgs != kCount || !parameters.rgvarg) return nullptr;
  const VARIANT& cancel = parameters.rgvarg[kCancel];
  if (V_VT(&cancel) != (VT_BYREF | VT_BOOL) || !V_BOOLREF(&cancel)) return nullptr;
  if (member == DISPID_FILEDOWNLOAD) {
    // The control raises this before every document too, saying whether it shows it in the view; only
    // a flag that plainly says no marks a download. The download manager refuses downloads as well.
    const VARIANT* shown = &parameters.rgvarg[kFlag];
    while (V_VT(shown) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(shown)) shown = V_VARIANTREF(shown);
    const bool saved =
        (V_VT(shown) == VT_BOOL && V_BOOL(shown) == VARIANT_FALSE) ||
        (V_VT(shown) == (VT_BYREF | VT_BOOL) && V_BOOLREF(shown) && *V_BOOLREF(shown) == VARIANT_FALSE);
    if (!saved) return nullptr;
  }
  return V_BOOLREF(&cancel);
}

namespace {

// A property value, cleared when it goes.
class TPropertyValue {
 public:
  TPropertyValue(IDispatch* object, DISPID property) {
    DISPPARAMS none{};
    if (object)
      object->Invoke(property, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, FValue.Put(),
                     nullptr, nullptr);
  }

  std::wstring Text() const { return VariantText(FValue.Get()); }
  // Only a property that is text answers.
  std::optional<std::wstring> ExactText() const {
    if (V_VT(FValue.Get()) != VT_BSTR) return std::nullopt;
    return VariantText(FValue.Get());
  }
  IDispatch* Object() const { return V_VT(FValue.Get()) == VT_DISPATCH ? V_DISPATCH(FValue.Get()) : nullptr; }

 private:
  TVariant FValue;
};

// The WebBrowser automation interface's properties, asked for by their dispatch ids so that any browser
// object answers, whichever interfaces it offers besides.
constexpr DISPID kParent = 201;
constexpr DISPID kDocument = 203;
constexpr DISPID kLocationUrl = 211;

// Bounds on the frames read for one navigation: a page that nests or repeats frames without end cannot
// hold the launcher up, and what lies beyond the bounds counts as unread.
constexpr std::size_t kMostFrames = 256;
constexpr int kDeepestFrame = 16;

using TDocuments = std::vector<std::optional<std::wstring>>;

void CollectBrowser(IDispatch* browser, int depth, TDocuments& documents);

// The frames of a document: its embedded objects that are browser objects of their own. A document
// that holds no embedded objects (an image, a text file) holds no frames.
void CollectFramesOf(IDispatch* document, int depth, TDocuments& documents) {
  if (!document) return;
  TComPtr<IOleContainer> container;
  if (FAILED(QueryTo(document, &container))) return;
  TComPtr<IEnumUnknown> objects;
  if (FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Put())) || !objects) {
    documents.emplace_back();
    return;
  }
  for (;;) {
    TComPtr<IUnknown> object;
    ULONG fetched = 0;
    if (objects->Next(1, object.Put(), &fetched) != S_OK || fetched != 1) return;
    TComPtr<IWebBrowser2> frame;
    if (FAILED(QueryTo(object, &frame))) continue;
    if (documents.size() >= kMostFrames || depth >= kDeepestFrame) {
      documents.emplace_back();
      return;
    }
    CollectBrowser(frame.Get(), depth + 1, documents);
  }
}

void CollectBrowser(IDispatch* browser, int depth, TDocuments& documents) {
  documents.push_back(ReadLocationUrl(browser));
  const TPropertyValue document(browser, kDocument);
  CollectFramesOf(document.Object(), depth, documents);
}

}  // namespace

std::optional<std::wstring> ReadLocationUrl(IDispatch* browser) {
  return TPropertyValue(browser, kLocationUrl).ExactText();
}

TComPtr<IDispatch> HolderOf(IDispatch* frame) {
  const TPropertyValue parent(frame, kParent);
  return TComPtr<IDispatch>::Share(parent.Object());
}

TDocuments DocumentsOf(IDispatch* browser) {
  TDocuments documents;
  if (browser) CollectBrowser(browser, 0, documents);
  return documents;
}

TDocuments DocumentsInside(IDispatch* document) {
  TDocuments documents;
  CollectFramesOf(document, 0, documents);
  return documents;
}

std::wstring ContainerUrlOf(IDispatch* frame) {
  const TPropertyValue parent(frame, kParent);
  IDispatch* document = parent.Object();
  if (!document) return {};
  // The document's own URL property, found by its name as script finds it.
  wchar_t name[] = L"URL";
  LPOLESTR names[] = {name};
  DISPID url = DISPID_UNKNOWN;
  if (FAILED(document->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &url))) return {};
  return TPropertyValue(document, url).Text();
}

bool SameObject(IUnknown* one, IUnknown* other) {
  if (!one || !other) return false;
  TComPtr<IUnknown> first;
  TComPtr<IUnknown> second;
  return SUCCEEDED(QueryTo(one, &first)) && SUCCEEDED(QueryTo(other, &second)) && first.Get() == second.Get();
}

std::wstring VariantText(const VARIANT* value) {
  while (value && V_VT(value) == (VT_BYREF | VT_VARIANT)) value = V_VARIANTREF(value);
  if (!value) return {};
  if (V_VT(value) == VT_BSTR && V_BSTR(value)) return {V_BSTR(value), SysStringLen(V_BSTR(value))};
  if (V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value) && *V_BSTRREF(value))
    return {*V_BSTRREF(value), SysStringLen(*V_BSTRREF(value))};
  return {};
}

HRESULT TBrowserEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                  EXCEPINFO*, UINT*) {
  if (!parameters) return S_OK;
  // Copying a URL may fail for want of memory; nothing may unwind into the control.
  return CatchToHresult([&] { Raise(member, *parameters); });
}

void TBrowserEventSink::Raise(DISPID member, const DISPPARAMS& parameters) {
  switch (member) {
    case DISPID_NEWWINDOW3:
      RaiseNewWindow3(parameters);
      return;
    // Only the user closes the launcher: a page's `window.close()` asks the control to close, and is
    // refused. A download that the control would save (no document it would show) never starts.
    case DISPID_WINDOWCLOSING:
    case DISPID_FILEDOWNLOAD:
      if (VARIANT_BOOL* cancel = ClosingOrDownloadCancelOf(member, parameters)) *cancel = VARIANT_TRUE;
      return;
    case DISPID_NAVIGATECOMPLETE2:
      RaiseNavigateComplete2(parameters);
      return;
    case DISPID_BEFORENAVIGATE2:
      RaiseBeforeNavigate2(parameters);
      return;
    default:
      return;
  }
}

void TBrowserEventSink::RaiseNewWindow3(const DISPPARAMS& parameters) {
  const TNewWindowArguments arguments = NewWindowArgumentsOf(parameters);
  if (!arguments.Cancel) return;
  // No window of the control's own ever opens, whatever happens below.
  *arguments.Cancel = VARIANT_TRUE;
  if (FOwner) FOwner->NewWindow3(VariantText(arguments.Url), arguments.Flags);
}

void TBrowserEventSink::RaiseNavigateComplete2(const DISPPARAMS& parameters) {
  // Arguments come last first: pDisp, URL.
  if (!FOwner || parameters.cArgs != 2 || !parameters.rgvarg) return;
  const VARIANT& frame = parameters.rgvarg[1];
  if (V_VT(&frame) == VT_DISPATCH && V_DISPATCH(&frame)) FOwner->NavigateComplete2(V_DISPATCH(&frame));
}

void TBrowserEventSink::RaiseBeforeNavigate2(const DISPPARAMS& parameters) {
  if (!FOwner) return;
  const TBeforeNavigateArguments arguments = BeforeNavigateArgumentsOf(parameters);
  if (!arguments.Cancel) return;
  if (FOwner->BeforeNavigate2(arguments.Frame, VariantText(arguments.Url))) *arguments.Cancel = VARIANT_TRUE;
}

}  // namespace welcome::win32
