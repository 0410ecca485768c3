#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "dialog/DiscText.h"
#include "dialog/LineList.h"
#include "dialog/SafeFileExists.h"
#include "dialog/dvdunit1.h"
#include "util/FileUtils.h"

namespace welcome {
namespace {

// The caption for the user's languages, tried in order, else the one for everybody. An empty value
// counts as absent, here as for every key.
std::string TitleFor(const TLineList& settings, const std::vector<std::string>& languageTags) {
  for (const auto& tag : languageTags)
    if (std::string title = settings.Value(LanguageTitleKey(tag)); !title.empty()) return title;
  return settings.Value(kTitleKey);
}

// The first of the keys with a value: a system's own installer, else the one every system shares.
std::string InstallerValue(const TLineList& settings, TInstallerKeys keys) {
  if (!keys.Own.empty())
    if (std::string own = settings.Value(keys.Own); !own.empty()) return own;
  return settings.Value(keys.Shared);
}

}  // namespace

void TDvdWelcomeDlg::ReadDiscSettings() {
  const std::string path = DiscPath(FProgramFolder, kSettingsPath);
  if (!SafeFileExists(FDesktop, path)) return;

  TLineList settings;
  if (!ReadSettingsLines(FDesktop, path, kMostSettingsBytes, settings)) return;

  // Discs made for one Windows code page must read the same where the launcher speaks UTF-8.
  if (const std::string title = TitleFor(settings, FLanguageTags); !title.empty())
    FForm->SetCaption(ProcessTextOf(title, FCodePages));
  if (const std::string app = InstallerValue(settings, InstallerKeysOf(kAppKey, FSystem)); !app.empty())
    InstallAppName = ProcessTextOf(app, FCodePages);
  if (const std::string extra = InstallerValue(settings, InstallerKeysOf(kExtraKey, FSystem)); !extra.empty())
    InstallExtraName = ProcessTextOf(extra, FCodePages);
}

// The one failure that the dialog drops without a word, and only the settings read runs inside the
// catch: a broken settings file must never keep the dialog from appearing. Whatever the read had
// applied before it failed stays, the rest keeps its default.
void TDvdWelcomeDlg::ReadDiscSettingsOrKeepDefaults() noexcept {
  try {
    ReadDiscSettings();
  } catch (...) {  // NOLINT(bugprone-empty-catch): the defaults stay, as a disc without settings has them
  }
}

}  // namespace welcome
