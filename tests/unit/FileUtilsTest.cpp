#include <gtest/gtest.h>

#include "TempDisc.h"
#include "platform/headless/HeadlessToolkit.h"
#include "util/FileUtils.h"
#include "util/ProgramFolder.h"

namespace welcome::testing {
namespace {

TEST(FileUtils, OnlyExistingFilesArePresent) {
  TTempDisc disc;
  disc.Write("eula.rtf", "{\\rtf1}");
  disc.Write("empty.txt", "");
  disc.MakeFolder("Install\\Install.exe");
  EXPECT_TRUE(FileExists(disc.PathOf("eula.rtf")));
  EXPECT_TRUE(FileExists(disc.PathOf("empty.txt")));
  EXPECT_FALSE(FileExists(disc.PathOf("Install\\Install.exe")));  // a folder of that name
  EXPECT_FALSE(FileExists(disc.PathOf("missing.exe")));
  EXPECT_FALSE(FileExists(""));
}

TEST(FileUtils, SafeFileExistsSwitchesCriticalErrorBoxesOffAndRestoresTheMode) {
  TTempDisc disc;
  disc.Write("System\\info.ini", "Title=x");
  TRecordingDesktop desktop;
  desktop.ErrorMode = 0x8000;
  EXPECT_TRUE(SafeFileExists(desktop, disc.PathOf("System\\info.ini")));
  EXPECT_FALSE(SafeFileExists(desktop, disc.PathOf("System")));
  EXPECT_EQ(desktop.ErrorModeHistory,
            (std::vector<unsigned>{kSemFailCriticalErrors, 0x8000, kSemFailCriticalErrors, 0x8000}));
  EXPECT_EQ(desktop.ErrorMode, 0x8000u);
}

TEST(FileUtils, DiscPathUsesThePlatformSeparator) {
  EXPECT_EQ(DiscPath("/media/disc/", "Help\\Welcome\\index.html"), "/media/disc/Help/Welcome/index.html");
  EXPECT_EQ(DiscPath("/media/disc/", "Install\\Sub\\Setup.exe"), "/media/disc/Install/Sub/Setup.exe");
}

TEST(ProgramFolder, IsThePathUpToTheLastSeparator) {
  EXPECT_EQ(ProgramFolderOf("/media/cdrom/Welcome"), "/media/cdrom/");
  EXPECT_EQ(ProgramFolderOf("/Welcome"), "/");
  EXPECT_EQ(ProgramFolderOf("Welcome"), "");
  const std::string own = ProgramFolder();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.back(), '/');
  EXPECT_TRUE(FileExists(own + "welcome_unit_tests"));
}

}  // namespace
}  // namespace welcome::testing
