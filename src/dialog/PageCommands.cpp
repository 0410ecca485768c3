#include "dialog/dvdunit1.h"

namespace welcome {

std::string PageCommandArgument(std::string_view url, std::string_view prefix) {
  const auto found = url.find(prefix);
  if (found == std::string_view::npos) return {};
  const auto start = found + prefix.size();
  // The end is the first "')" of the whole URL, not the first one after the prefix.
  const auto end = url.find(kCommandEnd);
  if (end == std::string_view::npos || end <= start) return {};
  return std::string(url.substr(start, end - start));
}

void TDvdWelcomeDlg::wb1BeforeNavigate2(const std::string& url, bool& cancel) {
  if (HandlePageCommand(url)) cancel = true;
}

bool TDvdWelcomeDlg::HandleWebLinkCommand(const std::string& url) {
  if (url.find(kWebLinkPrefix) == std::string::npos) return false;
  if (url.find(kCommandEnd) == std::string::npos) return false;
  OpenWebLink(FDesktop, FForm->Handle(), PageCommandArgument(url, kWebLinkPrefix));
  return true;
}

bool TDvdWelcomeDlg::HandlePageCommand(const std::string& url) {
  if (url.find("javascript") == std::string::npos) return false;
  if (HandleWebLinkCommand(url)) return true;

  const bool hasEnd = url.find(kCommandEnd) != std::string::npos;
  if (url.find(kLessonPrefix) != std::string::npos) {
    if (hasEnd) PlayLesson(PageCommandArgument(url, kLessonPrefix));
    return true;
  }
  if (url.find(kDoitPrefix) == std::string::npos) return false;

  const std::string word = hasEnd ? PageCommandArgument(url, kDoitPrefix) : std::string();
  if (word == "VIEW_EULA") {
    ViewLicence();
  } else if (word == "INSTALL_APP") {
    RunInstaller(InstallAppName);
  } else if (word == "INSTALL_EXTRA") {
    RunInstaller(InstallExtraName);
  }
  return true;
}

}  // namespace welcome
