#pragma once

// What differs between the systems a disc carries programs for, one row for each system: the settings
// keys of its own, where its launcher looks for the lesson player, how the system reads a file's name,
// and what the disc's root holds for it. The dialog, the disc checker and the build read these rows
// (the build's copy of the launchers' file names, cmake/DiscProfiles.cmake, is held to them by
// tests/unit/DiscProfilesTest.cpp), so a rule that differs by system is a field here, not a branch.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "dialog/DiscIcon.h"
#include "dialog/DiscLayout.h"
#include "platform/FileSystem.h"
#include "platform/Toolkit.h"
#include "util/AsciiText.h"
#include "util/FileUtils.h"

namespace welcome {

// A settings key of the system's own launcher, read before the key that every system shares; a disc
// without it, or with it empty, shares the other.
struct TOwnInstallerKey {
  std::string_view Shared;  // kAppKey or kExtraKey
  std::string_view Own;
};

// A place where a launcher looks for its lesson player. Some count only when the file there is a
// program the system starts (the Linux launcher takes the Windows names so).
struct TPlayerPlace {
  std::string_view Path;
  bool MustBeProgram;
};

// What the desktop offers to start when the disc is inserted, from the disc's root.
enum class TAutorunKind {
  InfFile,  // a settings file naming the program to start and the disc's icon (autorun.inf)
  Starter,  // a program of the disc's that the desktop runs and that starts the launcher
  None,     // the desktop starts nothing from a disc by itself (AutorunFile empty)
};

struct TDiscProfile {
  TDiscSystem System;
  std::string_view Name;          // the system as the checker's report names it
  std::string_view TargetWord;    // the system in the checker's JSON report, as --target names it
  std::string_view LauncherFile;  // the launcher in the disc's root, which carries its own icon
  std::span<const TOwnInstallerKey> OwnInstallerKeys;
  std::span<const TPlayerPlace> LessonPlayerPlaces;  // in the order they are tried
  // How the system reads a file's name: Windows opens "setup.exe." as "setup.exe".
  bool StripsTrailingDotsAndBlanks;
  // Whether the launcher and the desktop find a file that a page or a settings line names (a document, an
  // installer, the lesson player, the settings file) in any letter case, as Windows' file system does, or
  // by its exact name alone. Settings keys, the language pages and autorun.inf's icon every launcher
  // takes in any letter case.
  bool FindsNamesInAnyCase;
  // The desktop may run a file by its first bytes and permissions, whatever its name says.
  bool LooksAtContent;
  // The name extensions (without the dot, any letter case) that make a file a program the shell runs;
  // none where the name does not decide.
  std::span<const std::string_view> ProgramExtensions;
  // How the system reads a disc's image: by its Rock Ridge names and permissions where it has them
  // (else Joliet, else plain ISO 9660), or by Joliet alone (else plain), where no file has a
  // permission to run.
  bool ReadsRockRidge;
  std::string_view AutorunFile;
  TAutorunKind Autorun;
};

namespace profile_rows {

inline constexpr std::array<TPlayerPlace, 2> kWindowsPlayerPlaces = {{
    {kLessonPlayerPaths[0], false},
    {kLessonPlayerPaths[1], false},
}};
inline constexpr std::array<std::string_view, 2> kWindowsProgramExtensions = {"exe", "com"};

inline constexpr std::array<TOwnInstallerKey, 2> kLinuxOwnKeys = {{
    {kAppKey, kLinuxAppKey},
    {kExtraKey, kLinuxExtraKey},
}};
// A player of its own first, then the Windows names.
inline constexpr std::array<TPlayerPlace, 4> kLinuxPlayerPlaces = {{
    {"Coursetta", false},
    {"System\\Coursetta", false},
    {kLessonPlayerPaths[0], true},
    {kLessonPlayerPaths[1], true},
}};

}  // namespace profile_rows

// One row for each system, at the system's own number.
inline constexpr std::array<TDiscProfile, kDiscSystemCount> kDiscProfiles = {{
    {.System = TDiscSystem::Windows,
     .Name = "Windows",
     .TargetWord = "windows",
     .LauncherFile = "Welcome.exe",
     .OwnInstallerKeys = {},
     .LessonPlayerPlaces = profile_rows::kWindowsPlayerPlaces,
     .StripsTrailingDotsAndBlanks = true,
     .FindsNamesInAnyCase = true,
     .LooksAtContent = false,
     .ProgramExtensions = profile_rows::kWindowsProgramExtensions,
     .ReadsRockRidge = false,
     .AutorunFile = kAutorunPath,
     .Autorun = TAutorunKind::InfFile},
    {.System = TDiscSystem::Linux,
     .Name = "Linux",
     .TargetWord = "linux",
     .LauncherFile = "Welcome",
     .OwnInstallerKeys = profile_rows::kLinuxOwnKeys,
     .LessonPlayerPlaces = profile_rows::kLinuxPlayerPlaces,
     .StripsTrailingDotsAndBlanks = false,
     .FindsNamesInAnyCase = false,
     .LooksAtContent = true,
     .ProgramExtensions = {},
     .ReadsRockRidge = true,
     .AutorunFile = "autorun",
     .Autorun = TAutorunKind::Starter},
}};

// A system added without its row leaves a row of defaults in its place, which stands at another
// system's number: the build stops here.
constexpr bool EveryRowStandsAtItsSystem() {
  for (std::size_t i = 0; i < kDiscProfiles.size(); ++i)
    if (static_cast<std::size_t>(kDiscProfiles[i].System) != i || kDiscProfiles[i].Name.empty()) return false;
  return true;
}
static_assert(EveryRowStandsAtItsSystem(), "every TDiscSystem needs its row in kDiscProfiles, in order");

constexpr const TDiscProfile& ProfileOf(TDiscSystem system) {
  return kDiscProfiles[static_cast<std::size_t>(system)];
}

// The keys that name an installer for a system, in the order they are tried: its own first, then the
// one that every system reads.
struct TInstallerKeys {
  std::string_view Own;  // empty when the system has none of its own
  std::string_view Shared;
};
constexpr TInstallerKeys InstallerKeysOf(std::string_view sharedKey, TDiscSystem system) {
  for (const TOwnInstallerKey& key : ProfileOf(system).OwnInstallerKeys)
    if (key.Shared == sharedKey) return {key.Own, sharedKey};
  return {{}, sharedKey};
}

// A file's role for one system's launcher alone, as the checker names it: "Linux main installer".
inline std::string RoleOn(TDiscSystem system, std::string_view role) {
  return std::string(ProfileOf(system).Name).append(" ").append(role);
}

// Whether the system's shell runs a file as a program by its name's extension alone (".exe", with the dot,
// as std::filesystem gives it).
inline bool IsProgramExtension(std::string_view extension, TDiscSystem system) {
  if (!extension.starts_with('.')) return false;
  extension.remove_prefix(1);
  for (const std::string_view known : ProfileOf(system).ProgramExtensions)
    if (EqualIgnoringCase(extension, known)) return true;
  return false;
}

// The lesson player that the system's launcher would start, or empty when the disc has none for it.
inline std::string FindLessonPlayer(const std::string& programFolder, TDiscSystem system) {
  for (const TPlayerPlace& place : ProfileOf(system).LessonPlayerPlaces)
    if (std::string path = DiscPath(programFolder, place.Path);
        place.MustBeProgram ? IsProgramFile(path) : FileExists(path))
      return path;
  return {};
}

}  // namespace welcome
