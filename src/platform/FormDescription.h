#pragma once

#include <string_view>

namespace welcome {

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Every back end reads every setting below that its kind of window or view has; a setting that no back
// end would read has no place here.
struct TFormDescription {
  std::string_view Caption;
  // The form sees a key press before the focused control does, while the focus is on one of its own
  // windows.
  bool KeyPreview = false;
};

struct TPanelDescription {
  TBounds Bounds;
};

// What the engine fetches for a page besides the page itself, and whether it runs behaviours (`.htc`
// files, and the `userData` store, which writes below the user's profile). Unset, the engine's own
// choice: all of it.
struct TPageLoads {
  bool Images = true;
  bool Videos = true;
  bool BackgroundSounds = true;
  bool Behaviors = true;
};

struct TBrowserViewDescription {
  TBounds Bounds;
  // The disc's folder, whose documents are the view's own; the view copies what it keeps of it.
  std::string_view DiscFolder{};
  TPageLoads Loads{};
  bool HelpMenu = true;       // the engine's own help, where it has one
  bool ScrollBars = true;     // the page's scroll bars where it is larger than the view
  bool FpExceptions = false;  // false: the UI thread runs with floating-point exceptions masked
  // Whether the user may drop links, files or text onto the view. The engine would load whatever is
  // dropped in the page's own frame, as if the disc's page had asked for it.
  bool AcceptsDrops = false;
};

}  // namespace welcome
