#include "FilesCheck.h"

#include <algorithm>
#include <utility>

#include "AutorunCheck.h"
#include "DiscLinks.h"
#include "DiscLookup.h"
#include "ProgramKind.h"
#include "TextMatch.h"
#include "dialog/DiscLayout.h"

namespace welcome::check {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindowsLauncher = "Welcome.exe";
constexpr std::string_view kLinuxLauncher = "Welcome";

// How a program is started, which decides what each platform needs of it.
enum class TStart {
  Page,       // shown in the view: the start page
  Document,   // opened with the desktop's default handler: the licence
  ShellOpen,  // an installer: Windows opens it by its name's extension, Linux runs it or hands it on
  Run,        // the lesson player and the launchers: run as a program or not at all
};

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
    if (lookup.State == TDiscLookup::TState::OtherCase) {
      file.FoundAs = DiscRelative(FRoot, lookup.Found);
      // The user starts a launcher by whatever name it has; only the files it looks up must match. Each
      // command that needs a file says so already.
      if (TargetsLinux(FOptions) && platform == TCheckTarget::Both && !counted)
        Add(TSeverity::Warning, OnDisc(file),
            "the " + role + " is found only as " + file.FoundAs + ", which differs in letter case from " +
                file.Path + ": it works on Windows, not on Linux");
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
    const bool forWindows = TargetsWindows(FOptions) && platform != TCheckTarget::Linux;
    const bool forLinux = TargetsLinux(FOptions) && platform != TCheckTarget::Windows;
    if (forWindows) JudgeForWindows(facts, name, file, found, start);
    if (forLinux) JudgeForLinux(facts, name, file, start);
  }

  // The Windows shell opens a file by its name's extension: only .exe and .com run as programs, any
  // other goes to the program associated with it.
  void JudgeForWindows(const TProgramFacts& facts, const std::string& name, const TDiscFile& file,
                       const fs::path& found, TStart start) {
    const std::string extension = LowerAscii(found.extension().string());
    const bool runs = start == TStart::Run || extension == ".exe" || extension == ".com";
    if (runs && facts.Kind != TProgramKind::WindowsProgram)
      Add(TSeverity::Error, OnDisc(file),
          name + " is " + DescribeKind(facts.Kind) + ", not a Windows program: Windows cannot run it");
    else if (!runs && facts.Kind == TProgramKind::WindowsProgram)
      Add(TSeverity::Error, OnDisc(file),
          name + " is a Windows program, but its name does not end in .exe: Windows does not run it");
    else if (!runs && extension.empty())
      Add(TSeverity::Warning, OnDisc(file),
          name + " has no extension: Windows asks the user which program should open it");
    else if (!runs)
      Add(TSeverity::Info, OnDisc(file),
          name + " is " + DescribeKind(facts.Kind) +
              ": Windows opens it with the program it associates with " + extension + " files");
  }

  void JudgeForLinux(const TProgramFacts& facts, const std::string& name, const TDiscFile& file,
                     TStart start) {
    switch (facts.Kind) {
      case TProgramKind::LinuxProgram:
      case TProgramKind::Script:
        // Started directly, never through a shell; a disc copied without its permissions loses them, and
        // the launcher then treats an installer as any other file.
        if (!facts.Runs)
          Add(TSeverity::Warning, OnDisc(file),
              name + " is " + DescribeKind(facts.Kind) + " without permission to run: " +
                  (start == TStart::Run ? std::string("the Linux launcher cannot start it")
                                        : std::string("the Linux launcher does not start it, it hands the "
                                                      "file to the desktop's default handler")));
        return;
      case TProgramKind::WindowsProgram:
        Add(TSeverity::Error, OnDisc(file),
            name + " is a Windows program: " +
                (start == TStart::Run
                     ? std::string("the Linux launcher cannot start it")
                     : std::string("the Linux launcher hands it to the desktop, which cannot "
                                   "run it without a Windows compatibility layer")));
        return;
      case TProgramKind::None:
        if (start == TStart::Run)
          Add(TSeverity::Error, OnDisc(file), name + " is no program: the Linux launcher starts nothing");
        else
          Add(TSeverity::Info, OnDisc(file),
              name + " is no program: the Linux launcher hands it to the desktop's default handler");
        return;
      case TProgramKind::Unreadable:
        return;
    }
  }

  fs::path FRoot;
  const TCheckOptions& FOptions;
  TCheckReport& FReport;
};

