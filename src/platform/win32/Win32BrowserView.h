#pragma once

#include <cstdint>
#include <string>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/win32/BrowserSite.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Handles.h"

namespace welcome::win32 {

// The system WebBrowser control, in place inside a panel.
// The view is the owner of its control's site and event sink, and answers them as such. A control that
// cannot be created ends the launcher's start (TToolkitFailure) with the reason.
class TWin32BrowserView final : public TBrowserView,
                                public TBrowserSiteOwner,
                                private TMessageFilter,
                                private TDpiFollower {
 public:
  TWin32BrowserView(TWin32Panel& panel, const TBrowserViewDescription& description, TBrowserEvents& events);
  ~TWin32BrowserView() override;
  TWin32BrowserView(const TWin32BrowserView&) = delete;
  TWin32BrowserView& operator=(const TWin32BrowserView&) = delete;

  void Navigate2(const std::string& location) override;

 private:
  // Puts the control in place and connects its events. Throws nothing: answers the HRESULT of the first
  // call that failed, E_OUTOFMEMORY where memory ran out.
  HRESULT Embed();
  void Unembed();
  // The control over the view's bounds at the dialog's density.
  void PlaceControl();

  HWND ParentWindow() override { return FPanel.Window(); }
  HWND FrameWindow() override { return FPanel.Form().Window(); }
  RECT ViewBounds() override;
  DWORD HostFlags() override { return FHostFlags; }
  DWORD DownloadControl() override { return FDownloadControl; }
  void SetActiveObject(IOleInPlaceActiveObject* active) override;
  bool BeforeNavigate2(IDispatch* frame, const std::wstring& url) noexcept override;
  void NewWindow3(const std::wstring& url, DWORD flags) noexcept override;
  bool EngineWindowRequested(TEngineWindow window, IDispatch* asker) noexcept override;
  void NavigateComplete2(IDispatch* frame) override;
  TNavigationSource SourceOf(IDispatch* frame);
  bool PreTranslate(MSG& message) override;
  void DpiChanged() override;
  void ZoomToDpi();

  TWin32Panel& FPanel;
  TBrowserEventRaiser FEventRaiser;
  TBounds FBounds;
  DWORD FHostFlags;
  DWORD FDownloadControl;
  bool FAcceptsDrops;
  // The start page's address in the control's own words, once the control has shown it.
  std::string FStartDocument;
  bool FStartRequested = false;
  // The clicks and key presses of the user's that have asked for a window so far.
  std::uint64_t FUserRequests = 0;
  // Set once the page has been zoomed away from the engine's own choice, the system's density.
  bool FZoomed = false;

  TComPtr<TBrowserFrame> FFrame;
  TComPtr<TBrowserSite> FSite;
  TComPtr<TBrowserEventSink> FSink;
  TComPtr<IOleObject> FObject;
  TComPtr<IWebBrowser2> FBrowser;
  TComPtr<IOleInPlaceActiveObject> FActive;
  TAdvice FAdvice;
};

}  // namespace welcome::win32
