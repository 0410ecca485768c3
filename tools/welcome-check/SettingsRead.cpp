#include "SettingsRead.h"

#include "dialog/DiscLayout.h"
#include "util/FileUtils.h"

namespace welcome::check {

std::shared_ptr<const TSettingsRead> ReadSettingsOnce(const std::string& discFolder) {
  auto settings = std::make_shared<TSettingsRead>();
  settings->Path = DiscPath(discFolder, kSettingsPath);
  // A missing file is not opened at all, as the launcher asks first whether it is there. The launcher
  // reads one byte beyond its bound, which tells a file that ends there from one that goes on; 16-bit
  // text shows in its first two bytes.
  if (FileExists(settings->Path)) settings->Read = ReadTextUpToNul(settings->Path, kMostSettingsBytes + 1);
  return settings;
}

void ServeSettings(THeadlessToolkit& toolkit, const std::shared_ptr<const TSettingsRead>& settings) {
  if (!settings) return;
  TRecordingDesktop& desktop = toolkit.RecordingDesktop;
  desktop.TextReader = [settings, &desktop](const std::string& path, size_t most, std::string& text) {
    // Other files from the disc, as every desktop reads them.
    if (path != settings->Path) return desktop.TDesktopServices::ReadDiscText(path, most, text);
    if (!settings->Read) return false;
    // The text ends at its first NUL already; the bound is the reader's, as the launcher reads.
    text = settings->Read->Text.substr(0, most);
    return true;
  };
}

}  // namespace welcome::check
