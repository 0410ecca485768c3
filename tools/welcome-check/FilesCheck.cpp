#include "FilesCheck.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "AutorunCheck.h"
#include "CommandVerdict.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "ProgramKind.h"
#include "TextMatch.h"
#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindowsLauncher = ProfileOf(TDiscSystem::Windows).LauncherFile;
constexpr std::string_view kLinuxLauncher = ProfileOf(TDiscSystem::Linux).LauncherFile;

// How a program is started, which decides what each platform needs of it.
enum class TStart {
  Page,       // shown in the view: the start page
  Document,   // opened with the desktop's default handler: the licence
  ShellOpen,  // an installer: Windows opens it by its name's extension, Linux runs it or hands it on
  Run,        // the lesson player: run as a program or not at all
  Launcher,   // the launchers themselves: run as programs by the person at the screen or the disc's starter
};

bool RunsAsProgram(TStart start) { return start == TStart::Run || start == TStart::Launcher; }

std::string UseNote(bool present, int usedBy) {
  if (usedBy == 0) return "no page asks for it";
  const std::string commands =
      std::to_string(usedBy) + (usedBy == 1 ? " command needs it" : " commands need it");
  return present ? commands : commands + "; see the pages below";
}

class TFilesChecker {
 public:
  TFilesChecker(fs::path root, const TCheckOptions& options, TCheckReport& report)
      : FRoot(std::move(root)), FOptions(options), FReport(report) {}

  void Add(TSeverity severity, const std::string& file, std::string message, bool unchecked = false) {
    FReport.Findings.push_back({.Severity = severity,
                                .Area = TArea::Files,
                                .File = file,
                                .Message = std::move(message),
                                .Unchecked = unchecked});
  }

  // Adds the file's row, says how each target finds it, and judges it as a program when it is one.
  // `platform` narrows the targets for a file that only one launcher uses.
  TDiscFile& File(const std::string& role, const fs::path& path, int usedBy, bool counted, TStart start,
                  TCheckTarget platform = TCheckTarget::Both) {
    const TDiscLookup lookup = LookUpOnDisc(FRoot, path);
    const bool present =
        (lookup.State == TDiscLookup::TState::Found || lookup.State == TDiscLookup::TState::OtherCase) &&
        !lookup.Folder;
    FReport.Files.push_back({.Role = role,
                             .Path = DiscRelative(FRoot, path),
                             .Present = present,
                             .UsedBy = usedBy,
                             .Note = counted ? UseNote(present, usedBy) : std::string()});
    TDiscFile& file = FReport.Files.back();
    if (lookup.State == TDiscLookup::TState::Unreadable) {
      file.Unreadable = true;
      Add(TSeverity::Error, file.Path,
          "could not look for the " + role + " " + file.Path + ": " + WhyUnreadable(FRoot, lookup), true);
      return file;
    }
    if (!present) return file;
    // A named pipe would keep whoever opens it waiting, a device would be read without end.
    if (!lookup.Special.empty()) {
      Add(TSeverity::Error, file.Path,
          "the " + role + " " + file.Path + " is " + lookup.Special +
              ", not a file: put the file itself on the disc");
      return file;
    }
    if (lookup.State == TDiscLookup::TState::OtherCase) {
      file.FoundAs = DiscRelative(FRoot, lookup.Found);
      // The user starts a launcher by whatever name it has; only the files it looks up must match. Each
      // command that needs a file says so already.
      if (MissesOtherCase(FOptions.Target) && platform == TCheckTarget::Both && !counted)
        Add(TSeverity::Warning, OnDisc(file),
            "the " + role + " is found only as " + file.FoundAs + ", which differs in letter case from " +
                file.Path + ": " + WorksInAnyCaseOnly(FOptions.Target));
    }
    // A program that no page asks for never runs; a launcher always does.
    if (start != TStart::Page && (!counted || usedBy > 0)) JudgeProgram(file, lookup.Found, start, platform);
    return file;
  }

