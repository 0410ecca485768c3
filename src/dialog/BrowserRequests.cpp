#include "dialog/ActingScope.h"
#include "dialog/NavigationSource.h"
#include "dialog/dvdunit1.h"

namespace welcome {

// A web page that a page opens in a window of its own goes to the user's browser, as the page would
// open it anywhere; the launcher shows no other window than its dialog. A page opens one for each
// click or key press of the user, never by itself: a page that asks for many at once, or from a
// timer, gets the first of them at most.
void TDvdWelcomeDlg::NewWindow(const TNewWindowRequest& request) {
  if (request.UserGesture == 0 || request.UserGesture == FGestureOfLastWindow) return;
  FGestureOfLastWindow = request.UserGesture;
  if (!MayAct()) return;
  const std::string address = NewWindowWebAddress(request.Url);
  if (address.empty()) return;
  const TActingScope acting(FActing);
  FDesktop.ShellOpen(nullptr, "open", address, TShowMode::ShowNormal, TShellItem::Link);
}

// The print window, the choosers and the login box open over the dialog for the disc's own documents
// only, and not while an action runs or once an installer has closed the dialog.
bool TDvdWelcomeDlg::EngineWindowRequested(TEngineWindow /*window*/, const TNavigationSource& source) {
  return MayAct() && IsDiscSource(source, FProgramFolder);
}

// A welcome page needs no location, notification, camera or clipboard: whatever a page asks
// permission for is refused without asking the user.
bool TDvdWelcomeDlg::PermissionRequested(const std::string& /*permission*/) { return false; }

// The dialog keeps its fixed size: no page takes the screen.
bool TDvdWelcomeDlg::FullscreenRequested() { return false; }

}  // namespace welcome
