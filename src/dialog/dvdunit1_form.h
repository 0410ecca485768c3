#pragma once

// The welcome dialog's form description: the window, its panel and the browser view, with every
// setting that differs from the toolkit's defaults and that a back end acts on.

#include "platform/FormDescription.h"

namespace welcome {

// The window's client area, in pixels at 96 pixels per inch (CSS pixels for the page): the panel and
// the view fill it, and the dialog sizes itself to them. Tests, benchmarks and the checker's preview
// take the size from here.
inline constexpr int kWindowClientWidth = 800;
inline constexpr int kWindowClientHeight = 614;
inline constexpr TBounds kWindowClient{
    .Left = 0, .Top = 0, .Width = kWindowClientWidth, .Height = kWindowClientHeight};

inline constexpr TFormDescription kDvdWelcomeDlgForm{
    .Caption = "Install Program",
    .KeyPreview = true,
};

inline constexpr TPanelDescription kPanel1{
    .Bounds = kWindowClient,
};

// Images, videos and background sounds are fetched, and no behaviour runs (its store writes to the
// user's profile); no help menu, no scroll bars and no drops.
inline constexpr TBrowserViewDescription kWb1{
    .Bounds = kWindowClient,
    .Loads = {.Images = true, .Videos = true, .BackgroundSounds = true, .Behaviors = false},
    .HelpMenu = false,
    .ScrollBars = false,
    .FpExceptions = false,
    .AcceptsDrops = false,
};

}  // namespace welcome