 private:
  // Where an editor finds the file: its name as it lies on the disc.
  static const std::string& OnDisc(const TDiscFile& file) {
    return file.FoundAs.empty() ? file.Path : file.FoundAs;
  }

  // What one launcher does with a program: started as one, or else how it treats it instead.
  struct TTreatment {
    bool Starts = true;
    std::string Words{};  // "Windows starts it", "the Linux launcher hands it to the desktop, ..."
  };

  void JudgeProgram(TDiscFile& file, const fs::path& found, TStart start, TCheckTarget platform) {
    const TProgramFacts facts = InspectProgram(found.string());
    if (facts.Kind == TProgramKind::Unreadable) {
      file.Unreadable = true;
      Add(TSeverity::Error, OnDisc(file),
          "could not read the " + file.Role + " " + file.Path + " (" + facts.Reason + ")", true);
      return;
    }
    if (start == TStart::Document) {
      if (facts.Executable)
        Add(TSeverity::Info, OnDisc(file),
            "the " + file.Role + " " + file.Path +
                " is marked as a program; the launcher never runs it, it always opens it as a document");
      return;
    }
    file.Kind = DescribeKind(facts.Kind);
    if (facts.Kind == TProgramKind::Script || facts.Kind == TProgramKind::LinuxProgram)
      file.Kind += facts.Runs ? "" : " without permission to run";
    const std::string name = "the " + file.Role + " " + file.Path;
    const bool forWindows = Targets(FOptions, TDiscSystem::Windows) && Holds(platform, TDiscSystem::Windows);
    const bool forLinux = Targets(FOptions, TDiscSystem::Linux) && Holds(platform, TDiscSystem::Linux);
    std::vector<TTreatment> treatments;
    if (forWindows) treatments.push_back(JudgeForWindows(facts, name, file, found, start));
    file.WindowsRefuses = forWindows && !treatments.front().Starts;
    if (forLinux) treatments.push_back(JudgeForLinux(facts, name, file, start));
    // Page lines name each launcher's treatment only where one of them does not simply start it.
    if (std::any_of(treatments.begin(), treatments.end(), [](const TTreatment& t) { return !t.Starts; }))
      for (auto& treatment : treatments) file.Treatments.push_back(std::move(treatment.Words));
  }

  // The state the Files column shows: the most serious thing a target does with the file.
  void Refuse(TDiscFile& file, TSeverity severity, std::string state, const std::string& message) {
    Add(severity, OnDisc(file), message);
    if (file.State.empty() || severity > file.StateSeverity) {
      file.State = std::move(state);
      file.StateSeverity = severity;
    }
  }

  // The Windows shell opens a file by its name's extension: only .exe and .com run as programs, any
  // other goes to the program associated with it.
  TTreatment JudgeForWindows(const TProgramFacts& facts, const std::string& name, TDiscFile& file,
                             const fs::path& found, TStart start) {
    const std::string extension = LowerAscii(found.extension().string());
    const bool runs = RunsAsProgram(start) || IsProgramExtension(extension, TDiscSystem::Windows);
    if (runs && facts.Kind != TProgramKind::WindowsProgram) {
      Refuse(file, TSeverity::Error, "not a Windows program",
             name + " is " + DescribeKind(facts.Kind) + ", not a Windows program: Windows cannot run it");
      return {false, "Windows cannot run it"};
    }
    if (!runs && facts.Kind == TProgramKind::WindowsProgram) {
      Refuse(file, TSeverity::Error, "not named .exe",
             name + " is a Windows program, but its name does not end in .exe: Windows does not run it");
      return {false, "Windows does not run it, as its name does not end in .exe"};
    }
    if (!runs && extension.empty()) {
      Refuse(file, TSeverity::Warning, "no extension",
             name + " has no extension: Windows asks the user which program should open it");
      return {false, "Windows asks the user which program should open it"};
    }
    if (!runs) {
      Add(TSeverity::Info, OnDisc(file),
          name + " is " + DescribeKind(facts.Kind) +
              ": Windows opens it with the program it associates with " + extension + " files");
      return {false, "Windows opens it with the program for " + extension + " files"};
    }
    return {true, "Windows starts it"};
  }

