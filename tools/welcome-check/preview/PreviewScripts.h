#pragma once

// The scripts the preview runs in each page: one that every document gets before its own scripts
// run, which notes the script errors and console errors while the page loads, and one run once the
// page has loaded, which answers, as JSON, those notes, how far the content reaches past the window
// and when the page first painted.

namespace welcome::preview {

extern const char* const kNoteErrorsScript;
extern const char* const kMeasurePageScript;

}  // namespace welcome::preview
