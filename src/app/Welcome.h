#pragma once

#include <functional>
#include <memory>

#include "platform/Forms.h"

namespace welcome {

inline constexpr const char* kSingleInstanceName = "TessalineMutex_tsHelpViewer";
inline constexpr const char* kApplicationTitle = "Welcome";

// The launcher's whole life: refuse to run beside another copy, set up the application, show the
// welcome dialog and run the message loop until it closes. The exit code is 0 on every path.
int RunWelcome(const std::function<std::unique_ptr<TToolkit>()>& initialiseToolkit);

}  // namespace welcome
