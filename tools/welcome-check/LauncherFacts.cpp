#include "LauncherFacts.h"

#include <algorithm>

#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "dialog/dvdunit1.h"

namespace welcome::check {

TLauncherFacts LearnLauncherFacts(const std::string& discFolder,
                                  const std::vector<std::string>& userLanguages,
                                  std::shared_ptr<const TSettingsRead> settings) {
  if (!settings) settings = ReadSettingsOnce(discFolder);
  // The installer names live for the launcher's whole run; each disc checked starts from the defaults
  // just as each launcher start does.
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;

  THeadlessToolkit toolkit;
  toolkit.Languages = userLanguages;
  ServeSettings(toolkit, settings);
  TDvdWelcomeDlg dialog(toolkit, discFolder);
  if (toolkit.MainForm != nullptr) toolkit.MainForm->Show();
  TLauncherFacts facts{.Caption = dialog.Form().Caption(),
                       .InstallAppName = InstallAppName,
                       .InstallExtraName = InstallExtraName,
                       .StartPage = dialog.StartPage(),
                       .Settings = settings};
  facts.InstallersOn[static_cast<size_t>(toolkit.PlaysSystem)] = {InstallAppName, InstallExtraName};

  // Every other system's launcher, each on its own dialog.
  for (const TDiscProfile& profile : kDiscProfiles) {
    if (profile.System == toolkit.PlaysSystem) continue;
    InstallAppName = kDefaultInstallAppName;
    InstallExtraName = kDefaultInstallExtraName;
    THeadlessToolkit other;
    other.PlaysSystem = profile.System;
    ServeSettings(other, settings);
    const TDvdWelcomeDlg otherDialog(other, discFolder);
    facts.InstallersOn[static_cast<size_t>(profile.System)] = {InstallAppName, InstallExtraName};
  }
  InstallAppName = facts.InstallAppName;
  InstallExtraName = facts.InstallExtraName;
  return facts;
}

const std::string& TLauncherFacts::InstallerName(std::string_view key, TDiscSystem system) const {
  const TInstallers& installers = InstallersOn[static_cast<size_t>(system)];
  return key == kExtraKey ? installers.Extra : installers.App;
}

const TDesktopCall* TDialogAnswer::Request(TDesktopCall::TKind kind) const {
  const auto found = std::find_if(Requests.begin(), Requests.end(),
                                  [kind](const TDesktopCall& call) { return call.Kind == kind; });
  return found == Requests.end() ? nullptr : &*found;
}

TDialogAnswer AskTheDialog(const std::string& discFolder, const std::string& url, TDiscSystem system,
                           const std::shared_ptr<const TSettingsRead>& settings) {
  // Another dialog on the same disc reads the same settings; the names are put back all the same.
  const std::string appName = InstallAppName;
  const std::string extraName = InstallExtraName;
  TDialogAnswer answer;
  {
    THeadlessToolkit toolkit;
    toolkit.PlaysSystem = system;
    ServeSettings(toolkit, settings);
    TDvdWelcomeDlg dialog(toolkit, discFolder);
    answer.Cancelled = dialog.HandlePageCommand(url);
    for (auto& call : toolkit.RecordingDesktop.Calls)
      if (call.Kind != TDesktopCall::TKind::IsConnected) answer.Requests.push_back(std::move(call));
    answer.Closed = toolkit.MainForm != nullptr && toolkit.MainForm->Closed;
  }
  InstallAppName = appName;
  InstallExtraName = extraName;
  return answer;
}

}  // namespace welcome::check
