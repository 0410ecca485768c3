// Feeds arbitrary navigation URLs to the dialog and checks that every request it makes of the desktop
// is one that the URL text itself asked for.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzDisc.h"
#include "FuzzText.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"
#include "util/AsciiText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Whether the URL names a lesson whose Windows-1252 reading is the argument.
bool HoldsLegacyLesson(std::string_view url, std::string_view argument) {
  for (size_t start = url.find(welcome::kLessonPrefix); start != std::string_view::npos;
       start = url.find(welcome::kLessonPrefix, start + 1)) {
    const std::string_view rest = url.substr(start + welcome::kLessonPrefix.size());
    for (size_t end = rest.find("')"); end != std::string_view::npos; end = rest.find("')", end + 1))
      if (welcome::fuzz::Windows1252AsUtf8(rest.substr(0, end)) == argument) return true;
  }
  return false;
}

// A mail link made from the URL's own: only the fields a message needs, each an escaped value, so that
// nothing in it can read as one more field to a mail program.
bool MailLinkFrom(std::string_view url, std::string_view target) {
  if (!target.starts_with("mailto:") || !Contains(welcome::LowerAscii(url), "mailto:")) return false;
  if (target.find_first_of(";# +") != std::string_view::npos) return false;
  const size_t query = target.find('?');
  if (query == std::string_view::npos) return true;
  for (std::string_view rest = target.substr(query + 1);;) {
    const std::string_view field = rest.substr(0, rest.find('&'));
    const std::string_view name = field.substr(0, field.find('='));
    if (name != "to" && name != "cc" && name != "bcc" && name != "subject" && name != "body") return false;
    if (field.find_first_of("?=", name.size() + 1) != std::string_view::npos) return false;
    if (field.size() == rest.size()) return true;
    rest.remove_prefix(field.size() + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace welcome;
  static const bool discReady = [] {
    fuzz::WriteDiscFile("Install\\Install.exe", "");
    fuzz::WriteDiscFile("Install\\Install_Extra.exe", "");
    fuzz::WriteDiscFile("System\\Coursetta.exe", "");
    return true;
  }();
  Require(discReady);
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;

  const std::string url(reinterpret_cast<const char*>(data), size);
  THeadlessToolkit toolkit;
  TDvdWelcomeDlg dialog(toolkit, fuzz::FuzzDiscFolder());
  toolkit.RecordingDesktop.Connected = size % 2 == 0;
  toolkit.View->Document = "file://" + fuzz::FuzzDiscFolder() + "Help/Welcome/index.html";
  const bool cancelled = toolkit.View->BeforeNavigate(url);
  const auto& calls = toolkit.RecordingDesktop.Calls;

  // A file: address may name a disc file that is no web page, which goes to the desktop's viewer; every
  // other address without a command is left to the view.
  const bool fileUrl = StartsWithIgnoringCase(url, "file:");
  if (!fileUrl) {
    if (!Contains(url, "javascript")) Require(!cancelled && calls.empty());
    if (!Contains(url, kWebLinkPrefix) && !Contains(url, kLessonPrefix) && !Contains(url, kDoitPrefix))
      Require(!cancelled && calls.empty());
    if (!Contains(url, kCommandEnd)) Require(calls.empty());
  }
  Require(calls.size() <= 2);
  for (const auto& call : calls) {
    switch (call.Kind) {
      case TDesktopCall::TKind::ShellOpen: {
        const std::string_view target = call.Target;
        const bool installer = target == fuzz::FuzzDiscFolder() + "Install/Install.exe" ||
                               target == fuzz::FuzzDiscFolder() + "Install/Install_Extra.exe";
        // A document word opens only the file its row names.
        const bool document = std::any_of(kPageCommands.begin(), kPageCommands.end(), [&](const auto& row) {
          return row.NeedKind == TNeedKind::Document &&
                 target == fuzz::FuzzDiscFolder() + std::string(row.Need);
        });
        if (fileUrl && call.Item == TShellItem::Document && target.starts_with(fuzz::FuzzDiscFolder())) {
          Require(cancelled && calls.size() == 1 && !toolkit.MainForm->Closed);
          break;
        }
        const bool link = Contains(url, target) ||
                          (target.starts_with("http://") && Contains(url, target.substr(7))) ||
                          MailLinkFrom(url, target);
        Require(installer || document || link);
        Require(installer == toolkit.MainForm->Closed);
        break;
      }
      case TDesktopCall::TKind::RunProgram: {
        Require(call.Target == fuzz::FuzzDiscFolder() + "System/Coursetta.exe");
        // The argument is the URL's own text, or, where that was no UTF-8, the same bytes read as
        // Windows-1252 (the headless toolkit's legacy code page).
        const std::string& argument = call.Arguments;
        Require(Contains(url, std::string(kLessonPrefix) + argument + "')") ||
                HoldsLegacyLesson(url, argument));
        break;
      }
      case TDesktopCall::TKind::MessageBox:
        Require(call.Caption == "Warning" && !toolkit.RecordingDesktop.Connected);
        break;
      case TDesktopCall::TKind::IsConnected:
        break;
    }
  }
  return 0;
}
