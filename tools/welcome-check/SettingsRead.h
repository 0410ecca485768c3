#pragma once

#include <memory>
#include <string>

#include "platform/headless/HeadlessToolkit.h"

namespace welcome::check {

// The disc's settings file as the launcher reads it (up to its first NUL), read once for a whole check:
// every dialog the checker asks and every settings finding see the same bytes, so a huge file costs
// one read however many commands the pages hold.
struct TSettingsRead {
  std::string Path{};  // full path, as the dialog names it
  bool Read = false;   // the file is there and could be read
  bool EndedAtNul = false;
  std::string Text{};
};

// The folder ends with a separator, as the launcher's own folder does.
std::shared_ptr<const TSettingsRead> ReadSettingsOnce(const std::string& discFolder);

// The toolkit's dialogs take the settings from the read instead of the disc; other files they read
// from the disc.
void ServeSettings(THeadlessToolkit& toolkit, const std::shared_ptr<const TSettingsRead>& settings);

}  // namespace welcome::check
