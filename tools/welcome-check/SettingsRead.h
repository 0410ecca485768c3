#pragma once

#include <cerrno>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::check {

// The disc's settings file as the launcher reads it (up to its first NUL, no further than the bound the
// launcher reads), read once for a whole check: every dialog the checker asks and every settings
// finding see the same bytes, however many commands the pages hold.
struct TSettingsRead {
  std::string Path{};  // full path, as the dialog names it
  // Its text, or why it could not be read; a file that is not there is not opened at all.
  TResult<TTextRead> Read = ErrnoFailure("stat", ENOENT);
};

// The folder ends with a separator, as the launcher's own folder does.
std::shared_ptr<const TSettingsRead> ReadSettingsOnce(const std::string& discFolder);

// The toolkit's dialogs take the settings from the read instead of the disc; other files they read
// from the disc.
void ServeSettings(THeadlessToolkit& toolkit, const std::shared_ptr<const TSettingsRead>& settings);

}  // namespace welcome::check
