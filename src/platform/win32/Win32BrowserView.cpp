#include "platform/win32/Win32BrowserView.h"

#include <utility>

#include "dialog/NavigationSource.h"
#include "platform/DisplayScale.h"
#include "platform/win32/ComResult.h"
#include "platform/win32/FloatingPoint.h"
#include "platform/win32/Win32Text.h"

// After windows.h, which they build on.
#include <mshtmdid.h>
#include <shobjidl.h>

namespace welcome::win32 {

namespace {

// The engine's download control and host flags, for the neutral settings of the view's description.
DWORD DownloadControlOf(const TPageLoads& loads) {
  return (loads.Images ? DLCTL_DLIMAGES : 0) | (loads.Videos ? DLCTL_VIDEOS : 0) |
         (loads.BackgroundSounds ? DLCTL_BGSOUNDS : 0) | (loads.Behaviors ? 0 : DLCTL_NO_BEHAVIORS);
}

// The engine draws at the system's density when it is told that its host is aware of densities;
// without the flag it would lay the page out at the system's density with text and pictures of
// different scales.
DWORD HostFlagsOf(const TBrowserViewDescription& description) {
  return (description.HelpMenu ? 0 : DOCHOSTUIFLAG_DISABLE_HELP_MENU) |
         (description.ScrollBars ? 0 : DOCHOSTUIFLAG_SCROLL_NO) | DOCHOSTUIFLAG_DPI_AWARE;
}

}  // namespace

TWin32BrowserView::TWin32BrowserView(TWin32Panel& panel, const TBrowserViewDescription& description,
                                     TBrowserEvents& events)
    : FPanel(panel),
      FEventRaiser(panel.Form().Guard(), events),
      FBounds(description.Bounds),
      FHostFlags(HostFlagsOf(description)),
      FDownloadControl(DownloadControlOf(description.Loads)),
      FAcceptsDrops(description.AcceptsDrops) {
  // A half-embedded control would keep pointers back into this view: on any failure, all of it goes.
  if (const HRESULT embedded = Embed(); FAILED(embedded)) {
    Unembed();
    FailWith("the WebBrowser control cannot be created", embedded);
  }
  if (!description.FpExceptions) MaskFloatingPointExceptions();
  FPanel.Form().SetMessageFilter(this);
  FPanel.Form().FollowDpi(*this);
}

TWin32BrowserView::~TWin32BrowserView() {
  FPanel.Form().UnfollowDpi(*this);
  FPanel.Form().SetMessageFilter(nullptr);
  Unembed();
}

HRESULT TWin32BrowserView::Embed() {
  return CatchToHresult([this] {
    FFrame = TComPtr<TBrowserFrame>::Attach(new TBrowserFrame(*this));
    FSite = TComPtr<TBrowserSite>::Attach(
        new TBrowserSite(*this, TComPtr<IOleInPlaceFrame>::Share(FFrame.Get())));
    FSink = TComPtr<TBrowserEventSink>::Attach(new TBrowserEventSink(*this));

    WELCOME_RETURN_IF_FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                              reinterpret_cast<void**>(FObject.Put())));
    // The site goes in first, so that the control reads the host flags and the ambient download
    // control from it before it loads anything.
    auto* site = static_cast<IOleClientSite*>(FSite.Get());
    WELCOME_RETURN_IF_FAILED(FObject->SetClientSite(site));
    RECT bounds = ViewBounds();
    WELCOME_RETURN_IF_FAILED(
        FObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, FPanel.Window(), &bounds));
    WELCOME_RETURN_IF_FAILED(QueryTo(FObject, &FBrowser));
    // The control takes drops unless told otherwise, and would load whatever is dropped in its top frame.
    WELCOME_RETURN_IF_FAILED(
        FBrowser->put_RegisterAsDropTarget(FAcceptsDrops ? VARIANT_TRUE : VARIANT_FALSE));

    TComPtr<IConnectionPointContainer> container;
    WELCOME_RETURN_IF_FAILED(QueryTo(FBrowser, &container));
    TComPtr<IConnectionPoint> point;
    WELCOME_RETURN_IF_FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put()));
    DWORD cookie = 0;
    WELCOME_RETURN_IF_FAILED(point->Advise(static_cast<IDispatch*>(FSink.Get()), &cookie));
    FAdvice = TAdvice(std::move(point), cookie);

    PlaceControl();
    return S_OK;
  });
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
  const TBounds bounds = FPanel.Form().Scaled(FBounds);
  return {bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height};
}

void TWin32BrowserView::PlaceControl() {
  RECT bounds = ViewBounds();
  if (const auto inPlace = FObject.As<IOleInPlaceObject>()) inPlace->SetObjectRects(&bounds, &bounds);
}

void TWin32BrowserView::DpiChanged() {
  PlaceControl();
  ZoomToDpi();
}

// The engine zooms the page to the system's density by itself. On a display of another density (a
// second monitor, or the primary one after the user changed its scaling without logging off) the page
// is zoomed to that display's instead, so that it keeps its CSS size in the window.
void TWin32BrowserView::ZoomToDpi() {
  const UINT dpi = FPanel.Form().Dpi();
  if (!FBrowser || (dpi == FPanel.Form().SystemDpi() && !FZoomed)) return;
  TVariant percent = TVariant::Int(ScaledForDpi(100, static_cast<int>(dpi)));
  // A document that cannot be zoomed yet (none has loaded) is zoomed when it has.
  if (SUCCEEDED(
          FBrowser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, percent.Get(), nullptr)))
    FZoomed = true;
}

