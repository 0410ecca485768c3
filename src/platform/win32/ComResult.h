#pragma once

// How the Windows back end carries the HRESULT of a call that failed: one line that returns it from a
// function answering one, one barrier that turns whatever a COM method's body throws into that method's
// HRESULT, and the TToolkitFailure a factory throws with the system's words for it.

#include <new>
#include <string>
#include <type_traits>

#include "platform/Toolkit.h"
#include "platform/win32/Win32.h"

// Returns the expression's HRESULT from the enclosing function when it is a failure.
#define WELCOME_RETURN_IF_FAILED(expression)                                                        \
  do {                                                                                              \
    if (const HRESULT welcomeFailure = (expression); FAILED(welcomeFailure)) return welcomeFailure; \
  } while (false)

namespace welcome::win32 {

// Runs the body of a COM method, which answers the method's HRESULT (or nothing, for S_OK), so that
// nothing it throws unwinds into the caller: memory that runs out answers E_OUTOFMEMORY, anything else
// E_UNEXPECTED.
template <class Body>
HRESULT CatchToHresult(Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The system's text for a failed call, as the error box shows it.
std::string ComErrorText(HRESULT result);

// Throws TToolkitFailure: what could not be done, and the system's reason for the result.
[[noreturn]] void FailWith(const std::string& what, HRESULT result);
// The same for a Windows call that has just failed and set the thread's last error.
[[noreturn]] void FailWithLastError(const std::string& what);

}  // namespace welcome::win32
