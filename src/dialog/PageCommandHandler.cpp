#include <utility>

#include "dialog/ActingScope.h"
#include "dialog/DiscDocuments.h"
#include "dialog/DiscLayout.h"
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
  ViewDiscFile(route.Path);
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
      if (const TPageCommandRow* word = DoitWordRow(match.Argument)) RunDoitAction(*word);
      break;
    case TPageCommand::WebLink:
    case TPageCommand::None:
      break;
  }
  return match.Handled;
}

void TDvdWelcomeDlg::RunDoitAction(const TPageCommandRow& word) {
  switch (word.NeedKind) {
    case TNeedKind::Document:
      ViewDiscFile(word.Need);
      break;
    case TNeedKind::Installer:
      RunInstaller(word.Need == kExtraKey ? InstallExtraName : InstallAppName);
      break;
    case TNeedKind::Nothing:
    case TNeedKind::LessonPlayer:
      break;
  }
}

}  // namespace welcome
