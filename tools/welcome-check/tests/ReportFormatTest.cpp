#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "CheckCommandLine.h"
#include "CheckReport.h"
#include "JsonReport.h"
#include "TextReport.h"
#include "dialog/DiscProfiles.h"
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
  // Command is an index into Commands, here the entry pushed just above, and it is what ties this
  // warning to that command in the text report.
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
  // Text that is not UTF-8 as a whole is read as Windows-1252, as the launchers read it, every byte.
  EXPECT_EQ(json["settings"][0]["value"], "Caf\xC3\xA9 \"7\"\\\t\xC3\x83\xC2\xA9") << text;
  EXPECT_EQ(json["schema_version"], 3);
  EXPECT_EQ(json["commands"][0]["cancelled"], true);
  EXPECT_EQ(json["findings"][0]["severity"], "warning");
  EXPECT_EQ(json["findings"][0]["area"], "pages");
  EXPECT_EQ(json["exit_code"], 1);
}

// Each system's --target word is its row's, and the JSON report names the target by it again; "both"
// is every system.
TEST(ReportFormat, EachSystemsTargetWordIsReadAndNamedBack) {
  const auto parse = [](std::string option) {
    std::string program = "welcome-check";
    std::string disc = "disc";
    std::array<char*, 3> argv = {program.data(), option.data(), disc.data()};
    TCheckCommandLine commandLine;
    std::string error;
    EXPECT_TRUE(ParseCheckCommandLine(static_cast<int>(argv.size()), argv.data(), commandLine, error))
        << option << ": " << error;
    return commandLine.Options.Target;
  };
  for (const TDiscProfile& profile : kDiscProfiles) {
    const TCheckTarget target = parse("--target=" + std::string(profile.TargetWord));
    EXPECT_EQ(target, TargetOn(profile.System)) << profile.Name;
    for (const TDiscProfile& other : kDiscProfiles)
      EXPECT_EQ(Holds(target, other.System), other.System == profile.System) << profile.Name;
    TCheckReport report = SmallReport();
    report.Target = target;
    EXPECT_EQ(nlohmann::json::parse(FormatJsonReport(report))["target"], profile.TargetWord);
  }
  const TCheckTarget every = parse("--target=both");
  for (const TDiscProfile& profile : kDiscProfiles) EXPECT_TRUE(Holds(every, profile.System)) << profile.Name;
  EXPECT_EQ(nlohmann::json::parse(FormatJsonReport(SmallReport()))["target"], "both");
}

// A caption saved in Windows-1252 reads in both reports as both launchers show it: the bytes past
// Latin-1's letters (0x96 an en dash, 0x99 the trade mark sign) are that code page's.
TEST(ReportFormat, EightBitSettingsReadAsTheLaunchersReadThem) {
  TCheckReport report = SmallReport();
  report.Settings[0].Value = "Einrichtung f\xFCr B\xFCro\x99 \x96 2";
  report.Settings[0].LineText = "Title=" + report.Settings[0].Value;
  const std::string shown = "Einrichtung f\xC3\xBCr B\xC3\xBCro\xE2\x84\xA2 \xE2\x80\x93 2";
  EXPECT_EQ(nlohmann::json::parse(FormatJsonReport(report))["settings"][0]["value"], shown);
  const std::string plain = FormatTextReport(report, false);
  EXPECT_NE(plain.find("\"" + shown + "\""), std::string::npos) << plain;
  EXPECT_NE(plain.find("from line 1: Title=" + shown), std::string::npos) << plain;
}

TEST(ReportFormat, TextShowsTheCommandWithItsOutcomeAndFindingAndColoursOnlyWhenAsked) {
  const std::string plain = FormatTextReport(SmallReport(), false);
  // The three literals join into one needle, so the command, its outcome and its finding must
  // follow each other directly, with exactly this indent.
  EXPECT_NE(plain.find("line 3     a href  javascript:ts_doit('VIEW_EULA')\n"
                       "               -> opens the licence eula.rtf\n"
                       "               warning  a warning\n"),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("0 errors, 1 warning, 0 notes"), std::string::npos);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  // The reset code comes right after the severity word, before the message starts.
  EXPECT_NE(FormatTextReport(SmallReport(), true).find("\x1b[1;33mwarning\x1b[0m"), std::string::npos);
}

// Findings are gathered settings first, then pages, then files; the one-line form reads as a
// compiler's log does, by file and line, with the whole disc's findings first.
TEST(ReportFormat, FindingLinesAreInFileAndLineOrder) {
  TCheckReport report;
  report.Disc = "/d/";
  const auto add = [&report](TSeverity severity, const std::string& file, int line, const std::string& text) {
    report.Findings.push_back({.Severity = severity, .File = file, .Line = line, .Message = text});
  };
  add(TSeverity::Error, "b.html", 10, "b10");
  add(TSeverity::Warning, "a.html", 7, "a7");
  add(TSeverity::Info, "b.html", 2, "b2 note");
  // Shares file and line with the note added before it. The note is still expected first, so ties
  // keep the order of adding and severity does not lift the error.
  add(TSeverity::Error, "b.html", 2, "b2 error");
  add(TSeverity::Warning, "", 0, "whole disc");
  add(TSeverity::Error, "a.html", 0, "a0");
  EXPECT_EQ(FormatFindingLines(report, false, true),
            "/d/: warning: whole disc\n"
            "/d/a.html: error: a0\n"
            "/d/a.html:7: warning: a7\n"
            "/d/b.html:2: note: b2 note\n"
            "/d/b.html:2: error: b2 error\n"
            "/d/b.html:10: error: b10\n");
  // Only the third argument differs from the call above: the note disappears and the other lines
  // keep their order.
  EXPECT_EQ(FormatFindingLines(report, false, false),
            "/d/: warning: whole disc\n"
            "/d/a.html: error: a0\n"
            "/d/a.html:7: warning: a7\n"
            "/d/b.html:2: error: b2 error\n"
            "/d/b.html:10: error: b10\n");
}

// Findings pile up in one report and ExitCode is asked again after each. The last step holds a
// note, a warning and an error and gives 2, so the worst one decides, not their number.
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
