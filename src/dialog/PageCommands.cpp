#include "dialog/PageCommand.h"
#include "dialog/dvdunit1.h"

namespace welcome {

void TDvdWelcomeDlg::wb1BeforeNavigate2(const std::string& url, bool& cancel) {
  if (HandlePageCommand(url)) cancel = true;
}

bool TDvdWelcomeDlg::HandleWebLinkCommand(const std::string& url) {
  const TPageCommandMatch match = MatchPageCommand(url);
  if (match.Command != TPageCommand::WebLink) return false;
  OpenWebLink(FDesktop, FForm->Handle(), match.Argument);
  return true;
}

bool TDvdWelcomeDlg::HandlePageCommand(const std::string& url) {
  const TPageCommandMatch match = MatchPageCommand(url);
  switch (match.Command) {
    case TPageCommand::WebLink:
      OpenWebLink(FDesktop, FForm->Handle(), match.Argument);
      break;
    case TPageCommand::Lesson:
      PlayLesson(match.Argument);
      break;
    case TPageCommand::Doit:
      RunDoitAction(DoitActionOf(match.Argument));
      break;
    case TPageCommand::None:
      break;
  }
  return match.Handled;
}

void TDvdWelcomeDlg::RunDoitAction(TDoitAction action) {
  switch (action) {
    case TDoitAction::ViewEula:
      ViewLicence();
      break;
    case TDoitAction::InstallApp:
      RunInstaller(InstallAppName);
      break;
    case TDoitAction::InstallExtra:
      RunInstaller(InstallExtraName);
      break;
    case TDoitAction::None:
      break;
  }
}

}  // namespace welcome
