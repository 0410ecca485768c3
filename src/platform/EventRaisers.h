#pragma once

// How every back end raises the toolkit's events from its own callbacks, so that each does it the same
// way: through the handler guard, with the form as the owner of the error box.

#include <cstdint>
#include <string>
#include <utility>

#include "platform/RunHandler.h"
#include "platform/Toolkit.h"

namespace welcome {

// Runs the handlers of one form and of the views on it: whatever escapes one goes to the application's
// error box over the form.
class THandlerGuard {
 public:
  THandlerGuard(const TForm& form, TDesktopServices& desktop, const std::string& applicationTitle)
      : FForm(form), FDesktop(desktop), FApplicationTitle(applicationTitle) {}

  template <class Handler>
  void Run(Handler&& handler) const noexcept {
    RunHandler(FDesktop, FForm.Handle(), FApplicationTitle, std::forward<Handler>(handler));
  }
  TDesktopServices& Desktop() const { return FDesktop; }

 private:
  const TForm& FForm;
  TDesktopServices& FDesktop;
  const std::string& FApplicationTitle;
};

// A form's events: the show event once, on the first show; a key press only with key preview on.
class TFormEventRaiser {
 public:
  TFormEventRaiser(const TForm& form, const TFormDescription& description, TFormEvents& events,
                   TDesktopServices& desktop, const std::string& applicationTitle)
      : FGuard(form, desktop, applicationTitle), FEvents(events), FKeyPreview(description.KeyPreview) {}

  const THandlerGuard& Guard() const { return FGuard; }
  bool Shown() const { return FShown; }

  // Runs FormShow the first time the form is shown; answers whether this was the first time.
  bool FirstShow() {
    if (FShown) return false;
    FShown = true;
    FGuard.Run([this] { FEvents.FormShow(); });
    return true;
  }

  // A key pressed while the focus is on one of the form's own windows. Answers the key code as the
  // handler left it, 0 when the handler took the key away from the focused window.
  std::uint16_t KeyDown(std::uint16_t key) {
    if (!FKeyPreview) return key;
    FGuard.Run([&] { FEvents.FormKeyDown(key); });
    return key;
  }

 private:
  THandlerGuard FGuard;
  TFormEvents& FEvents;
  bool FKeyPreview;
  bool FShown = false;
};

// A navigation as a view reports it to the before-navigate event.
struct TNavigation {
  std::string Url;
  TNavigationSource Source;
};

// A browser view's events, guarded as the events of the form it is on.
class TBrowserEventRaiser {
 public:
  TBrowserEventRaiser(const THandlerGuard& formGuard, TBrowserEvents& events)
      : FGuard(formGuard), FEvents(events) {}

  const THandlerGuard& Guard() const { return FGuard; }

  // Raises before-navigate for what `navigation` answers, which runs inside the guard too: reading the
  // URL and its source from the engine can fail. Answers whether the navigation is cancelled, as the
  // handler left the flag, also when it failed part of the way.
  template <class Navigation>
  bool BeforeNavigate(Navigation&& navigation) const noexcept {
    bool cancel = false;
    FGuard.Run([&] {
      const TNavigation raised = std::forward<Navigation>(navigation)();
      FEvents.BeforeNavigate(raised.Url, raised.Source, cancel);
    });
    return cancel;
  }

  // Raises new-window for what `request` answers, inside the guard as before-navigate.
  template <class Request>
  void NewWindow(Request&& request) const noexcept {
    FGuard.Run([&] { FEvents.NewWindow(std::forward<Request>(request)()); });
  }
  // The requests the handler answers: refused when the handler fails.
  template <class Source>
  bool EngineWindowRequested(TEngineWindow window, Source&& source) const noexcept {
    return Allows([&] { return FEvents.EngineWindowRequested(window, std::forward<Source>(source)()); });
  }
  bool PermissionRequested(const std::string& permission) const noexcept {
    return Allows([&] { return FEvents.PermissionRequested(permission); });
  }
  bool FullscreenRequested() const noexcept {
    return Allows([&] { return FEvents.FullscreenRequested(); });
  }

 private:
  template <class Answer>
  bool Allows(Answer&& answer) const noexcept {
    bool allowed = false;
    FGuard.Run([&] { allowed = std::forward<Answer>(answer)(); });
    return allowed;
  }

  THandlerGuard FGuard;
  TBrowserEvents& FEvents;
};

}  // namespace welcome
