#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TempDisc.h"
#include "dialog/DiscProfiles.h"
#include "dialog/PageCommandTable.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"
#include "util/AsciiText.h"

namespace welcome::testing {
namespace {

// The installer keys a doit word reads: the ones every system shares.
std::set<std::string_view> SharedInstallerKeys() {
  std::set<std::string_view> keys;
  for (const auto& row : kPageCommands)
    if (row.NeedKind == TNeedKind::Installer) keys.insert(row.Need);
  return keys;
}

// A system's own key falls back to a key that a doit word reads, and names no other system's key or a
// shared one: a key that falls back to nothing would leave the installer unfound on that system.
TEST(DiscProfiles, OwnInstallerKeysFallBackToTheKeysTheDoitWordsRead) {
  const std::set<std::string_view> shared = SharedInstallerKeys();
  ASSERT_FALSE(shared.empty());
  std::set<std::string_view> own;
  for (const TDiscProfile& profile : kDiscProfiles) {
    std::set<std::string_view> fallbacks;
    for (const TOwnInstallerKey& key : profile.OwnInstallerKeys) {
      EXPECT_TRUE(shared.contains(key.Shared))
          << profile.Name << ": " << key.Own << " falls back to " << key.Shared;
      EXPECT_TRUE(fallbacks.insert(key.Shared).second)
          << profile.Name << ": two keys fall back to " << key.Shared;
      EXPECT_FALSE(key.Own.empty() || shared.contains(key.Own)) << profile.Name << ": " << key.Own;
      EXPECT_TRUE(own.insert(key.Own).second) << key.Own << " is the key of two systems";
    }
  }
}

// The settings file gives each system's launcher the installers of its own keys before the shared
// ones, and no system reads another's.
TEST(DiscProfiles, EachSystemsDialogReadsItsOwnKeysFirst) {
  std::string settings = "App=shared-app\r\nExtra=shared-extra\r\n";
  for (const TDiscProfile& profile : kDiscProfiles)
    for (const TOwnInstallerKey& key : profile.OwnInstallerKeys)
      settings.append(key.Own).append("=").append(key.Own).append("\r\n");
  TTempDisc disc;
  disc.Write(kSettingsPath, settings);
  for (const TDiscProfile& profile : kDiscProfiles) {
    InstallAppName = kDefaultInstallAppName;
    InstallExtraName = kDefaultInstallExtraName;
    THeadlessToolkit toolkit;
    toolkit.PlaysSystem = profile.System;
    const TDvdWelcomeDlg dialog(toolkit, disc.Folder());
    std::map<std::string_view, std::string> expected = {{kAppKey, "shared-app"}, {kExtraKey, "shared-extra"}};
    for (const TOwnInstallerKey& key : profile.OwnInstallerKeys) expected[key.Shared] = key.Own;
    const std::map<std::string_view, std::string> read = {{kAppKey, InstallAppName},
                                                          {kExtraKey, InstallExtraName}};
    EXPECT_EQ(read, expected) << profile.Name;
  }
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;
}

// Every system's launcher and starter lie in the same root: no two may share a name, and each system
// needs somewhere to find its lesson player.
TEST(DiscProfiles, EachSystemHasFilesOfItsOwnInTheRoot) {
  std::set<std::string> rootFiles;
  std::set<std::string_view> names;
  std::set<std::string_view> words;
  for (const TDiscProfile& profile : kDiscProfiles) {
    EXPECT_TRUE(names.insert(profile.Name).second) << profile.Name;
    EXPECT_TRUE(words.insert(profile.TargetWord).second) << profile.TargetWord;
    EXPECT_FALSE(profile.LessonPlayerPlaces.empty()) << profile.Name;
    EXPECT_FALSE(profile.LauncherFile.empty()) << profile.Name;
    EXPECT_EQ(profile.AutorunFile.empty(), profile.Autorun == TAutorunKind::None) << profile.Name;
    for (const std::string_view file : {profile.LauncherFile, profile.AutorunFile}) {
      if (file.empty()) continue;
      // The Windows name of a file is its name in any letter case.
      EXPECT_TRUE(rootFiles.insert(LowerAscii(file)).second)
          << profile.Name << ": " << file << " is another system's file too";
    }
  }
}

// The build names each launcher's file and copies the starters with their permission to run by
// cmake/DiscProfiles.cmake: its systems and names are the table's.
TEST(DiscProfiles, TheBuildNamesTheFilesAsTheTableDoes) {
  std::ifstream file(std::string(WELCOME_SOURCE_DIR) + "/cmake/DiscProfiles.cmake");
  ASSERT_TRUE(file) << "cmake/DiscProfiles.cmake";
  std::stringstream text;
  text << file.rdbuf();
  const std::string cmake = text.str();
  std::map<std::string, std::string> values;
  const std::regex setLine(R"(^set\((\w+) ([^)]*)\))", std::regex::multiline);
  for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), setLine); it != std::sregex_iterator();
       ++it)
    values[(*it)[1]] = (*it)[2];

  std::string systems;
  for (const TDiscProfile& profile : kDiscProfiles) {
    const std::string name(profile.Name);
    systems += (systems.empty() ? "" : " ") + name;
    EXPECT_EQ(values["WELCOME_LAUNCHER_FILE_" + name], profile.LauncherFile) << name;
    const std::string starter = values["WELCOME_STARTER_FILE_" + name];
    EXPECT_EQ(starter, profile.Autorun == TAutorunKind::Starter ? profile.AutorunFile : "") << name;
  }
  EXPECT_EQ(values["WELCOME_DISC_SYSTEMS"], systems);
}

}  // namespace
}  // namespace welcome::testing
