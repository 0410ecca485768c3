#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsRead.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::check {

// What the launcher itself settles on for a disc, learnt by creating the real dialog on the in-memory
// toolkit and showing it once.
struct TLauncherFacts {
  std::string Caption{};
  // The installers of the first dialog, the one the toolkit plays by default (the Windows launcher).
  std::string InstallAppName{};
  std::string InstallExtraName{};
  std::string StartPage{};  // full path
  // The installers each system's launcher starts, at the system's number: its own keys' names, or the
  // same as the shared keys'.
  struct TInstallers {
    std::string App{};
    std::string Extra{};
  };
  std::array<TInstallers, kDiscSystemCount> InstallersOn{};
  // The settings file these facts come from, for every later dialog on the disc.
  std::shared_ptr<const TSettingsRead> Settings{};

  // The installer name that the settings key (App or Extra) comes to for the system's launcher.
  const std::string& InstallerName(std::string_view key, TDiscSystem system) const;
};

// The folder must end with a separator, as the launcher's own folder does. The user's languages are
// named as the system names them; with none, the facts are those every user shares. Without a settings
// read the disc's settings file is read here.
TLauncherFacts LearnLauncherFacts(const std::string& discFolder,
                                  const std::vector<std::string>& userLanguages = {},
                                  std::shared_ptr<const TSettingsRead> settings = nullptr);

// What the launcher's dialog does when its view is about to navigate to an address, on a computer
// that is online: whether it cancels the navigation, what it asks of the desktop, and whether it
// closes.
struct TDialogAnswer {
  bool Cancelled = false;
  std::vector<TDesktopCall> Requests{};  // in order; the connection query is left out
  bool Closed = false;

  // The first request of the kind, or nothing when there is none.
  const TDesktopCall* Request(TDesktopCall::TKind kind) const;
};

// The Windows launcher's dialog unless the Linux one is asked for; it reads the settings the read holds,
// else the disc's file.
TDialogAnswer AskTheDialog(const std::string& discFolder, const std::string& url,
                           TDiscSystem system = TDiscSystem::Windows,
                           const std::shared_ptr<const TSettingsRead>& settings = nullptr);

}  // namespace welcome::check
