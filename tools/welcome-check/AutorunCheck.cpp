#include "AutorunCheck.h"

#include <utility>

#include "DiscLinks.h"
#include "DiscLookup.h"
#include "TextMatch.h"
#include "dialog/LineList.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAutorunFile = "autorun.inf";

// The program an "open=" or "shellexecute=" line starts: its first word, or the quoted path.
std::string ProgramOf(std::string_view command) {
  command = TrimBlanks(command);
  if (command.starts_with('"')) {
    command.remove_prefix(1);
    return std::string(command.substr(0, command.find('"')));
  }
  return std::string(command.substr(0, command.find_first_of(" \t")));
}

}  // namespace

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
  std::string text;
  if (lookup.State == TDiscLookup::TState::Unreadable || !ReadTextUpToNul(lookup.Found.string(), text)) {
    file.Unreadable = true;
    add(TSeverity::Error, 0,
        "could not read autorun.inf (" +
            (lookup.State == TDiscLookup::TState::Unreadable ? lookup.Reason : LastSystemError()) + ")",
        true);
    return;
  }
  file.Present = true;
  if (lookup.Found.filename() != kAutorunFile) file.FoundAs = DiscRelative(discRoot, lookup.Found);

  TLineList lines;
  lines.SetText(text);
  bool inAutorun = false;
  int named = 0;
  for (size_t i = 0; i < lines.Lines().size(); ++i) {
    const auto line = TrimBlanks(lines.Lines()[i]);
    const int number = static_cast<int>(i) + 1;
    if (line.starts_with('[')) {
      inAutorun = LowerAscii(line).starts_with("[autorun]");
      continue;
    }
    const auto equals = line.find('=');
    if (!inAutorun || equals == std::string_view::npos) continue;
    const std::string key = LowerAscii(TrimBlanks(line.substr(0, equals)));
    if (key != "open" && key != "shellexecute") continue;
    ++named;
    const std::string program = ProgramOf(line.substr(equals + 1));
    std::string relative = program;
    for (auto& c : relative)
      if (c == '\\') c = '/';
    const TDiscLookup target = LookUpOnDisc(discRoot, (discRoot / relative).lexically_normal());
    if (program.empty())
      add(TSeverity::Warning, number, "this line of autorun.inf names no program");
    else if (target.State == TDiscLookup::TState::Missing || target.Folder)
      add(TSeverity::Warning, number,
          "autorun.inf starts " + InQuotes(program) + ", which is not on the disc");
    else if (LowerAscii(fs::path(relative).filename().string()) != LowerAscii(launcher))
      add(TSeverity::Info, number, "autorun.inf starts " + InQuotes(program) + ", not " + launcher);
  }
  if (named == 0)
    add(TSeverity::Warning, 0,
        "autorun.inf names no program to start (an open= line in its [autorun] section)");
  file.Note = named > 0 ? "starts a program when the disc is inserted" : "";
}

}  // namespace welcome::check
