#include "FilesCheck.h"

#include <filesystem>
#include <fstream>

#include "DiscLinks.h"
#include "dialog/DiscLayout.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

// A script written for the Linux launcher must be allowed to run: it is started directly, not through a
// shell, and a disc copied without its permissions loses them.
bool IsScriptThatCannotRun(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char head[2] = {};
  if (!file.read(head, sizeof head) || head[0] != '#' || head[1] != '!') return false;
  std::error_code error;
  const auto permissions = std::filesystem::status(path, error).permissions();
  return !error && (permissions & std::filesystem::perms::owner_exec) == std::filesystem::perms::none;
}

std::string UseNote(bool present, int usedBy) {
  if (usedBy == 0) return "no page asks for it";
  const std::string commands =
      std::to_string(usedBy) + (usedBy == 1 ? " command needs it" : " commands need it");
  return present ? commands : commands + "; see the pages below";
}

}  // namespace

void CheckFiles(const std::string& discFolder, const TLauncherFacts& facts, const TNeedCounts& needs,
                TCheckReport& report) {
  const auto add = [&](const char* role, const std::string& path, TNeed need) -> TDiscFile& {
    const bool present = FileExists(path);
    const int usedBy = needs[static_cast<size_t>(need)];
    report.Files.push_back({.Role = role,
                            .Path = path.substr(discFolder.size()),
                            .Present = present,
                            .UsedBy = usedBy,
                            .Note = need == TNeed::None ? std::string() : UseNote(present, usedBy)});
    if (present && need != TNeed::None && need != TNeed::Licence && IsScriptThatCannotRun(path))
      report.Findings.push_back({.Severity = TSeverity::Warning,
                                 .Area = TArea::Files,
                                 .File = report.Files.back().Path,
                                 .Message = "the " + std::string(role) + " " + report.Files.back().Path +
                                            " is a script without permission to run: the Linux launcher "
                                            "cannot start it"});
    return report.Files.back();
  };

  TDiscFile& start = add("start page", facts.StartPage, TNeed::None);
  if (!start.Present) {
    const auto root = std::filesystem::path(discFolder).parent_path();
    const auto found = FindFileIgnoringCase(root, facts.StartPage);
    if (found.empty()) {
      report.Findings.push_back({.Severity = TSeverity::Error,
                                 .Area = TArea::Files,
                                 .File = start.Path,
                                 .Message = "the start page is missing: the launcher shows an empty window"});
    } else {
      start.Note = "found as " + DiscRelative(root, found);
      report.Findings.push_back({.Severity = TSeverity::Warning,
                                 .Area = TArea::Files,
                                 .File = start.Path,
                                 .Message = "the start page is " + DiscRelative(root, found) +
                                            ", which differs in letter case: it is found on Windows only"});
    }
  }
  add("licence", DiscPath(discFolder, kLicencePath), TNeed::Licence);
  add("main installer", InstallerPath(discFolder, facts.InstallAppName), TNeed::MainInstaller);
  add("extra installer", InstallerPath(discFolder, facts.InstallExtraName), TNeed::ExtraInstaller);

  const std::string player = FindLessonPlayer(discFolder);
  TDiscFile& lesson =
      add("lesson player", player.empty() ? DiscPath(discFolder, kLessonPlayerPaths[0]) : player,
          TNeed::LessonPlayer);
  if (player.empty()) {
    lesson.Note = "in neither " + DiscPath("", kLessonPlayerPaths[0]) + " nor " +
                  DiscPath("", kLessonPlayerPaths[1]) + "; " + lesson.Note;
    return;
  }
  for (const auto candidate : kLessonPlayerPaths) {
    const std::string path = DiscPath(discFolder, candidate);
    if (path != player && FileExists(path))
      lesson.Note = "wins over " + DiscPath("", candidate) + ", which is never used; " + lesson.Note;
  }
}

}  // namespace welcome::check
