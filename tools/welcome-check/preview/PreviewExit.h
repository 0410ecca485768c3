#pragma once

// How welcome-preview ends when it cannot show the pages, as welcome-check reads it.

namespace welcome::preview {

inline constexpr int kPreviewCannotStart = 3;  // no display, no temporary folder, a bad argument
inline constexpr int kPreviewNoEngine = 4;     // the browser engine cannot be loaded or lacks a function
// What the system's loader answers for a program whose libraries (GTK, say) are not installed.
inline constexpr int kLoaderMissingLibraries = 127;

}  // namespace welcome::preview
