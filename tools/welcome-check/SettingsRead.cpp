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
  toolkit.RecordingDesktop.TextReader = [settings](const std::string& path, size_t most, std::string& text) {
    if (path != settings->Path) return ReadFileStart(path, most, text);
    // The text ends at its first NUL already; the bound is the reader's, as the launcher reads.
    text = settings->Text.substr(0, most);
    return settings->Read;
  };
}

}  // namespace welcome::check
