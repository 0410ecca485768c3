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

// Download control: what the engine fetches for a page besides the page itself (the values of the
// Windows engine's DLCTL_DLIMAGES, DLCTL_VIDEOS and DLCTL_BGSOUNDS).
inline constexpr unsigned kDownloadImages = 0x10;
inline constexpr unsigned kDownloadVideos = 0x20;
inline constexpr unsigned kDownloadBackgroundSounds = 0x40;
// DLCTL_NO_BEHAVIORS: no behaviours run (`.htc` files, and the `userData` store, which writes below
// the user's profile), so that the disc's pages make the engine write nothing.
inline constexpr unsigned kDownloadNoBehaviors = 0x8000;
// Host user-interface flags: how the engine shows a page (DOCHOSTUIFLAG_DISABLE_HELP_MENU and
// DOCHOSTUIFLAG_SCROLL_NO).
inline constexpr unsigned kHostNoHelpMenu = 0x2;
inline constexpr unsigned kHostNoScrollBars = 0x8;

struct TBrowserViewDescription {
  TBounds Bounds;
  // The disc's folder, whose documents are the view's own; the view copies what it keeps of it.
  std::string_view DiscFolder{};
  unsigned DownloadOptions = 0;       // download control, reported to the engine
  unsigned UserInterfaceOptions = 0;  // host user-interface flags, reported to the engine
  bool FpExceptions = false;          // false: the UI thread runs with floating-point exceptions masked
  // Whether the user may drop links, files or text onto the view. The engine would load whatever is
  // dropped in the page's own frame, as if the disc's page had asked for it.
  bool AcceptsDrops = false;
};

}  // namespace welcome
