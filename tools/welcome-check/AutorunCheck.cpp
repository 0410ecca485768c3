#include "AutorunCheck.h"

#include <utility>
#include <vector>

#include "DiscFileRead.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "ProgramKind.h"
#include "TextMatch.h"
#include "dialog/DiscProfiles.h"
#include "dialog/LineList.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

// The systems whose desktops read autorun.inf and run the starter: each finds the file and what it starts
// as its row says, in any letter case or by the exact name alone.
constexpr const TDiscProfile& kInfSystem = ProfileOf(TDiscSystem::Windows);
constexpr const TDiscProfile& kStarterSystem = ProfileOf(TDiscSystem::Linux);
constexpr std::string_view kAutorunFile = kInfSystem.AutorunFile;
constexpr std::string_view kLinuxAutorun = kStarterSystem.AutorunFile;

// The program an "open=" or "shellexecute=" line starts: its first word, or the quoted path.
std::string ProgramOf(std::string_view command) {
  command = TrimBlanks(command);
  if (command.starts_with('"')) {
    command.remove_prefix(1);
    return std::string(command.substr(0, command.find('"')));
  }
  return std::string(command.substr(0, command.find_first_of(" \t")));
}

// The [autorun] section's open= and shellexecute= lines: their number and the program each names.
struct TAutorunLine {
  int Number = 0;
  std::string Program{};
};

std::vector<TAutorunLine> ProgramLines(const std::string& text) {
  TLineList lines;
  lines.SetText(text);
  std::vector<TAutorunLine> programs;
  bool inAutorun = false;
  for (size_t i = 0; i < lines.Lines().size(); ++i) {
    const auto line = TrimBlanks(lines.Lines()[i]);
    if (line.starts_with('[')) {
      inAutorun = LowerAscii(line).starts_with("[autorun]");
      continue;
    }
    const auto equals = line.find('=');
    if (!inAutorun || equals == std::string_view::npos) continue;
    const std::string key = LowerAscii(TrimBlanks(line.substr(0, equals)));
    if (key == "open" || key == "shellexecute")
      programs.push_back({static_cast<int>(i) + 1, ProgramOf(line.substr(equals + 1))});
  }
  return programs;
}

// The program as Windows finds it, with either kind of slash.
TDiscLookup LookUpProgram(const fs::path& discRoot, const std::string& program) {
  std::string relative = program;
  for (auto& c : relative)
    if (c == '\\') c = '/';
  return LookUpOnDisc(discRoot, (discRoot / relative).lexically_normal());
}

// The program a shell script starts from its own folder: the first "./name" outside a comment.
std::string ScriptProgram(const std::string& text) {
  TLineList lines;
  lines.SetText(text);
  for (const auto& raw : lines.Lines()) {
    const auto line = TrimBlanks(raw);
    if (line.starts_with('#')) continue;
    const auto at = line.find("./");
    if (at == std::string_view::npos || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t' &&
                                         line[at - 1] != '"' && line[at - 1] != '\''))
      continue;
    const auto name = line.substr(at + 2);
    return std::string(name.substr(0, name.find_first_of(" \t\"';&|")));
  }
  return {};
}

}  // namespace

std::string AutorunProgram(const fs::path& discRoot) {
  const TDiscLookup lookup = LookUpOnDisc(discRoot, discRoot / kAutorunFile);
  if (!FindsOn(kInfSystem, lookup.State) || lookup.Folder) return {};
  const auto read = ReadTextUpToNul(lookup.Found.string());
  if (!read) return {};
  for (const auto& line : ProgramLines(read->Text)) {
    const TDiscLookup target = LookUpProgram(discRoot, line.Program);
    if (!line.Program.empty() && !target.Folder && FindsOn(kInfSystem, target.State))
      return DiscRelative(discRoot, target.Found);
  }
  return {};
}

namespace {

// The findings about one autorun file, all in the files part of the report.
class TAutorunFindings {
 public:
  TAutorunFindings(TCheckReport& report, std::string_view file) : FReport(report), FFile(file) {}

