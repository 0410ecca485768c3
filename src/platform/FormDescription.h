#pragma once

#include <string_view>

namespace welcome {

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TFontDescription {
  std::string_view Name;
  int Height = 0;  // negative: character height in pixels, as the toolkit's form files give it
};

struct TFormDescription {
  std::string_view Name;
  std::string_view Caption;
  int DesignLeft = 0;  // replaced by centring on the primary display once, when first shown
  int DesignTop = 0;
  int DesignClientWidth = 0;  // replaced by auto-size
  int DesignClientHeight = 0;
  bool KeyPreview = false;
  bool Scaled = false;
  TFontDescription Font;
};

struct TPanelDescription {
  std::string_view Name;
  TBounds Bounds;
};

struct TPrintOptions {
  double MarginLeft = 0;
  double MarginRight = 0;
  double MarginTop = 0;
  double MarginBottom = 0;
  std::string_view Header;
  std::string_view Footer;
  std::string_view HtmlHeader;
  bool Portrait = true;
};

struct TBrowserViewDescription {
  std::string_view Name;
  TBounds Bounds;
  bool TabStop = false;
  unsigned DownloadOptions = 0;       // ambient download control reported to the engine
  unsigned UserInterfaceOptions = 0;  // host user-interface flags reported to the engine
  TPrintOptions PrintOptions;
  bool ReplaceCaption = false;
  bool EnableDDE = false;
  bool FpExceptions = false;  // false: the UI thread runs with floating-point exceptions masked
};

}  // namespace welcome