void TWin32BrowserView::SetActiveObject(IOleInPlaceActiveObject* active) {
  FActive = TComPtr<IOleInPlaceActiveObject>::Share(active);
}

namespace {

// A document's address as the decision reads it: exactly the control's text, or, where that cannot be
// read or is no well-formed text, an address that names no document.
std::string DocumentText(const std::optional<std::wstring>& url) {
  constexpr const char* kUnreadable = "unreadable:";
  if (!url) return kUnreadable;
  return ExactUtf8(*url).value_or(kUnreadable);
}

std::vector<std::string> DocumentTexts(const std::vector<std::optional<std::wstring>>& urls) {
  std::vector<std::string> texts;
  texts.reserve(urls.size());
  for (const auto& url : urls) texts.push_back(DocumentText(url));
  return texts;
}

}  // namespace

// BeforeNavigate2 names the frame that navigates, never the document that asked: a script may aim a
// navigation at any frame of the view, the top one included, through `top.location`, `target` or a
// frame's `location`. So every document the view shows counts as one that may have asked.
TNavigationSource TWin32BrowserView::SourceOf(IDispatch* frame) {
  TNavigationSource source;
  source.StartDocument = FStartDocument;
  // Without a frame object the source stays unknown, and unknown sources command nothing.
  if (!frame) return source;
  const bool isTop = SameObject(frame, FBrowser.Get());
  source.TopFrame = isTop;
  const TComPtr<IDispatch> holder = isTop ? TComPtr<IDispatch>() : HolderOf(frame);
  // A browser object that no document holds is a top frame of its own.
  IDispatch* top = isTop || holder ? FBrowser.Get() : frame;
  // The frame's document is the one the frame shows now, before this navigation replaces it.
  source.FrameDocument = DocumentText(ReadLocationUrl(frame));
  source.TopDocument = DocumentText(ReadLocationUrl(top));
  // A frame without a document of its own yet is its holder's: a frame that a web page makes inside
  // the disc's page has no say.
  if (HasNoDocumentOfItsOwn(source.FrameDocument) && !isTop)
    source.ContainerDocument = DocumentText(ContainerUrlOf(frame));
  auto documents = DocumentsOf(FBrowser.Get());
  // The frames beside the navigating one are read through its own holder as well, so that they count
  // even where the walk down from the top does not reach them.
  const auto more = holder                  ? DocumentsInside(holder.Get())
                    : top != FBrowser.Get() ? DocumentsOf(top)
                                            : decltype(documents)();
  documents.insert(documents.end(), more.begin(), more.end());
  source.PossibleAskers = DocumentTexts(documents);
  return source;
}

bool TWin32BrowserView::BeforeNavigate2(IDispatch* frame, const std::wstring& url) noexcept {
  return FEventRaiser.BeforeNavigate([&] { return TNavigation{WideToUtf8(url), SourceOf(frame)}; });
}

void TWin32BrowserView::NavigateComplete2(IDispatch* frame) {
  if (SameObject(frame, FBrowser.Get())) ZoomToDpi();
  // The first document the top frame shows once the dialog has asked for its start page is that page.
  if (!FStartRequested || !FStartDocument.empty() || !SameObject(frame, FBrowser.Get())) return;
  if (const auto url = ReadLocationUrl(FBrowser.Get())) FStartDocument = ExactUtf8(*url).value_or("");
}

// The control marks each window that follows a click or key press of the user's, and the first one that
// a click or key press asks for: the windows a page asks for after that first one, in the same script,
// follow the same gesture. A window that says it follows one before any first was seen follows none.
// The control's own window never opens (the sink cancels it).
void TWin32BrowserView::NewWindow3(const std::wstring& url, DWORD flags) noexcept {
  const bool userAsked = (flags & NWMF_USERINITED) != 0;
  if (userAsked && (flags & NWMF_FIRST)) ++FUserRequests;
  FEventRaiser.NewWindow([&] {
    return TNewWindowRequest{.Url = WideToUtf8(url), .UserGesture = userAsked ? FUserRequests : 0};
  });
}

// The engine does not say which document asks for a script dialog or a print window: the source names
// the top document, and every document the view shows as one that may have asked. A login is a web
// server's, asked for by no document the view could name.
bool TWin32BrowserView::EngineWindowRequested(TEngineWindow window, IDispatch* asker) noexcept {
  return FEventRaiser.EngineWindowRequested(window, [&] {
    if (window == TEngineWindow::Login) return TNavigationSource{};
    return SourceOf(asker ? asker : FBrowser.Get());
  });
}

bool TWin32BrowserView::PreTranslate(MSG& message) {
  // Keys typed inside the page go to the engine first (Tab between links, Enter on a link).
  if (!FActive || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  if (!IsChild(FPanel.Window(), message.hwnd)) return false;
  return FActive->TranslateAccelerator(&message) == S_OK;
}

void TWin32BrowserView::Navigate2(const std::string& location) {
  if (!FBrowser) throw TToolkitFailure(ComErrorText(E_UNEXPECTED));
  FStartRequested = true;
  TBstr url = AllocBstr(Utf8ToWide(location));
  if (!url) throw TToolkitFailure(ComErrorText(E_OUTOFMEMORY));
  TVariant target = TVariant::Text(std::move(url));
  TVariant none;
  const HRESULT result = FBrowser->Navigate2(target.Get(), none.Get(), none.Get(), none.Get(), none.Get());
  if (FAILED(result)) throw TToolkitFailure(ComErrorText(result));
}

}  // namespace welcome::win32