  TTreatment JudgeForLinux(const TProgramFacts& facts, const std::string& name, TDiscFile& file,
                           TStart start) {
    // Nothing on the disc starts the launchers but themselves: without them nothing runs at all.
    const std::string cannot = start == TStart::Launcher
                                   ? "it does not start on Linux, so the disc shows nothing"
                                   : "the Linux launcher cannot start it";
    const std::string permissionFix =
        start == TStart::Launcher
            ? "; fix: chmod +x " + file.Path + ", and keep the permissions when the disc is made (Rock Ridge)"
            : std::string();
    const std::string handsOn = "the Linux launcher hands it to the desktop's default handler";
    switch (facts.Kind) {
      case TProgramKind::LinuxProgram:
      case TProgramKind::Script:
        // Started directly, never through a shell; a disc copied without its permissions loses them, and
        // the launcher then treats an installer as any other file.
        if (facts.Runs) break;
        Refuse(file, TSeverity::Warning, "no permission to run",
               name + " is " + DescribeKind(facts.Kind) + " without permission to run: " +
                   (RunsAsProgram(start) ? cannot
                                         : std::string("the Linux launcher does not start it, it hands "
                                                       "the file to the desktop's default handler")) +
                   permissionFix);
        return {false, RunsAsProgram(start) ? cannot : handsOn};
      case TProgramKind::WindowsProgram: {
        const std::string handsToDesktop =
            "the Linux launcher hands it to the desktop, which cannot run it without a Windows "
            "compatibility layer";
        Refuse(file, TSeverity::Error, "not a Linux program",
               name + " is a Windows program: " + (RunsAsProgram(start) ? cannot : handsToDesktop));
        return {false, RunsAsProgram(start) ? cannot : handsToDesktop};
      }
      case TProgramKind::None:
        if (RunsAsProgram(start)) {
          Refuse(file, TSeverity::Error, "no program",
                 name + " is no program: " +
                     (start == TStart::Launcher ? cannot : std::string("the Linux launcher starts nothing")));
          return {false, cannot};
        }
        Add(TSeverity::Info, OnDisc(file),
            name + " is no program: the Linux launcher hands it to the desktop's default handler");
        return {false, handsOn};
      case TProgramKind::Unreadable:
        break;
    }
    return {true, "the Linux launcher starts it"};
  }

  fs::path FRoot;
  const TCheckOptions& FOptions;
  TCheckReport& FReport;
};

// The lesson player each launcher of the target starts.
void CheckLessonPlayers(TFilesChecker& checker, const fs::path& discRoot, const std::string& folder,
                        const std::string& role, int lessons, const TCheckOptions& options) {
  // The first place where the Windows launcher finds the player, in the order it tries them, in whatever
  // letter case its profile finds names; one that cannot be looked for ends the search, and the report
  // says so.
  const TDiscProfile& windows = ProfileOf(TDiscSystem::Windows);
  const auto& places = windows.LessonPlayerPlaces;
  std::string player = DiscPath(folder, places[0].Path);
  for (const auto& candidate : places) {
    const TDiscLookup lookup = LookUpOnDisc(discRoot, DiscPath(folder, candidate.Path));
    if ((lookup.State == TDiscLookup::TState::Unreadable || FindsOn(windows, lookup.State)) &&
        !lookup.Folder) {
      player = DiscPath(folder, candidate.Path);
      break;
    }
  }
  // A player of the Linux launcher's own makes the Windows names Windows' alone.
  std::string linuxPlayer;
  for (const auto& place : ProfileOf(TDiscSystem::Linux).LessonPlayerPlaces)
    if (!place.MustBeProgram && FileExists(DiscPath(folder, place.Path))) {
      linuxPlayer = DiscPath(folder, place.Path);
      break;
    }
  if (!linuxPlayer.empty() && Targets(options, TDiscSystem::Linux))
    checker.File(RoleOn(TDiscSystem::Linux, role), linuxPlayer, lessons, true, TStart::Run,
                 TCheckTarget::Linux);
  if (!linuxPlayer.empty() && !Targets(options, TDiscSystem::Windows)) return;
  TDiscFile& lesson = checker.File(role, player, lessons, true, TStart::Run,
                                   linuxPlayer.empty() ? TCheckTarget::Both : TCheckTarget::Windows);
  if (!lesson.Present && !lesson.Unreadable) {
    lesson.Note = "in neither " + DiscPath("", places[0].Path) + " nor " + DiscPath("", places[1].Path) +
                  "; " + lesson.Note;
  } else if (player == DiscPath(folder, places[0].Path)) {
    const TDiscLookup other = LookUpOnDisc(discRoot, DiscPath(folder, places[1].Path));
    if (FindsOn(windows, other.State))
      lesson.Note = "wins over " + DiscPath("", places[1].Path) + ", which is never used; " + lesson.Note;
  }
}

