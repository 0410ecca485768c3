#include <utility>

#include "dialog/ActingScope.h"
#include "dialog/DiscDocuments.h"
#include "dialog/NavigationSource.h"
#include "dialog/PageCommandUrl.h"
#include "dialog/dvdunit1.h"

namespace welcome {

void TDvdWelcomeDlg::wb1BeforeNavigate2(const std::string& url, const TNavigationSource& source,
                                        bool& cancel) {
  // Anything but the disc's own pages commands nothing; a command it sends goes nowhere.
  if (!IsDiscSource(source, FProgramFolder)) {
    if (MatchPageCommand(url).Handled) cancel = true;
    return;
  }
  if (HandlePageCommand(url)) {
    cancel = true;
    return;
  }
  const TDiscFileRoute route = DiscFileRoute(url, source, FProgramFolder, FSystem);
  if (route.Kind == TDiscFileRoute::TKind::GoOn) return;
  cancel = true;
  if (route.Kind == TDiscFileRoute::TKind::Refuse || !MayAct()) return;
  const TActingScope acting(FActing);
  ViewDiscDocument(route.Path);
}

bool TDvdWelcomeDlg::HandleWebLinkCommand(const std::string& url) {
  const TPageCommandMatch match = MatchPageCommand(url);
  if (match.Command != TPageCommand::WebLink) return false;
  if (!MayAct()) return true;
  const TActingScope acting(FActing);
  OpenWebLink(FDesktop, FForm->Handle(), match.Argument);
  return true;
}

bool TDvdWelcomeDlg::HandlePageCommand(const std::string& url) {
  // A web link wins over the other commands, so it is asked for first.
  if (HandleWebLinkCommand(url)) return true;
  const TPageCommandMatch match = MatchPageCommand(url);
  if (!MayAct()) return match.Handled;
  const TActingScope acting(FActing);
  switch (match.Command) {
    case TPageCommand::Lesson:
      PlayLesson(match.Argument);
      break;
    case TPageCommand::Doit:
      RunDoitAction(DoitActionOf(match.Argument));
      break;
    case TPageCommand::WebLink:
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
