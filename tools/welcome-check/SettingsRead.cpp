#include "SettingsRead.h"

#include "dialog/DiscLayout.h"
#include "util/FileUtils.h"

namespace welcome::check {

std::shared_ptr<const TSettingsRead> ReadSettingsOnce(const std::string& discFolder) {
  auto settings = std::make_shared<TSettingsRead>();
  settings->Path = DiscPath(discFolder, kSettingsPath);
  // A missing file is not opened at all, as the launcher asks first whether it is there.
  if (FileExists(settings->Path))
    settings->Read = ReadTextUpToNul(settings->Path, settings->Text, &settings->EndedAtNul);
  return settings;
}

void ServeSettings(THeadlessToolkit& toolkit, const std::shared_ptr<const TSettingsRead>& settings) {
  if (!settings) return;
  toolkit.RecordingDesktop.TextReader = [settings](const std::string& path, std::string& text) {
    if (path != settings->Path) return ReadTextUpToNul(path, text);
    text = settings->Text;
    return settings->Read;
  };
}

}  // namespace welcome::check
