#include "LauncherFacts.h"

#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::check {

TLauncherFacts LearnLauncherFacts(const std::string& discFolder) {
  // The installer names live for the launcher's whole run; each disc checked starts from the defaults
  // just as each launcher start does.
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;

  THeadlessToolkit toolkit;
  TDvdWelcomeDlg dialog(toolkit, discFolder);
  if (toolkit.MainForm != nullptr) toolkit.MainForm->Show();
  return {.Caption = dialog.Form().Caption(),
          .InstallAppName = InstallAppName,
          .InstallExtraName = InstallExtraName,
          .StartPage = dialog.StartPage()};
}

}  // namespace welcome::check
