#include <string>

#include <nlohmann/json.hpp>

#include "CheckReport.h"
#include "JsonReport.h"
#include "TextReport.h"
#include "gtest/gtest.h"

namespace welcome::check::testing {
namespace {

TCheckReport SmallReport() {
  TCheckReport report;
  report.Disc = "/media/disc/";
  report.Pages.push_back("Help/Welcome/index.html");
  // A caption in a Windows code page (0xE9 is "é" in Latin-1), quotes, a backslash and a tab.
  report.Settings.push_back(
      {.Key = "Title", .Role = "caption", .Value = "Caf\xE9 \"7\"\\\t\xC3\xA9", .Line = 1});
  report.Commands.push_back({.Page = "Help/Welcome/index.html",
                             .Line = 3,
                             .Source = "a href",
                             .Url = "javascript:ts_doit('VIEW_EULA')",
                             .Command = "ts_doit",
                             .Argument = "VIEW_EULA",
                             .Cancelled = true,
                             .Outcome = "opens the licence eula.rtf"});
  report.Findings.push_back({.Severity = TSeverity::Warning,
                             .Area = TArea::Pages,
                             .File = "Help/Welcome/index.html",
                             .Line = 3,
                             .Message = "a warning",
                             .Command = 0});
  return report;
}

TEST(ReportFormat, JsonEscapesTextAndPassesValidUtf8On) {
  const std::string text = FormatJsonReport(SmallReport());
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line for each disc";
  const auto json = nlohmann::json::parse(text);
  // The Latin-1 byte becomes its character; valid UTF-8 passes unchanged.
  EXPECT_EQ(json["settings"][0]["value"], "Caf\xC3\xA9 \"7\"\\\t\xC3\xA9") << text;
  EXPECT_EQ(json["schema_version"], 2);
  EXPECT_EQ(json["commands"][0]["cancelled"], true);
  EXPECT_EQ(json["findings"][0]["severity"], "warning");
  EXPECT_EQ(json["findings"][0]["area"], "pages");
  EXPECT_EQ(json["exit_code"], 1);
}

TEST(ReportFormat, TextShowsTheCommandWithItsOutcomeAndFindingAndColoursOnlyWhenAsked) {
  const std::string plain = FormatTextReport(SmallReport(), false);
  EXPECT_NE(plain.find("line 3     a href  javascript:ts_doit('VIEW_EULA')\n"
                       "               -> opens the licence eula.rtf\n"
                       "               warning  a warning\n"),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("0 errors, 1 warning, 0 notes"), std::string::npos);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_NE(FormatTextReport(SmallReport(), true).find("\x1b[1;33mwarning\x1b[0m"), std::string::npos);
}

TEST(ReportFormat, ExitCodeFollowsTheWorstFinding) {
  TCheckReport report;
  EXPECT_EQ(report.ExitCode(), 0);
  report.Findings.push_back({.Severity = TSeverity::Info});
  EXPECT_EQ(report.ExitCode(), 0);
  report.Findings.push_back({.Severity = TSeverity::Warning});
  EXPECT_EQ(report.ExitCode(), 1);
  report.Findings.push_back({.Severity = TSeverity::Error});
  EXPECT_EQ(report.ExitCode(), 2);
}

}  // namespace
}  // namespace welcome::check::testing
