#include "dialog/DiscLayout.h"
#include "dialog/LineList.h"
#include "dialog/dvdunit1.h"
#include "util/FileUtils.h"

namespace welcome {

void TDvdWelcomeDlg::ReadDiscSettings() {
  const std::string path = DiscPath(FProgramFolder, kSettingsPath);
  if (!SafeFileExists(FDesktop, path)) return;

  TLineList settings;
  if (!settings.LoadFromFile(path)) return;

  if (std::string title = settings.Value(kTitleKey); !title.empty()) FForm->SetCaption(title);
  if (std::string app = settings.Value(kAppKey); !app.empty()) InstallAppName = std::move(app);
  if (std::string extra = settings.Value(kExtraKey); !extra.empty()) InstallExtraName = std::move(extra);
}

}  // namespace welcome
