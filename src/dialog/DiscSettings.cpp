#include "dialog/LineList.h"
#include "dialog/dvdunit1.h"
#include "util/FileUtils.h"

namespace welcome {

void TDvdWelcomeDlg::ReadDiscSettings() {
  const std::string path = DiscPath(FProgramFolder, "System\\info.ini");
  if (!SafeFileExists(FDesktop, path)) return;

  TLineList settings;
  if (!settings.LoadFromFile(path)) return;

  if (std::string title = settings.Value("Title"); !title.empty()) FForm->SetCaption(title);
  if (std::string app = settings.Value("App"); !app.empty()) InstallAppName = std::move(app);
  if (std::string extra = settings.Value("Extra"); !extra.empty()) InstallExtraName = std::move(extra);
}

}  // namespace welcome
