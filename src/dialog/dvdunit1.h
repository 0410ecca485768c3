#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/PageCommandUrl.h"
#include "platform/Toolkit.h"

namespace welcome {

// The installer file names below the disc's "Install" folder; the disc settings may replace them.
extern std::string InstallAppName;
extern std::string InstallExtraName;
inline constexpr const char* kDefaultInstallAppName = "Install.exe";
inline constexpr const char* kDefaultInstallExtraName = "Install_Extra.exe";

// Whether the computer is online; asked anew for every link.
bool IsInternetConnected(TDesktopServices& desktop);
// Opens a web link in the system's default handler, or warns when the computer is offline.
void OpenWebLink(TDesktopServices& desktop, TWindowHandle owner, const std::string& link);
// The link that OpenWebLink hands to the shell, or empty when the link is one it refuses to open.
std::string WebLinkToOpen(const std::string& link);
// The address that the user's browser opens for a new window a page asks for: a web address (http or
// https, with a host). Empty for any other address: such a window is refused, since the launcher shows
// no window but its dialog.
std::string NewWindowWebAddress(const std::string& url);
// The warning's text for a link that cannot be opened offline; the link stays on its one line.
std::string OfflineWarningText(const std::string& link);

// The welcome dialog: a fixed window whose browser view shows the disc's welcome page and turns the
// page's commands into disc actions.
class TDvdWelcomeDlg final : private TFormEvents, private TBrowserEvents {
 public:
  // Creates the form and its components, then runs FormCreate.
  TDvdWelcomeDlg(TToolkit& toolkit, std::string programFolder);
  ~TDvdWelcomeDlg() override;
  TDvdWelcomeDlg(const TDvdWelcomeDlg&) = delete;
  TDvdWelcomeDlg& operator=(const TDvdWelcomeDlg&) = delete;

  TForm& Form() { return *FForm; }
  const std::string& StartPage() const { return FStartPage; }

  void FormCreate();
  void FormShow() override;
  void FormKeyDown(std::uint16_t& key) override;
  void wb1BeforeNavigate2(const std::string& url, const TNavigationSource& source, bool& cancel);

  void SetStartPage(const std::string& location);
  void ReadDiscSettings();
  bool HandlePageCommand(const std::string& url);
  bool HandleWebLinkCommand(const std::string& url);
  void PlayLesson(const std::string& lesson);

 private:
  // The view's before-navigate event is handled by wb1BeforeNavigate2.
  void BeforeNavigate(const std::string& url, const TNavigationSource& source, bool& cancel) override {
    wb1BeforeNavigate2(url, source, cancel);
  }
  // What the view's pages ask for beside navigations: the dialog decides each, as it does commands.
  void NewWindow(const TNewWindowRequest& request) override;
  bool EngineWindowRequested(TEngineWindow window, const TNavigationSource& source) override;
  bool PermissionRequested(const std::string& permission) override;
  bool FullscreenRequested() override;
  // One action at a time: a command that arrives while another runs (its message box is open) or after
  // an installer has closed the dialog is cancelled and does nothing.
  bool MayAct() const { return !FActing && !FClosedByInstaller; }
  // Reads the disc settings during creation; a read that fails is dropped.
  void ReadDiscSettingsOrKeepDefaults() noexcept;
  // Does what the word's row says: opens its document or starts the installer its key names.
  void RunDoitAction(const TPageCommandRow& word);
  void RunInstaller(const std::string& name);
  // Opens a file or folder of the disc, given by its path below the program folder with "/"
  // separators, with the desktop's viewer for its type: the licence, any document a word names, and
  // the disc files that pages link to.
  void ViewDiscFile(std::string_view relative);

  TDesktopServices& FDesktop;
  const TCodePages& FCodePages;
  TDiscSystem FSystem;
  std::string FProgramFolder;
  // The user's languages in the order their pages and captions are tried.
  std::vector<std::string> FLanguageTags;
  std::unique_ptr<TForm> FForm;
  std::unique_ptr<TPanel> Panel1;
  std::unique_ptr<TBrowserView> wb1;
  std::string FStartPage;
  bool FActing = false;
  bool FClosedByInstaller = false;
  // The user's click or key press that last sent a new window to the browser.
  std::uint64_t FGestureOfLastWindow = 0;
};

}  // namespace welcome
