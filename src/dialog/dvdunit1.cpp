#include "dialog/dvdunit1.h"

#include <utility>

#include "dialog/DiscIcon.h"
#include "dialog/DiscLayout.h"
#include "dialog/LanguageTags.h"
#include "dialog/dvdunit1_form.h"
#include "util/FileUtils.h"

namespace welcome {

TDvdWelcomeDlg::TDvdWelcomeDlg(TToolkit& toolkit, std::string programFolder)
    : FDesktop(toolkit.Desktop()),
      FCodePages(toolkit.CodePages()),
      FSystem(toolkit.DiscSystem()),
      FProgramFolder(std::move(programFolder)),
      FLanguageTags(LanguageTagsToTry(toolkit.UserLanguages())) {
  FForm = toolkit.CreateForm(kDvdWelcomeDlgForm, *this);
  Panel1 = toolkit.CreatePanel(*FForm, kPanel1);
  TBrowserViewDescription wb1Description = kWb1;
  wb1Description.DiscFolder = FProgramFolder;
  wb1 = toolkit.CreateBrowserView(*Panel1, wb1Description, *this);
  FormCreate();
}

// The view goes before the panel and the panel before the form, as each lives inside the next.
TDvdWelcomeDlg::~TDvdWelcomeDlg() {
  wb1.reset();
  Panel1.reset();
  FForm.reset();
}

void TDvdWelcomeDlg::FormCreate() {
  // The client area is the panel's extent, so the form never has anything to scroll to.
  FForm->TurnAutoSizeOn();
  ReadDiscSettingsOrKeepDefaults();
  // The disc's own icon, where autorun.inf names one that can be shown, else the launcher's.
  if (const TDiscIcon icon = FindDiscIcon(FProgramFolder); !icon.Path.empty()) FForm->SetIconFile(icon.Path);
}

void TDvdWelcomeDlg::FormShow() { SetStartPage(FindStartPage(FProgramFolder, FLanguageTags)); }

void TDvdWelcomeDlg::SetStartPage(const std::string& location) {
  FStartPage = location;
  if (!FStartPage.empty()) wb1->Navigate2(FStartPage);
}

// Escape closes whatever Shift, Ctrl and Alt are doing, so the handler is not told of them.
void TDvdWelcomeDlg::FormKeyDown(std::uint16_t& key) {
  if (key == VK_ESCAPE_KEY) FForm->Close();
}

}  // namespace welcome
