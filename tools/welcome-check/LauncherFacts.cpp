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

std::optional<TProgramStart> ProgramStartFor(const std::string& discFolder, const std::string& url) {
  // Another dialog on the same disc reads the same settings; the names are put back all the same.
  const std::string appName = InstallAppName;
  const std::string extraName = InstallExtraName;
  THeadlessToolkit toolkit;
  std::optional<TProgramStart> start;
  {
    TDvdWelcomeDlg dialog(toolkit, discFolder);
    dialog.HandlePageCommand(url);
    for (const auto& call : toolkit.RecordingDesktop.Calls)
      if (call.Kind == TDesktopCall::TKind::RunProgram)
        start = TProgramStart{.Program = call.Target, .Arguments = call.Arguments};
  }
  InstallAppName = appName;
  InstallExtraName = extraName;
  return start;
}

}  // namespace welcome::check
