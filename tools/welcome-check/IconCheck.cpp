/*
 * Turns what the icon search found into one row of the Files table and at most one finding. The
 * outcomes are tried in order: an icon the window can show, the launcher's own icon named by
 * autorun.inf, and an icon the window leaves unused. The last of these is the one that also adds a
 * finding.
 */
#include "IconCheck.h"

#include <algorithm>

#include "TextMatch.h"
#include "dialog/DiscIcon.h"
#include "dialog/DiscProfiles.h"
#include "util/AsciiText.h"

namespace welcome::check {
namespace {

// Makes a path such as "art\disc.ico" read "art/disc.ico", the form in which the row shows it and
// compares it with the launcher's name.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The Windows launcher's own icon is the one both launchers show by themselves.
constexpr std::string_view kWindowsLauncher = ProfileOf(TDiscSystem::Windows).LauncherFile;

// Explorer takes a disc's icon out of a program or library too; the window takes only icon files.
bool IsProgramOrLibrary(const std::string& file) {
  return EndsWithIgnoringCase(file, ".exe") || EndsWithIgnoringCase(file, ".dll");
}

}  // namespace

void CheckWindowIcon(const std::string& folder, TCheckReport& report) {
  const TDiscIcon icon = FindDiscIcon(folder);
  if (icon.Named.Line == 0) return;
  // An empty Relative means no file was found: the row then shows the name as autorun.inf gives it
  // and is marked as not present.
  TDiscFile row{.Role = "window icon",
                .Path = Slashed(icon.Relative.empty() ? icon.Named.File : icon.Relative),
                .Present = !icon.Relative.empty()};
  if (icon.Fault.empty()) {
    row.Note = "the window's icon, in " + icon.Picture;
    report.Files.push_back(std::move(row));
    return;
  }
  // Index 0 is required: another index into the same program falls through and is reported as
  // unused.
  if (icon.Named.Index == 0 && EqualIgnoringCase(row.Path, kWindowsLauncher)) {
    row.Note = "the launcher's own icon, which its window shows too";
    report.Files.push_back(std::move(row));
    return;
  }
  row.State = "unused";
  row.StateSeverity = TSeverity::Warning;
  row.Note = "the window shows the launcher's own icon";
  report.Files.push_back(std::move(row));
  const bool program = IsProgramOrLibrary(icon.Named.File);
  std::string message = "autorun.inf names the icon " + InQuotes(icon.Named.Value) + ", but " + icon.Fault +
                        ": both launchers show their own icon on the window";
  // A program that is on the disc gets its own message; one that isn't keeps the general message
  // with its fault.
  if (program && !icon.Relative.empty())
    message = "autorun.inf takes the disc's icon from the program " + InQuotes(icon.Named.Value) +
              ": Explorer shows it for the disc, but the window takes its icon from an icon file (.ico) "
              "only and shows the launcher's own (the same picture when that program is the launcher)";
  report.Findings.push_back({.Severity = program ? TSeverity::Info : TSeverity::Warning,
                             .Area = TArea::Files,
                             .File = std::string(kAutorunPath),
                             .Line = icon.Named.Line,
                             .Message = std::move(message)});
}

}  // namespace welcome::check
