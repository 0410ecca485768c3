#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/DesktopServices.h"

namespace welcome {

// Runs an event handler from a toolkit callback. Whatever escapes the handler is reported the way the
// application reports its errors, in an error box captioned with the application title, and goes no
// further: no exception may unwind through C or COM frames.
template <class Handler>
void RunHandler(TDesktopServices& desktop, TWindowHandle owner, const std::string& applicationTitle,
                Handler&& handler) noexcept {
  try {
    try {
      std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
      desktop.MessageBox(owner, error.what(), applicationTitle, TMessageIcon::Error);
    } catch (...) {
      desktop.MessageBox(owner, "Unexpected error", applicationTitle, TMessageIcon::Error);
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): the error box itself failed; nothing is left to tell
  }
}

}  // namespace welcome