// A disc may give a system's launcher installers of its own: each launcher is then judged by the
// installer it starts. The first system's installer keeps the plain role, for every system that starts
// the same one.
void CheckInstaller(TFilesChecker& checker, const std::string& folder, const std::string& role,
                    const TLauncherFacts& facts, std::string_view key, int usedBy,
                    const TCheckOptions& options) {
  const std::string& shared = facts.InstallerName(key, kDiscProfiles.front().System);
  unsigned sharing = 0;
  for (const TDiscProfile& profile : kDiscProfiles)
    if (facts.InstallerName(key, profile.System) == shared)
      sharing |= static_cast<unsigned>(TargetOn(profile.System));
  const auto sharers = static_cast<TCheckTarget>(sharing);
  if (sharers == TCheckTarget::Both) {
    checker.File(role, InstallerPath(folder, shared), usedBy, true, TStart::ShellOpen);
    return;
  }
  if (Overlaps(options.Target, sharers))
    checker.File(role, InstallerPath(folder, shared), usedBy, true, TStart::ShellOpen, sharers);
  for (const TDiscProfile& profile : kDiscProfiles)
    if (const std::string& own = facts.InstallerName(key, profile.System);
        own != shared && Targets(options, profile.System))
      checker.File(RoleOn(profile.System, role), InstallerPath(folder, own), usedBy, true, TStart::ShellOpen,
                   TargetOn(profile.System));
}

// The file a row of the page-command table needs, as the launchers look for it.
void CheckNeededFile(TFilesChecker& checker, const fs::path& discRoot, const std::string& folder,
                     const TLauncherFacts& facts, const TPageCommandRow& row, int usedBy,
                     const TCheckOptions& options) {
  const std::string role(row.Role);
  switch (row.NeedKind) {
    case TNeedKind::Document:
      checker.File(role, DiscPath(folder, row.Need), usedBy, true, TStart::Document);
      return;
    case TNeedKind::Installer:
      CheckInstaller(checker, folder, role, facts, row.Need, usedBy, options);
      return;
    case TNeedKind::LessonPlayer:
      CheckLessonPlayers(checker, discRoot, folder, role, usedBy, options);
      return;
    case TNeedKind::Nothing:
      return;
  }
}

int CountPageCommands(const TCheckReport& report) {
  return static_cast<int>(std::count_if(report.Commands.begin(), report.Commands.end(),
                                        [](const TCommandUse& use) { return !use.Command.empty(); }));
}

