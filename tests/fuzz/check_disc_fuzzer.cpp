// Feeds arbitrary bytes to the checker as the start page of a one-page disc, checks the disc for both
// targets and writes its three reports: the JSON one must parse and agree with the checker's verdict.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DiscCheck.h"
#include "FuzzDisc.h"
#include "JsonReport.h"
#include "TextReport.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace welcome;
  static const bool discReady = [] {
    fuzz::WriteDiscFile("System\\info.ini", "Title=Fuzz\r\n");
    fuzz::WriteDiscFile("Install\\Install.exe", "MZ");
    fuzz::WriteDiscFile("License.txt", "licence\r\n");
    return true;
  }();
  Require(discReady);
  fuzz::WriteDiscFile("Help\\Welcome\\index.html",
                      std::string_view(reinterpret_cast<const char*>(data), size));

  const check::TCheckReport report = check::CheckDisc(fuzz::FuzzDiscFolder());
  Require(report.ExitCode() >= check::kExitClean && report.ExitCode() <= check::kExitCouldNotCheck);
  Require(!check::FormatTextReport(report, true).empty());
  check::FormatFindingLines(report, false, true);
  const auto json = nlohmann::json::parse(check::FormatJsonReport(report), nullptr, false);
  Require(!json.is_discarded() && json["exit_code"] == report.ExitCode());
  return 0;
}
