#pragma once

#include "platform/glib/GObjectPtr.h"

namespace welcome {

// The launcher writes no file anywhere, but the libraries below the browser engine keep caches of
// their own in the user's home and runtime folders unless told otherwise. Sets, in this process's
// environment (inherited by the engine's helper processes), what keeps each of them from writing.
// Must run before the toolkit starts. Answers the environment as it was before: the user's own, which
// the programs the launcher starts get.
TGStrvPtr KeepEngineFromWritingFiles();

// The launcher's own windows (the file and colour choosers a disc page may open) keep their settings
// (last folder, sort order, custom colours) through GSettings, which a desktop stores in the user's
// home. This process keeps them in memory instead, for as long as it runs; the engine's helpers and
// the programs the launcher starts keep the user's own settings store.
void KeepPreferencesInMemory();

}  // namespace welcome
