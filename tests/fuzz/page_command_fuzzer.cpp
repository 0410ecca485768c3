// Feeds arbitrary navigation URLs to the dialog and checks that every request it makes of the desktop
// is one that the URL text itself asked for.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzDisc.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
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
  const bool cancelled = toolkit.View->BeforeNavigate(url);
  const auto& calls = toolkit.RecordingDesktop.Calls;

  if (!Contains(url, "javascript")) Require(!cancelled && calls.empty());
  if (!Contains(url, kWebLinkPrefix) && !Contains(url, kLessonPrefix) && !Contains(url, kDoitPrefix))
    Require(!cancelled && calls.empty());
  if (!Contains(url, kCommandEnd)) Require(calls.empty());
  Require(calls.size() <= 2);
  for (const auto& call : calls) {
    switch (call.Kind) {
      case TDesktopCall::TKind::ShellOpen: {
        const std::string_view target = call.Target;
        const bool installer = target == fuzz::FuzzDiscFolder() + "Install/Install.exe" ||
                               target == fuzz::FuzzDiscFolder() + "Install/Install_Extra.exe";
        const bool licence = target == fuzz::FuzzDiscFolder() + "eula.rtf";
        const bool link =
            Contains(url, target) || (target.starts_with("http://") && Contains(url, target.substr(7)));
        Require(installer || licence || link);
        Require(installer == toolkit.MainForm->Closed);
        break;
      }
      case TDesktopCall::TKind::RunCommandLine: {
        const std::string player = "\"" + fuzz::FuzzDiscFolder() + "System/Coursetta.exe\" ";
        Require(call.Target.starts_with(player));
        Require(Contains(url, std::string(kLessonPrefix) + call.Target.substr(player.size()) + "')"));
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