// A page command that starts a program which a target does not start says what each target does
// instead, as the Files column does. Of a file found only in other letter case, only the first words
// count, Windows's: a launcher that looks for the exact name does not find it at all, and the command
// says so already.
void FollowFileTreatments(TCheckReport& report) {
  for (auto& command : report.Commands) {
    const auto file = std::find_if(report.Files.begin(), report.Files.end(), [&command](const TDiscFile& f) {
      return !command.Needs.empty() && f.Role == command.Needs;
    });
    if (file == report.Files.end() || file->Treatments.empty()) continue;
    const bool otherCase = !file->FoundAs.empty();
    if (otherCase && !file->WindowsRefuses) continue;
    const std::string subject = "the " + file->Role + " " + file->Path;
    std::string outcome = subject;
    if (command.Needs == CommandRow(TPageCommand::Lesson).Role)
      outcome += " with " + InQuotes(command.Argument);
    outcome += ": ";
    if (const std::string onWindows = "starts " + subject + " on " + AnyCaseNames();
        otherCase && command.Outcome.starts_with(onWindows)) {
      command.Outcome = outcome + file->Treatments.front() + command.Outcome.substr(onWindows.size());
      continue;
    }
    if (!command.Outcome.starts_with("starts " + subject)) continue;
    constexpr std::string_view kCloses = ", then the launcher closes";
    const bool closes = command.Outcome.ends_with(kCloses);
    for (size_t i = 0; i < file->Treatments.size(); ++i)
      outcome += (i == 0 ? "" : "; ") + file->Treatments[i];
    // With two targets' words, the closing belongs to both.
    if (closes) outcome += file->Treatments.size() > 1 ? "; then the launcher closes" : std::string(kCloses);
    command.Outcome = outcome;
  }
}

// A missing file that a settings line names is reported at that line, not on the pages.
void PointToSettingsLines(TCheckReport& report) {
  constexpr std::string_view kSeePages = "; see the pages below";
  for (auto& file : report.Files) {
    if (file.Present || !file.Note.ends_with(kSeePages)) continue;
    for (const auto& fact : report.Settings)
      if (fact.Role == file.Role && fact.Key != "Title" && fact.Line > 0 && fact.Why.empty())
        file.Note = file.Note.substr(0, file.Note.size() - kSeePages.size()) + "; see line " +
                    std::to_string(fact.Line) + " of " + report.SettingsFile;
  }
}

// Every page command lies on a page reached from the start page.
void CheckStartPage(TFilesChecker& checker, const TLauncherFacts& facts, int pageCommands) {
  TDiscFile& start = checker.File("start page", facts.StartPage, pageCommands, false, TStart::Page);
  if (!start.Present && !start.Unreadable)
    checker.Add(TSeverity::Error, start.Path,
                "the start page is missing: the launcher shows an empty window");
  else if (start.UsedBy > 0)
    start.Note = UseNote(start.Present, start.UsedBy);
}

// The documents first, then the installers, then the player, each kind in the table's order.
void CheckNeededFiles(TFilesChecker& checker, const fs::path& discRoot, const TLauncherFacts& facts,
                      const TNeedCounts& needs, const TCheckOptions& options, TCheckReport& report) {
  const std::string folder = report.Disc;
  for (const TNeedKind kind : {TNeedKind::Document, TNeedKind::Installer, TNeedKind::LessonPlayer})
    for (const auto& row : kPageCommands) {
      if (row.NeedKind != kind) continue;
      const auto first = static_cast<std::ptrdiff_t>(report.Files.size());
      CheckNeededFile(checker, discRoot, folder, facts, row, needs.Of(row), options);
      report.Files.erase(
          std::remove_if(report.Files.begin() + first, report.Files.end(),
                         [&row](const TDiscFile& file) { return !IsListed(file, row.Listing); }),
          report.Files.end());
    }
}

// The names the launchers have on the disc.
struct TLauncherNames {
  std::string Windows{kWindowsLauncher};
  std::string Linux{kLinuxLauncher};
  bool Renamed = false;  // the Windows one is named as autorun.inf starts it
};

