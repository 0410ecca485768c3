#pragma once

#include "platform/gtk/GObjectPtr.h"

namespace welcome {

// The launcher writes no file anywhere, but the libraries below the browser engine keep caches of
// their own in the user's home and runtime folders unless told otherwise. Sets, in this process's
// environment (inherited by the engine's helper processes), what keeps each of them from writing.
// Must run before the toolkit starts. Answers the environment as it was before: the user's own, which
// the programs the launcher starts get.
TGStrvPtr KeepEngineFromWritingFiles();

}  // namespace welcome
