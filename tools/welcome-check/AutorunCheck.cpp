#include "AutorunCheck.h"

#include <utility>
#include <vector>

#include "DiscFileRead.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "ProgramKind.h"
#include "TextMatch.h"
#include "dialog/LineList.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAutorunFile = "autorun.inf";
constexpr std::string_view kLinuxAutorun = "autorun";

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

// Windows finds the program in any letter case, with either kind of slash.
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
  if (lookup.State == TDiscLookup::TState::Missing || lookup.State == TDiscLookup::TState::Unreadable ||
      lookup.Folder)
    return {};
  const auto read = ReadTextUpToNul(lookup.Found.string());
  if (!read) return {};
  for (const auto& line : ProgramLines(read->Text)) {
    const TDiscLookup target = LookUpProgram(discRoot, line.Program);
    if (!line.Program.empty() && !target.Folder &&
        (target.State == TDiscLookup::TState::Found || target.State == TDiscLookup::TState::OtherCase))
      return DiscRelative(discRoot, target.Found);
  }
  return {};
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
void CheckLinuxAutorun(const fs::path& discRoot, const std::string& launcher, TCheckReport& report) {
  const auto add = [&report](TSeverity severity, std::string message, bool unchecked = false) {
    report.Findings.push_back({.Severity = severity,
                               .Area = TArea::Files,
                               .File = std::string(kLinuxAutorun),
                               .Message = std::move(message),
                               .Unchecked = unchecked});
  };
  // The desktop looks for the exact name.
  const TDiscLookup lookup = LookUpOnDisc(discRoot, discRoot / kLinuxAutorun);
  report.Files.push_back({.Role = "Linux autorun", .Path = std::string(kLinuxAutorun)});
  TDiscFile& file = report.Files.back();
  if (lookup.State != TDiscLookup::TState::Found || lookup.Folder) {
    if (lookup.State == TDiscLookup::TState::Unreadable) {
      file.Unreadable = true;
      add(TSeverity::Error, "could not look for autorun: " + WhyUnreadable(discRoot, lookup), true);
      return;
    }
    add(TSeverity::Info, "there is no autorun: Linux desktops do not offer to start " + launcher +
                             " when the disc is inserted; the kit's disc folder has one");
    return;
  }
  const TProgramFacts facts = InspectProgram(lookup.Found.string());
  // A starter is a few lines; one beyond the bound is not read, and the report says why.
  const auto read = facts.Kind == TProgramKind::Unreadable
                        ? TResult<std::string>(TFailure("open", facts.Reason))
                        : ReadDiscFile(lookup.Found.string(), kScriptSizeBound, "a script");
  if (!read) {
    file.Unreadable = true;
    add(TSeverity::Error, "could not read autorun (" + read.Failure().Reason() + ")", true);
    return;
  }
  const std::string& text = *read;
  file.Present = true;
  file.Kind = DescribeKind(facts.Kind);
  const std::string program = ScriptProgram(text);
  if (!facts.Executable) {
    file.State = "no permission to run";
    file.StateSeverity = TSeverity::Warning;
    add(TSeverity::Warning,
        "autorun has no permission to run, so Linux desktops do not offer it when the disc is inserted; "
        "fix: chmod +x autorun, and keep the permissions when the disc is made (Rock Ridge)");
  } else if (facts.Kind != TProgramKind::Script && facts.Kind != TProgramKind::LinuxProgram) {
    file.State = "no program";
    file.StateSeverity = TSeverity::Warning;
    add(TSeverity::Warning, "autorun is " + DescribeKind(facts.Kind) +
                                ": a desktop cannot run it; make it a script that starts with #!/bin/sh");
  }
  if (program.empty()) {
    file.Note = "starts a program when the disc is inserted";
    return;
  }
  const TDiscLookup target = LookUpOnDisc(discRoot, discRoot / program);
  if (target.State != TDiscLookup::TState::Found || target.Folder) {
    if (file.State.empty()) {
      file.State = "starts nothing";
      file.StateSeverity = TSeverity::Warning;
    }
    add(TSeverity::Warning,
        "autorun starts " + InQuotes("./" + program) + ", which is not on the disc" +
            (launcher == program ? std::string() : "; the Linux launcher is " + launcher));
    return;
  }
  file.Note = "starts " + program + " when the disc is inserted";
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
void CheckAutorun(const fs::path& discRoot, const std::string& launcher, TCheckReport& report) {
  const auto add = [&report](TSeverity severity, int line, std::string message, bool unchecked = false) {
    report.Findings.push_back({.Severity = severity,
                               .Area = TArea::Files,
                               .File = std::string(kAutorunFile),
                               .Line = line,
                               .Message = std::move(message),
                               .Unchecked = unchecked});
  };
  // Windows finds the file in any letter case.
  const TDiscLookup lookup = LookUpOnDisc(discRoot, discRoot / kAutorunFile);
  report.Files.push_back({.Role = "autorun", .Path = std::string(kAutorunFile)});
  TDiscFile& file = report.Files.back();
  if (lookup.State == TDiscLookup::TState::Missing || lookup.Folder) {
    add(TSeverity::Info, 0,
        "there is no autorun.inf: Windows does not offer to start " + launcher +
            " when the disc is inserted");
    return;
  }
  const auto read = lookup.State == TDiscLookup::TState::Unreadable
                        ? TResult<TTextRead>(TFailure("stat", lookup.Reason))
                        : ReadTextUpToNul(lookup.Found.string());
  if (!read) {
    file.Unreadable = true;
    add(TSeverity::Error, 0, "could not read autorun.inf (" + read.Failure().Reason() + ")", true);
    return;
  }
  const std::string& text = read->Text;
  file.Present = true;
  if (lookup.Found.filename() != kAutorunFile) file.FoundAs = DiscRelative(discRoot, lookup.Found);

  const std::vector<TAutorunLine> programs = ProgramLines(text);
  bool starts = false;
  bool fails = programs.empty();
  for (const auto& [number, program] : programs) {
    const TDiscLookup target = LookUpProgram(discRoot, program);
    const bool found = !program.empty() && !target.Folder && target.State != TDiscLookup::TState::Missing;
    starts = starts || found;
    fails = fails || !found;
    if (program.empty()) {
      add(TSeverity::Warning, number, "this line of autorun.inf names no program");
    } else if (target.State == TDiscLookup::TState::Missing || target.Folder) {
      add(TSeverity::Warning, number,
          "autorun.inf starts " + InQuotes(program) + ", which is not on the disc; fix: open=" + launcher);
    } else if (LowerAscii(target.Found.filename().string()) !=
               LowerAscii(fs::path(launcher).filename().string())) {
      add(TSeverity::Info, number, "autorun.inf starts " + InQuotes(program) + ", not " + launcher);
    }
  }
  if (programs.empty())
    add(TSeverity::Warning, 0,
        "autorun.inf names no program to start (an open= line in its [autorun] section); fix: open=" +
            launcher);
  if (fails) {
    file.State = starts ? "names a missing program" : "starts nothing";
    file.StateSeverity = TSeverity::Warning;
  }
  if (starts) file.Note = "starts a program when the disc is inserted";
}

}  // namespace welcome::check
