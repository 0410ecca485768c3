#pragma once

// The welcome dialog's form description: the window, its panel and the browser view, with every
// setting that differs from the toolkit's defaults and that a back end acts on.

#include "platform/FormDescription.h"

namespace welcome {

inline constexpr TFormDescription kDvdWelcomeDlgForm{
    .Caption = "Install Program",
    .DesignClientWidth = 812,
    .DesignClientHeight = 631,
    .KeyPreview = true,
};

inline constexpr TPanelDescription kPanel1{
    .Bounds = {.Left = 0, .Top = 0, .Width = 800, .Height = 614},
};

// Images, videos and background sounds are fetched, and no behaviour runs (its store writes to the
// user's profile); no help menu, no scroll bars and no drops.
inline constexpr TBrowserViewDescription kWb1{
    .Bounds = {.Left = 0, .Top = 0, .Width = 800, .Height = 614},
    .DownloadOptions = kDownloadImages | kDownloadVideos | kDownloadBackgroundSounds | kDownloadNoBehaviors,
    .UserInterfaceOptions = kHostNoHelpMenu | kHostNoScrollBars,
    .FpExceptions = false,
    .AcceptsDrops = false,
};

}  // namespace welcome
