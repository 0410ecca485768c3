#include <array>

#include "dialog/DiscLayout.h"
#include "dialog/DiscText.h"
#include "dialog/LineList.h"
#include "dialog/dvdunit1.h"
#include "util/FileUtils.h"

namespace welcome {

std::string InstallAppName = kDefaultInstallAppName;
std::string InstallExtraName = kDefaultInstallExtraName;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && TLineList::SameKey(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsInternetConnected(TDesktopServices& desktop) { return desktop.IsConnected(); }

std::string WebLinkToOpen(const std::string& link) {
  // Any site shown in the view can send a web-link command, so only web and mail addresses go to the
  // shell: anything else (a local program, a UNC path, a file: URL, another scheme) could start code.
  constexpr std::array<std::string_view, 3> kOpenSchemes = {"http:", "https:", "mailto:"};
  for (const auto scheme : kOpenSchemes)
    if (StartsWithIgnoringCase(link, scheme)) return link;
  // The Windows shell opens "www.example.com" as a web address, and pages rely on it.
  if (StartsWithIgnoringCase(link, "www.")) return "http://" + link;
  return {};
}

void OpenWebLink(TDesktopServices& desktop, TWindowHandle owner, const std::string& link) {
  if (link.empty()) return;
  const std::string target = WebLinkToOpen(link);
  if (target.empty()) return;
  if (IsInternetConnected(desktop)) {
    desktop.ShellOpen(nullptr, "open", target, TShowMode::ShowNormal);
    return;
  }
  desktop.MessageBox(owner,
                     "Internet Connection Required...\rPlease connect to the Internet and try again\r" + link,
                     "Warning", TMessageIcon::Exclamation);
}

void TDvdWelcomeDlg::ViewLicence() {
  FDesktop.ShellOpen(FForm->Handle(), "Open", DiscPath(FProgramFolder, kLicencePath), TShowMode::Show);
}

void TDvdWelcomeDlg::RunInstaller(const std::string& name) {
  const std::string path = InstallerPath(FProgramFolder, name);
  if (!FileExists(path)) return;
  FDesktop.ShellOpen(nullptr, "open", path, TShowMode::Show);
  FForm->Close();
}

void TDvdWelcomeDlg::PlayLesson(const std::string& lesson) {
  if (lesson.empty()) return;
  const std::string player = FindLessonPlayer(FProgramFolder);
  if (player.empty()) {
    FDesktop.MessageBox(FForm->Handle(), "Unable to find lesson player", "Error", TMessageIcon::Error);
    return;
  }
  // The lesson argument is appended as it came, only read as the process's text: pages may pass
  // several words to the player.
  FDesktop.RunCommandLine("\"" + player + "\" " + ProcessTextOf(lesson, FCodePages), TShowMode::Show);
}

}  // namespace welcome
