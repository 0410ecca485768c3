#include "dialog/DiscLayout.h"
#include "dialog/DiscText.h"
#include "dialog/LineList.h"
#include "dialog/dvdunit1.h"
#include "util/FileUtils.h"

namespace welcome {

void TDvdWelcomeDlg::ReadDiscSettings() {
  const std::string path = DiscPath(FProgramFolder, kSettingsPath);
  if (!SafeFileExists(FDesktop, path)) return;

  TLineList settings;
  if (!settings.LoadFromFile(path)) return;

  // Discs made for one Windows code page must read the same where the launcher speaks UTF-8.
  if (const std::string title = settings.Value(kTitleKey); !title.empty())
    FForm->SetCaption(ProcessTextOf(title, FCodePages));
  if (const std::string app = settings.Value(kAppKey); !app.empty())
    InstallAppName = ProcessTextOf(app, FCodePages);
  if (const std::string extra = settings.Value(kExtraKey); !extra.empty())
    InstallExtraName = ProcessTextOf(extra, FCodePages);
}

}  // namespace welcome