// The lesson player each launcher of the target starts.
void CheckLessonPlayers(TFilesChecker& checker, const fs::path& discRoot, const std::string& folder,
                        int lessons, const TCheckOptions& options) {
  // The first place where the player is found, in the order the launcher tries them; Windows finds it in
  // other letter case too.
  std::string player = DiscPath(folder, kLessonPlayerPaths[0]);
  for (const auto candidate : kLessonPlayerPaths) {
    const TDiscLookup lookup = LookUpOnDisc(discRoot, DiscPath(folder, candidate));
    if (lookup.State != TDiscLookup::TState::Missing && !lookup.Folder) {
      player = DiscPath(folder, candidate);
      break;
    }
  }
  // A player of the Linux launcher's own makes the Windows names Windows' alone.
  std::string linuxPlayer;
  for (const auto& place : kLinuxLessonPlayerPlaces)
    if (!place.MustBeProgram && FileExists(DiscPath(folder, place.Path))) {
      linuxPlayer = DiscPath(folder, place.Path);
      break;
    }
  if (!linuxPlayer.empty() && TargetsLinux(options))
    checker.File("Linux lesson player", linuxPlayer, lessons, true, TStart::Run, TCheckTarget::Linux);
  if (!linuxPlayer.empty() && !TargetsWindows(options)) return;
  TDiscFile& lesson = checker.File("lesson player", player, lessons, true, TStart::Run,
                                   linuxPlayer.empty() ? TCheckTarget::Both : TCheckTarget::Windows);
  if (!lesson.Present && !lesson.Unreadable) {
    lesson.Note = "in neither " + DiscPath("", kLessonPlayerPaths[0]) + " nor " +
                  DiscPath("", kLessonPlayerPaths[1]) + "; " + lesson.Note;
  } else if (player == DiscPath(folder, kLessonPlayerPaths[0])) {
    const TDiscLookup other = LookUpOnDisc(discRoot, DiscPath(folder, kLessonPlayerPaths[1]));
    if (other.State == TDiscLookup::TState::Found || other.State == TDiscLookup::TState::OtherCase)
      lesson.Note =
          "wins over " + DiscPath("", kLessonPlayerPaths[1]) + ", which is never used; " + lesson.Note;
  }
}

int CountPageCommands(const TCheckReport& report) {
  return static_cast<int>(std::count_if(report.Commands.begin(), report.Commands.end(),
                                        [](const TCommandUse& use) { return !use.Command.empty(); }));
}

}  // namespace

void CheckFiles(const fs::path& discRoot, const TLauncherFacts& facts, const TNeedCounts& needs,
                const TCheckOptions& options, TCheckReport& report) {
  TFilesChecker checker(discRoot, options, report);
  const std::string folder = report.Disc;
  const auto need = [&needs](TNeed which) { return needs[static_cast<size_t>(which)]; };

  // Every page command lies on a page reached from the start page.
  TDiscFile& start =
      checker.File("start page", facts.StartPage, CountPageCommands(report), false, TStart::Page);
  if (!start.Present && !start.Unreadable)
    checker.Add(TSeverity::Error, start.Path,
                "the start page is missing: the launcher shows an empty window");
  else if (start.UsedBy > 0)
    start.Note = UseNote(start.Present, start.UsedBy);

  checker.File("licence", DiscPath(folder, kLicencePath), need(TNeed::Licence), true, TStart::Document);
  // A disc for both systems may give the Linux launcher installers of its own: each launcher is then
  // judged by the installer it starts.
  const auto installer = [&](const std::string& role, const std::string& windowsName,
                             const std::string& linuxName, TNeed which) {
    if (linuxName == windowsName) {
      checker.File(role, InstallerPath(folder, windowsName), need(which), true, TStart::ShellOpen);
      return;
    }
    if (TargetsWindows(options))
      checker.File(role, InstallerPath(folder, windowsName), need(which), true, TStart::ShellOpen,
                   TCheckTarget::Windows);
    if (TargetsLinux(options))
      checker.File("Linux " + role, InstallerPath(folder, linuxName), need(which), true, TStart::ShellOpen,
                   TCheckTarget::Linux);
  };
  installer("main installer", facts.InstallAppName, facts.LinuxInstallAppName, TNeed::MainInstaller);
  installer("extra installer", facts.InstallExtraName, facts.LinuxInstallExtraName, TNeed::ExtraInstaller);

  CheckLessonPlayers(checker, discRoot, folder, need(TNeed::LessonPlayer), options);

  if (TargetsWindows(options)) {
    const TDiscFile& launcher = checker.File("Windows launcher", DiscPath(folder, kWindowsLauncher), 0, false,
                                             TStart::Run, TCheckTarget::Windows);
    if (!launcher.Present && !launcher.Unreadable)
      checker.Add(TSeverity::Info, launcher.Path,
                  "there is no " + std::string(kWindowsLauncher) + ": the disc has no launcher for Windows");
    CheckAutorun(discRoot, std::string(kWindowsLauncher), report);
  }
  if (TargetsLinux(options)) {
    const TDiscFile& launcher = checker.File("Linux launcher", DiscPath(folder, kLinuxLauncher), 0, false,
                                             TStart::Run, TCheckTarget::Linux);
    if (!launcher.Present && !launcher.Unreadable)
      checker.Add(TSeverity::Info, launcher.Path,
                  "there is no " + std::string(kLinuxLauncher) + ": the disc has no launcher for Linux");
  }
}

}  // namespace welcome::check
