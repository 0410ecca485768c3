#pragma once

// The welcome dialog's form description: the window, its panel and the browser view, with every
// setting that differs from the toolkit's defaults.

#include "platform/FormDescription.h"

namespace welcome {

// Download control: images, videos and background sounds are fetched; nothing else is restricted.
inline constexpr unsigned DLCTL_DLIMAGES = 0x10;
inline constexpr unsigned DLCTL_VIDEOS = 0x20;
inline constexpr unsigned DLCTL_BGSOUNDS = 0x40;
// Host user-interface flags: no help menu, no scroll bars.
inline constexpr unsigned DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x2;
inline constexpr unsigned DOCHOSTUIFLAG_SCROLL_NO = 0x8;

inline constexpr TFormDescription kDvdWelcomeDlgForm{
    .Name = "DvdWelcomeDlg",
    .Caption = "Install Program",
    .DesignLeft = 396,
    .DesignTop = 338,
    .DesignClientWidth = 812,
    .DesignClientHeight = 631,
    .KeyPreview = true,
    .Scaled = false,
    .Font = {.Name = "MS Sans Serif", .Height = -11},
};

inline constexpr TPanelDescription kPanel1{
    .Name = "Panel1",
    .Bounds = {.Left = 0, .Top = 0, .Width = 800, .Height = 614},
};

inline constexpr TBrowserViewDescription kWb1{
    .Name = "wb1",
    .Bounds = {.Left = 0, .Top = 0, .Width = 800, .Height = 614},
    .TabStop = false,
    .DownloadOptions = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS,
    .UserInterfaceOptions = DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_SCROLL_NO,
    .PrintOptions = {.MarginLeft = 0.75,
                     .MarginRight = 0.75,
                     .MarginTop = 0.75,
                     .MarginBottom = 0.75,
                     .Header = "&w&bPage &p of &P",
                     .Footer = "&u&b&d",
                     .HtmlHeader = "<HTML></HTML>",
                     .Portrait = true},
    .ReplaceCaption = false,
    .EnableDDE = false,
    .FpExceptions = false,
};

}  // namespace welcome