  void Add(TSeverity severity, int line, std::string message, bool unchecked = false) const {
    FReport.Findings.push_back({.Severity = severity,
                                .Area = TArea::Files,
                                .File = FFile,
                                .Line = line,
                                .Message = std::move(message),
                                .Unchecked = unchecked});
  }

 private:
  TCheckReport& FReport;
  std::string FFile;
};

void ReportNoLinuxAutorun(const fs::path& discRoot, const TDiscLookup& lookup, const std::string& launcher,
                          TDiscFile& file, const TAutorunFindings& findings) {
  if (lookup.State == TDiscLookup::TState::Unreadable) {
    file.Unreadable = true;
    findings.Add(TSeverity::Error, 0, "could not look for autorun: " + WhyUnreadable(discRoot, lookup), true);
    return;
  }
  findings.Add(TSeverity::Info, 0,
               "there is no autorun: Linux desktops do not offer to start " + launcher +
                   " when the disc is inserted; the kit's disc folder has one");
}

// A desktop offers the starter only when it may run it and knows how to.
void JudgeLinuxStarter(const TProgramFacts& facts, TDiscFile& file, const TAutorunFindings& findings) {
  if (!facts.Executable) {
    file.State = "no permission to run";
    file.StateSeverity = TSeverity::Warning;
    findings.Add(
        TSeverity::Warning, 0,
        "autorun has no permission to run, so Linux desktops do not offer it when the disc is inserted; "
        "fix: chmod +x autorun, and keep the permissions when the disc is made (Rock Ridge)");
  } else if (facts.Kind != TProgramKind::Script && facts.Kind != TProgramKind::LinuxProgram) {
    file.State = "no program";
    file.StateSeverity = TSeverity::Warning;
    findings.Add(TSeverity::Warning, 0,
                 "autorun is " + DescribeKind(facts.Kind) +
                     ": a desktop cannot run it; make it a script that starts with #!/bin/sh");
  }
}

// The program the starter runs from the disc's root, when it names one.
void JudgeStarterProgram(const fs::path& discRoot, const std::string& launcher, const std::string& program,
                         TDiscFile& file, const TAutorunFindings& findings) {
  if (program.empty()) {
    file.Note = "starts a program when the disc is inserted";
    return;
  }
  const TDiscLookup target = LookUpOnDisc(discRoot, discRoot / program);
  if (!FindsOn(kStarterSystem, target.State) || target.Folder) {
    if (file.State.empty()) {
      file.State = "starts nothing";
      file.StateSeverity = TSeverity::Warning;
    }
    findings.Add(TSeverity::Warning, 0,
                 "autorun starts " + InQuotes("./" + program) + ", which is not on the disc" +
                     (launcher == program ? std::string() : "; the Linux launcher is " + launcher));
    return;
  }
  file.Note = "starts " + program + " when the disc is inserted";
}

// Whether Windows finds the program an open= or shellexecute= line names; a finding when it does not, or
// when the line starts something other than the launcher.
bool JudgeProgramLine(const fs::path& discRoot, const std::string& launcher, const TAutorunLine& line,
                      const TAutorunFindings& findings) {
  const auto& [number, program] = line;
  const TDiscLookup target = LookUpProgram(discRoot, program);
  const bool found = !program.empty() && !target.Folder && target.State != TDiscLookup::TState::Missing;
  if (program.empty()) {
    findings.Add(TSeverity::Warning, number, "this line of autorun.inf names no program");
  } else if (target.State == TDiscLookup::TState::Missing || target.Folder) {
    findings.Add(
        TSeverity::Warning, number,
        "autorun.inf starts " + InQuotes(program) + ", which is not on the disc; fix: open=" + launcher);
  } else if (LowerAscii(target.Found.filename().string()) !=
             LowerAscii(fs::path(launcher).filename().string())) {
    findings.Add(TSeverity::Info, number, "autorun.inf starts " + InQuotes(program) + ", not " + launcher);
  }
  return found;
}

// What autorun.inf's program lines start, as a whole.
void JudgeProgramLines(const fs::path& discRoot, const std::string& launcher, const std::string& text,
                       TDiscFile& file, const TAutorunFindings& findings) {
  const std::vector<TAutorunLine> programs = ProgramLines(text);
  bool starts = false;
  bool fails = programs.empty();
  for (const auto& line : programs) {
    const bool found = JudgeProgramLine(discRoot, launcher, line, findings);
    starts = starts || found;
    fails = fails || !found;
  }
  if (programs.empty())
    findings.Add(
        TSeverity::Warning, 0,
        "autorun.inf names no program to start (an open= line in its [autorun] section); fix: open=" +
            launcher);
  if (fails) {
    file.State = starts ? "names a missing program" : "starts nothing";
    file.StateSeverity = TSeverity::Warning;
  }
  if (starts) file.Note = "starts a program when the disc is inserted";
}

}  // namespace