// The launchers find their disc from their own folder, so one renamed for the product works: a Windows
// one by the name autorun.inf starts, a Linux one by that name without ".exe".
TLauncherNames LauncherNames(const fs::path& discRoot, const std::string& folder) {
  TLauncherNames names;
  const std::string renamed = FileExists(DiscPath(folder, kWindowsLauncher)) ? "" : AutorunProgram(discRoot);
  names.Renamed = !renamed.empty() && LowerAscii(fs::path(renamed).extension().string()) == ".exe";
  if (names.Renamed) {
    names.Windows = renamed;
    const std::string stem = fs::path(renamed).replace_extension().string();
    if (!FileExists(DiscPath(folder, kLinuxLauncher)) && FileExists(DiscPath(folder, stem)))
      names.Linux = stem;
  }
  return names;
}

// Each target's launcher and the starter that runs it when the disc is inserted; whether any launcher
// is there.
bool CheckLaunchers(TFilesChecker& checker, const fs::path& discRoot, const std::string& folder,
                    const TLauncherNames& names, const TCheckOptions& options, TCheckReport& report) {
  bool anyLauncher = false;
  if (Targets(options, TDiscSystem::Windows)) {
    TDiscFile& launcher =
        checker.File(RoleOn(TDiscSystem::Windows, "launcher"), DiscPath(folder, names.Windows), 0, false,
                     TStart::Launcher, TCheckTarget::Windows);
    if (names.Renamed) launcher.Note = "started by autorun.inf";
    anyLauncher = anyLauncher || launcher.Present || launcher.Unreadable;
    CheckAutorun(discRoot, names.Windows, report);
  }
  if (Targets(options, TDiscSystem::Linux)) {
    TDiscFile& launcher = checker.File(RoleOn(TDiscSystem::Linux, "launcher"), DiscPath(folder, names.Linux),
                                       0, false, TStart::Launcher, TCheckTarget::Linux);
    if (names.Linux != kLinuxLauncher) launcher.Note = "named as the Windows launcher";
    anyLauncher = anyLauncher || launcher.Present || launcher.Unreadable;
    CheckLinuxAutorun(discRoot, names.Linux, report);
  }
  return anyLauncher;
}

// Without a launcher for any of its systems the disc shows nothing anywhere; a disc for both systems
// may still leave one of them out.
void ReportMissingLaunchers(TFilesChecker& checker, const TCheckReport& report, bool anyLauncher,
                            const std::string& windowsLauncher) {
  std::vector<std::string> missing;
  for (const auto& file : report.Files)
    if (file.Role.ends_with(" launcher") && !file.Present && !file.Unreadable) missing.push_back(file.Path);
  if (!anyLauncher && !missing.empty())
    checker.Add(
        TSeverity::Error, missing.front(),
        (missing.size() == 1 ? "there is no " + missing.front()
                             : "there is neither " + missing.front() + " nor " + missing.back()) +
            ": the disc has no launcher, so nothing shows the welcome page; copy the launcher from the "
            "kit's disc folder into the disc's root folder");
  else
    for (const auto& path : missing)
      checker.Add(TSeverity::Info, path,
                  "there is no " + path + ": the disc has no launcher for " +
                      (path == windowsLauncher ? "Windows" : "Linux"));
}

}  // namespace

bool IsListed(const TDiscFile& file, TListing listing) {
  return listing == TListing::Always || file.UsedBy > 0 || file.Present || file.Unreadable ||
         !file.FoundAs.empty();
}

void CheckFiles(const fs::path& discRoot, const TLauncherFacts& facts, const TNeedCounts& needs,
                const TCheckOptions& options, TCheckReport& report) {
  TFilesChecker checker(discRoot, options, report);
  CheckStartPage(checker, facts, CountPageCommands(report));
  CheckNeededFiles(checker, discRoot, facts, needs, options, report);
  const TLauncherNames launchers = LauncherNames(discRoot, report.Disc);
  const bool anyLauncher = CheckLaunchers(checker, discRoot, report.Disc, launchers, options, report);
  ReportMissingLaunchers(checker, report, anyLauncher, launchers.Windows);
  PointToSettingsLines(report);
  FollowFileTreatments(report);
}

}  // namespace welcome::check
