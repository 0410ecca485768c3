#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "dialog/DiscText.h"
#include "dialog/LineList.h"
#include "dialog/MailLink.h"
#include "dialog/dvdunit1.h"
#include "util/AsciiText.h"
#include "util/FileUtils.h"

namespace welcome {

std::string InstallAppName = kDefaultInstallAppName;
std::string InstallExtraName = kDefaultInstallExtraName;

namespace {

bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// A web address must name the host it leads to: "http:prog" or "http:///x" name none, and the shell
// would take them for files.
bool HasHost(std::string_view link, std::string_view scheme) {
  const std::string_view rest = link.substr(scheme.size());
  if (!rest.starts_with("//")) return false;
  std::string_view authority = rest.substr(2, rest.find_first_of("/?#\\", 2) - 2);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  const std::string_view host = authority.substr(0, authority.find(':'));
  return !host.empty();
}

}  // namespace

bool IsInternetConnected(TDesktopServices& desktop) { return desktop.IsConnected(); }

std::string WebLinkToOpen(const std::string& link) {
  // Only web and mail addresses leave the launcher: anything else (a local program, a UNC path, a
  // file: URL, another scheme) could start code.
  if (std::any_of(link.begin(), link.end(), IsControlCharacter)) return {};
  // The Windows shell opens "www.example.com" as a web address, and pages rely on it.
  if (StartsWithIgnoringCase(link, "www.")) return WebLinkToOpen("http://" + link);
  for (const std::string_view scheme : {std::string_view("http:"), std::string_view("https:")})
    if (StartsWithIgnoringCase(link, scheme)) return HasHost(link, scheme) ? link : std::string();
  if (StartsWithIgnoringCase(link, "mailto:")) return MailLinkToOpen(link);
  return {};
}

std::string NewWindowWebAddress(const std::string& url) {
  if (!StartsWithIgnoringCase(url, "http:") && !StartsWithIgnoringCase(url, "https:")) return {};
  return WebLinkToOpen(url);
}

std::string OfflineWarningText(const std::string& link) {
  std::string oneLine;
  std::copy_if(link.begin(), link.end(), std::back_inserter(oneLine),
               [](char c) { return !IsControlCharacter(c); });
  return "Internet Connection Required...\rPlease connect to the Internet and try again\r" + oneLine;
}

void OpenWebLink(TDesktopServices& desktop, TWindowHandle owner, const std::string& link) {
  if (link.empty()) return;
  const std::string target = WebLinkToOpen(link);
  if (target.empty()) return;
  if (IsInternetConnected(desktop)) {
    desktop.ShellOpen(nullptr, "open", target, TShowMode::ShowNormal, TShellItem::Link);
    return;
  }
  desktop.MessageBox(owner, OfflineWarningText(link), "Warning", TMessageIcon::Exclamation);
}

void TDvdWelcomeDlg::ViewDiscFile(std::string_view relative) {
  std::string path = FProgramFolder;
  for (const char c : relative) path += c == '/' ? kPathSeparator : c;
  FDesktop.ShellOpen(FForm->Handle(), "Open", path, TShowMode::Show, TShellItem::Document);
}

void TDvdWelcomeDlg::RunInstaller(const std::string& name) {
  // A name that leads out of the disc's folder names no installer of the disc: it is as good as missing.
  const std::string path = InstallerPath(FProgramFolder, name);
  if (!IsInstallerInsideDisc(name) || !FileExists(path)) return;
  FDesktop.ShellOpen(nullptr, "open", path, TShowMode::Show, TShellItem::Program);
  FClosedByInstaller = true;
  FForm->Close();
}

void TDvdWelcomeDlg::PlayLesson(const std::string& lesson) {
  if (lesson.empty()) return;
  const std::string player = FindLessonPlayer(FProgramFolder, FSystem);
  if (player.empty()) {
    FDesktop.MessageBox(FForm->Handle(), "Unable to find lesson player", "Error", TMessageIcon::Error);
    return;
  }
  // The lesson argument goes as it came, only read as the process's text: pages may pass several words
  // to the player.
  FDesktop.RunProgram(player, ProcessTextOf(lesson, FCodePages), TShowMode::Show);
}

}  // namespace welcome
