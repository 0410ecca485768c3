#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Toolkit.h"

namespace welcome {

inline constexpr const char* kSingleInstanceName = "TessalineMutex_tsHelpViewer";
inline constexpr const char* kApplicationTitle = "Welcome";

// The launcher's whole life: refuse to run beside another copy, set up the application, show the
// welcome dialog and run the message loop until it closes. Answers why the launcher could not start or
// went on no further, in one line; nothing when it ran or gave way to a running copy. The toolkit
// factory answers a working toolkit or throws (TToolkitFailure) when the toolkit cannot start.
std::optional<std::string> RunWelcome(const std::function<std::unique_ptr<TToolkit>()>& initialiseToolkit);

}  // namespace welcome
