#pragma once

// The disc's own icon: the icon file that autorun.inf names, which Explorer shows for the disc and the
// launcher shows on its window in place of its own. The dialog and the checker both decide it here.

#include <string>
#include <string_view>

namespace welcome {

inline constexpr std::string_view kAutorunPath = "autorun.inf";

// The first "icon=" line of autorun.inf's [autorun] section, as Windows reads it.
struct TAutorunIconLine {
  int Line = 0;       // 1-based; 0 when the file names no icon
  std::string Value;  // after "icon=", without the blanks around it
  std::string File;   // the file, without quotes and without the icon number
  int Index = 0;      // the number after the comma: which icon of the file
};

TAutorunIconLine FindAutorunIconLine(std::string_view autorunText);

// The named file as a path below the disc's folder, with backslashes; empty for a name that leads
// elsewhere (a rooted or absolute path, a drive, "..") or names nothing.
std::string IconPathBelowDisc(std::string_view file);

struct TDiscIcon {
  TAutorunIconLine Named;
  std::string Relative;  // the file found, below the disc's folder with backslashes
  std::string Path;      // the file the window shows; empty: the launcher's own icon
  std::string Picture;   // the picture sizes the file holds, as "16, 32 and 256 pixels"
  std::string Fault;     // why a named icon is not shown; empty when it is, or none is named
};

// Reads autorun.inf at the root of the program's folder (in any letter case, as Windows finds it) and
// the icon file it names.
TDiscIcon FindDiscIcon(const std::string& programFolder);

}  // namespace welcome