void CheckLinuxAutorun(const fs::path& discRoot, const std::string& launcher, TCheckReport& report) {
  const TAutorunFindings findings(report, kLinuxAutorun);
  const TDiscLookup lookup = LookUpOnDisc(discRoot, discRoot / kLinuxAutorun);
  report.Files.push_back(
      {.Role = RoleOn(kStarterSystem.System, "autorun"), .Path = std::string(kLinuxAutorun)});
  TDiscFile& file = report.Files.back();
  if (!FindsOn(kStarterSystem, lookup.State) || lookup.Folder) {
    ReportNoLinuxAutorun(discRoot, lookup, launcher, file, findings);
    return;
  }
  const TProgramFacts facts = InspectProgram(lookup.Found.string());
  // A starter is a few lines; one beyond the bound is not read, and the report says why.
  const auto read = facts.Kind == TProgramKind::Unreadable
                        ? TResult<std::string>(TFailure("open", facts.Reason))
                        : ReadDiscFile(lookup.Found.string(), kScriptSizeBound, "a script");
  if (!read) {
    file.Unreadable = true;
    findings.Add(TSeverity::Error, 0, "could not read autorun (" + read.Failure().Reason() + ")", true);
    return;
  }
  file.Present = true;
  file.Kind = DescribeKind(facts.Kind);
  JudgeLinuxStarter(facts, file, findings);
  JudgeStarterProgram(discRoot, launcher, ScriptProgram(*read), file, findings);
}

void CheckAutorun(const fs::path& discRoot, const std::string& launcher, TCheckReport& report) {
  const TAutorunFindings findings(report, kAutorunFile);
  const TDiscLookup lookup = LookUpOnDisc(discRoot, discRoot / kAutorunFile);
  report.Files.push_back({.Role = "autorun", .Path = std::string(kAutorunFile)});
  TDiscFile& file = report.Files.back();
  if ((lookup.State != TDiscLookup::TState::Unreadable && !FindsOn(kInfSystem, lookup.State)) ||
      lookup.Folder) {
    findings.Add(TSeverity::Info, 0,
                 "there is no autorun.inf: Windows does not offer to start " + launcher +
                     " when the disc is inserted");
    return;
  }
  const auto read = lookup.State == TDiscLookup::TState::Unreadable
                        ? TResult<TTextRead>(TFailure("stat", lookup.Reason))
                        : ReadTextUpToNul(lookup.Found.string());
  if (!read) {
    file.Unreadable = true;
    findings.Add(TSeverity::Error, 0, "could not read autorun.inf (" + read.Failure().Reason() + ")", true);
    return;
  }
  file.Present = true;
  if (lookup.Found.filename() != kAutorunFile) file.FoundAs = DiscRelative(discRoot, lookup.Found);
  JudgeProgramLines(discRoot, launcher, read->Text, file, findings);
}

}  // namespace welcome::check
