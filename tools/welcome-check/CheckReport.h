#pragma once

// What the checker found on a disc: the facts the launcher will act on, and the problems, each tied to
// the file and line that causes it.

#include <string>
#include <vector>

namespace welcome::check {

enum class TSeverity { Info, Warning, Error };
enum class TArea { Settings, Files, Pages };

struct TFinding {
  TSeverity Severity = TSeverity::Info;
  TArea Area = TArea::Pages;
  std::string File{};  // disc-relative; empty when the finding is about the disc as a whole
  int Line = 0;        // 1-based; 0 when there is no line
  std::string Message{};
  int Command = -1;  // index into TCheckReport::Commands when the finding is about one command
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

struct TDiscFile {
  std::string Role{};
  std::string Path{};  // disc-relative
  bool Present = false;
  int UsedBy = 0;  // page commands that need the file
  std::string Note{};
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
};

struct TCheckReport {
  std::string Disc{};
  std::string SettingsFile{};
  bool SettingsPresent = false;
  std::vector<TSettingFact> Settings{};
  std::vector<TDiscFile> Files{};
  std::vector<std::string> Pages{};  // reachable pages, in the order they were visited
  std::vector<TCommandUse> Commands{};
  std::vector<TFinding> Findings{};

  int Count(TSeverity severity) const;
  // 0 when clean, 1 with warnings, 2 with errors.
  int ExitCode() const;
};

}  // namespace welcome::check
