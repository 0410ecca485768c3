#include "platform/win32/Win32BrowserView.h"

#include <new>
#include <utility>

#include "dialog/NavigationSource.h"
#include "dialog/dvdunit1.h"
#include "platform/win32/FloatingPoint.h"
#include "platform/win32/Win32Text.h"

namespace welcome::win32 {

std::string ComErrorText(HRESULT result) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(result), 0, text, sizeof(text), nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  if (!message.empty()) return message;
  // Written out by hand: the C library's formatter would add some 40 KB of floating-point code.
  std::string fallback = "OLE error ";
  for (int shift = 28; shift >= 0; shift -= 4)
    fallback += "0123456789ABCDEF"[(static_cast<unsigned long>(result) >> shift) & 0xF];
  return fallback;
}

TWin32BrowserView::TWin32BrowserView(TWin32Panel& panel, const TBrowserViewDescription& description,
                                     TBrowserEvents& events)
    : FPanel(panel),
      FEventRaiser(panel.Form().Guard(), events),
      FBounds(description.Bounds),
      FHostFlags(description.UserInterfaceOptions),
      FDownloadControl(description.DownloadOptions) {
  // A half-embedded control would keep pointers back into this view: on any failure, all of it goes.
  try {
    FFailure = Embed();
  } catch (const std::bad_alloc&) {
    FFailure = E_OUTOFMEMORY;
  }
  if (FAILED(FFailure)) Unembed();
  if (!description.FpExceptions) MaskFloatingPointExceptions();
  FPanel.Form().SetMessageFilter(this);
}

TWin32BrowserView::~TWin32BrowserView() {
  FPanel.Form().SetMessageFilter(nullptr);
  Unembed();
}

HRESULT TWin32BrowserView::Embed() {
  FFrame = TComPtr<TBrowserFrame>::Attach(new TBrowserFrame(*this));
  FSite =
      TComPtr<TBrowserSite>::Attach(new TBrowserSite(*this, TComPtr<IOleInPlaceFrame>::Share(FFrame.Get())));
  FSink = TComPtr<TBrowserEventSink>::Attach(new TBrowserEventSink(*this));

  HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(FObject.Put()));
  if (FAILED(result)) return result;
  // The site goes in first, so that the control reads the host flags and the ambient download
  // control from it before it loads anything.
  result = FObject->SetClientSite(static_cast<IOleClientSite*>(FSite.Get()));
  if (FAILED(result)) return result;
  RECT bounds = ViewBounds();
  result = FObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(FSite.Get()), 0,
                           FPanel.Window(), &bounds);
  if (FAILED(result)) return result;
  FBrowser = FObject.As<IWebBrowser2>();
  if (!FBrowser) return E_NOINTERFACE;

  const auto container = FBrowser.As<IConnectionPointContainer>();
  if (!container) return E_NOINTERFACE;
  TComPtr<IConnectionPoint> point;
  result = container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put());
  if (FAILED(result)) return result;
  DWORD cookie = 0;
  result = point->Advise(static_cast<IDispatch*>(FSink.Get()), &cookie);
  if (FAILED(result)) return result;
  FAdvice = TAdvice(std::move(point), cookie);

  if (const auto inPlace = FObject.As<IOleInPlaceObject>()) inPlace->SetObjectRects(&bounds, &bounds);
  return S_OK;
}

void TWin32BrowserView::Unembed() {
  FAdvice.Reset();
  if (FObject) {
    if (const auto inPlace = FObject.As<IOleInPlaceObject>()) inPlace->InPlaceDeactivate();
    FObject->Close(OLECLOSE_NOSAVE);
    FObject->SetClientSite(nullptr);
  }
  FActive.Reset();
  FBrowser.Reset();
  FObject.Reset();
  // The control may keep our objects a little longer; from now on they answer without calling back.
  if (FSink) FSink->Detach();
  if (FSite) FSite->Detach();
  if (FFrame) FFrame->Detach();
  FSink.Reset();
  FSite.Reset();
  FFrame.Reset();
}

RECT TWin32BrowserView::ViewBounds() {
  return {FBounds.Left, FBounds.Top, FBounds.Left + FBounds.Width, FBounds.Top + FBounds.Height};
}

void TWin32BrowserView::SetActiveObject(IOleInPlaceActiveObject* active) {
  FActive = TComPtr<IOleInPlaceActiveObject>::Share(active);
}

bool TWin32BrowserView::BeforeNavigate2(IDispatch* frame, const std::wstring& url) {
  return FEventRaiser.BeforeNavigate([&] {
    // The frame's document is the one the frame shows now, before this navigation replaces it; without
    // a frame object the source stays unknown, and unknown sources command nothing.
    TNavigationSource source;
    if (frame) {
      source.FrameDocument = WideToAnsi(LocationUrlOf(frame));
      source.TopDocument = WideToAnsi(LocationUrlOf(FBrowser.Get()));
      source.TopFrame = SameObject(frame, FBrowser.Get());
      // A frame without a document of its own yet is its holder's: a frame that a web page makes inside
      // the disc's page has no say.
      if (HasNoDocumentOfItsOwn(source.FrameDocument) && !SameObject(frame, FBrowser.Get()))
        source.ContainerDocument = WideToAnsi(ContainerUrlOf(frame));
    }
    return TNavigation{WideToAnsi(url), std::move(source)};
  });
}

void TWin32BrowserView::NewWindow3(const std::wstring& url) {
  // A web page asked for in a window of its own opens in the user's browser; nothing else opens.
  const THandlerGuard& guard = FEventRaiser.Guard();
  guard.Run([&] {
    if (const std::string address = NewWindowWebAddress(WideToAnsi(url)); !address.empty())
      guard.Desktop().ShellOpen(nullptr, "open", address, TShowMode::ShowNormal, TShellItem::Link);
  });
}

bool TWin32BrowserView::PreTranslate(MSG& message) {
  // Keys typed inside the page go to the engine first (Tab between links, Enter on a link).
  if (!FActive || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  if (!IsChild(FPanel.Window(), message.hwnd)) return false;
  return FActive->TranslateAccelerator(&message) == S_OK;
}

void TWin32BrowserView::Navigate2(const std::string& location) {
  if (!FBrowser) throw TNavigateRefused(ComErrorText(FFailure));
  const TBstr url = AllocBstr(AnsiToWide(location));
  VARIANT target;
  VariantInit(&target);
  V_VT(&target) = VT_BSTR;
  V_BSTR(&target) = url.Get();
  VARIANT none;
  VariantInit(&none);
  const HRESULT result = FBrowser->Navigate2(&target, &none, &none, &none, &none);
  if (FAILED(result)) throw TNavigateRefused(ComErrorText(result));
}

}  // namespace welcome::win32
