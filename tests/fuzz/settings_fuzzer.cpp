// Feeds arbitrary bytes to the dialog as its disc settings file and checks what it applies.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzDisc.h"
#include "FuzzText.h"
#include "dialog/LineList.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"
#include "util/Utf8.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The value a key should get, read line by line independently of the line list.
std::string ExpectedValue(std::string_view text, std::string_view key, std::string fallback) {
  // A NUL ends the settings text; without one, find gives npos and substr keeps everything.
  text = text.substr(0, text.find('\0'));
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    const auto eq = line.find('=');
    // The first line with the key decides, even when its value is empty: "App=" followed by
    // "App=x" gives the fallback.
    if (eq != std::string_view::npos && welcome::TLineList::SameKey(line.substr(0, eq), key))
      return eq + 1 < line.size() ? std::string(line.substr(eq + 1)) : fallback;
    if (end == std::string_view::npos) break;
    // CR LF is taken as one line end. LF CR counts as two, which adds just an empty line that
    // holds no key.
    text.remove_prefix(end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1));
  }
  return fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace welcome;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file must be in place before the dialog is constructed, because the checks below expect
  // its values to be applied by then.
  fuzz::WriteDiscFile("System\\info.ini", bytes);
  // These names are globals that outlive one input, so without the reset a name from the previous
  // input would pass for the default.
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;

  THeadlessToolkit toolkit;
  TDvdWelcomeDlg dialog(toolkit, fuzz::FuzzDiscFolder());

  Require(IsValidUtf8(bytes) == fuzz::DecodesAsUtf8(bytes));
  // The fallbacks are plain ASCII, which AsProcessText returns unchanged.
  Require(toolkit.MainForm->Caption() ==
          fuzz::AsProcessText(ExpectedValue(bytes, "Title", "Install Program")));
  Require(InstallAppName == fuzz::AsProcessText(ExpectedValue(bytes, "App", kDefaultInstallAppName)));
  Require(InstallExtraName == fuzz::AsProcessText(ExpectedValue(bytes, "Extra", kDefaultInstallExtraName)));
  Require(toolkit.RecordingDesktop.Calls.empty());
  Require(toolkit.RecordingDesktop.QuietFileTests.size() == 1);
  return 0;
}
