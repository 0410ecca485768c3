#pragma once

// What the checker found on a disc: the facts the launcher will act on, and the problems, each tied to
// the file and line that causes it.

#include <string>
#include <vector>

#include "CheckOptions.h"

namespace welcome::check {

enum class TSeverity { Info, Warning, Error };
enum class TArea { Settings, Files, Pages };

struct TFinding {
  TSeverity Severity = TSeverity::Info;
  TArea Area = TArea::Pages;
  std::string File{};  // disc-relative; empty when the finding is about the disc as a whole
  int Line = 0;        // 1-based; 0 when there is no line
  std::string Message{};
  int Command = -1;        // index into TCheckReport::Commands when the finding is about one command
  bool Unchecked = false;  // something could not be read, so the verdict on it is unknown
};

// One value the launcher takes from the settings file or from its defaults.
struct TSettingFact {
  std::string Key{};    // "Title", "App", "Extra"
  std::string Role{};   // "caption", "main installer", "extra installer"
  std::string Value{};  // what the launcher will use
  int Line = 0;         // the settings line that set it; 0 when the default stays
  std::string LineText{};
  std::string Why{};  // why the default stays, when it does
};

// What a user of one language gets: the tags are those the disc names in its page files and its
// Title.<tag> lines.
struct TLanguageFact {
  std::string Tag{};
  std::string StartPage{};  // disc-relative
  std::string Caption{};
};

struct TDiscFile {
  std::string Role{};
  std::string Path{};    // disc-relative
  bool Present = false;  // under its exact name, or in other letter case (then FoundAs says how)
  int UsedBy = 0;        // page commands that need the file
  std::string Note{};
  std::string FoundAs{};  // disc-relative, when only a name in other letter case is there
  std::string Kind{};     // for programs: "a Windows program", "a script", ...
  bool Unreadable = false;
  // What the target does with a program it does not simply start ("not a Windows program", ...), and
  // how serious that is; empty when every target starts it.
  std::string State{};
  TSeverity StateSeverity = TSeverity::Info;
  // What each target does with it, in its own words ("Windows cannot run it", "the Linux launcher starts
  // it"), when one of them does not simply start it; empty otherwise.
  std::vector<std::string> Treatments{};
  bool WindowsRefuses = false;  // the first of them is Windows's, and Windows does not start it
};

// A javascript: address on a page, or a page-command call in script, and what the launcher makes of it.
struct TCommandUse {
  std::string Page{};  // disc-relative
  int Line = 0;
  std::string Source{};  // "a href", "area href", "iframe src", "onclick", "script", ...
  std::string Url{};
  std::string Command{};  // the page-command function, empty when the address is no page command
  std::string Argument{};
  bool Cancelled = false;  // the launcher cancels the navigation
  std::string Outcome{};
  std::string Needs{};  // the role of the disc file the command starts or opens, empty when none
};

// A page as the preview showed it in the launcher's engine.
struct TPagePicture {
  std::string Page{};     // disc-relative
  std::string Picture{};  // the picture's path, empty when none could be taken
  int Width = 0;
  int Height = 0;
  double FirstPaintMilliseconds = -1;  // from the start of the load; -1 when unknown
  // The page as the Windows launcher's engine would receive it (--target windows or both); empty when none.
  std::string WindowsPicture{};
};

// Exit codes, in rising order of what a build should stop for.
inline constexpr int kExitClean = 0;
inline constexpr int kExitWarnings = 1;
inline constexpr int kExitErrors = 2;
inline constexpr int kExitCouldNotCheck = 3;

struct TCheckReport {
  std::string Disc{};
  // For a disc image: which system's view of it was checked ("as Windows sees it, by its Joliet names").
  std::string ImageView{};
  TCheckTarget Target = TCheckTarget::Both;
  std::string SettingsFile{};
  bool SettingsPresent = false;
  // The settings file is there, but the launcher reads none of its lines (16-bit text): one finding
  // says so, and nothing that follows from the defaults is blamed on the disc's other files.
  bool SettingsUnread = false;
  std::vector<TSettingFact> Settings{};
  std::vector<TLanguageFact> Languages{};
  std::vector<TDiscFile> Files{};
  std::vector<std::string> Pages{};  // reachable pages, in the order they were visited
  std::vector<TCommandUse> Commands{};
  std::vector<TFinding> Findings{};
  std::vector<TPagePicture> Pictures{};  // with --preview only

  int Count(TSeverity severity) const;
  int CountUnchecked() const;
  // 0 when clean, 1 with warnings, 2 with errors, 3 when part of the disc could not be read.
  int ExitCode() const;
};

}  // namespace welcome::check
