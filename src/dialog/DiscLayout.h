#pragma once

// Where the launcher finds each of its files below its own folder, written as disc authors write them,
// and the settings keys it reads. The dialog and the disc checker both go through these names.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "util/FileUtils.h"

namespace welcome {

inline constexpr std::string_view kStartPagePath = "Help\\Welcome\\index.html";
// Pages in the user's language lie beside the plain one, as "index.<tag>.html", so that they share its
// pictures and style sheets.
inline constexpr std::string_view kStartPageFolder = "Help\\Welcome\\";
inline constexpr std::string_view kLanguagePageStem = "index.";
inline constexpr std::string_view kLanguagePageEnd = ".html";
inline constexpr std::string_view kSettingsPath = "System\\info.ini";
// No settings file needs more: what lies beyond is never read, so a huge file cannot hold the window back.
inline constexpr size_t kMostSettingsBytes = size_t{1024} * 1024;
inline constexpr std::string_view kLicencePath = "eula.rtf";
inline constexpr std::string_view kInstallFolder = "Install\\";
// In the order they are tried: the player beside the program wins over the one in "System".
inline constexpr std::array<std::string_view, 2> kLessonPlayerPaths = {"Coursetta.exe",
                                                                       "System\\Coursetta.exe"};

inline constexpr std::string_view kTitleKey = "Title";
inline constexpr std::string_view kAppKey = "App";
inline constexpr std::string_view kExtraKey = "Extra";
// "Title.<tag>": the caption for users of that language.
inline constexpr std::string_view kLanguageTitleStem = "Title.";
// The Linux launcher's own installers (its row in DiscProfiles.h).
inline constexpr std::string_view kLinuxAppKey = "LinuxApp";
inline constexpr std::string_view kLinuxExtraKey = "LinuxExtra";

// An installer name is used as it came, so it may also name a file in a sub-folder of "Install".
inline std::string InstallerPath(const std::string& programFolder, const std::string& name) {
  return DiscPath(programFolder, std::string(kInstallFolder) + name);
}

// Whether the installer that a name gives lies inside the program folder; one that leads out is never
// started.
inline bool IsInstallerInsideDisc(const std::string& name) {
  return StaysInsideFolder(std::string(kInstallFolder) + name);
}

inline std::string LanguagePageName(std::string_view tag) {
  return std::string(kLanguagePageStem).append(tag).append(kLanguagePageEnd);
}

inline std::string LanguageTitleKey(std::string_view tag) {
  return std::string(kLanguageTitleStem).append(tag);
}

// The start page for a user who reads the languages in this order (tags as LanguageTagsToTry gives
// them): the first of their language pages on the disc, in any letter case, else the plain page.
inline std::string FindStartPage(const std::string& programFolder, const std::vector<std::string>& tags) {
  const std::string folder = DiscPath(programFolder, kStartPageFolder);
  for (const auto& tag : tags)
    if (std::string page = FindFileIgnoringCase(folder, LanguagePageName(tag)); !page.empty()) return page;
  return DiscPath(programFolder, kStartPagePath);
}

}  // namespace welcome
