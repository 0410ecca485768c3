#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "TempDisc.h"
#include "dialog/SafeFileExists.h"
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

// How the system is kept from asking about drives is the desktop's: on Windows the critical-error
// boxes are switched off and the mode restored (checked by the Wine driver), elsewhere nothing is asked.
TEST(FileUtils, SafeFileExistsIsTheDesktopsQuietTest) {
  TTempDisc disc;
  disc.Write("System\\info.ini", "Title=x");
  TRecordingDesktop desktop;
  EXPECT_TRUE(SafeFileExists(desktop, disc.PathOf("System\\info.ini")));
  EXPECT_FALSE(SafeFileExists(desktop, disc.PathOf("System")));
  EXPECT_EQ(desktop.QuietFileTests,
            (std::vector<std::string>{disc.PathOf("System\\info.ini"), disc.PathOf("System")}));
}

TEST(FileUtils, DiscPathUsesThePlatformSeparator) {
  EXPECT_EQ(DiscPath("/media/disc/", "Help\\Welcome\\index.html"), "/media/disc/Help/Welcome/index.html");
  EXPECT_EQ(DiscPath("/media/disc/", "Install\\Sub\\Setup.exe"), "/media/disc/Install/Sub/Setup.exe");
}

TEST(FileUtils, APathThatClimbsAboveItsFolderDoesNotStayInside) {
  const struct {
    const char* Relative;
    bool Inside;
  } cases[] = {
      {"", true},
      {"Install\\Setup.exe", true},
      {"Install\\Tools/Setup.exe", true},
      {"Install\\..\\Setup.exe", true},
      {"Install/./../Tools/Setup.exe", true},
      {"Install\\a..b\\..\\Setup.exe", true},
      {"Install\\...", true},
      {"Install\\..\\..\\Tools\\setup.exe", false},
      {"Install\\../../Tools/setup.exe", false},
      {"Install\\Tools\\..\\..\\..\\x", false},
      {"..\\Install\\Setup.exe", false},
      {"Install\\.\\.\\..\\..", false},
      // What Windows makes of names that end in dots and blanks: ".. " and "..." climb as ".." does.
      {"Install\\.. \\..\\x", false},
      {"Install\\...\\..\\x", false},
      {"Install\\..\\ ..\\x", false},
      {"Install\\. \\..\\x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(StaysInsideFolder(c.Relative), c.Inside) << c.Relative;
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

// Runs a copy of the probe program placed so that its full path is `length` characters long, and
// answers what it printed as its program folder and where it was placed.
std::pair<std::string, std::string> ProgramFolderOfCopyWithPathLength(const TTempDisc& disc, size_t length) {
  std::string folder = disc.Folder();
  folder.pop_back();
  // Folders of 200 characters, then a file name that makes up the rest (a name may have 255).
  while (length - folder.size() - 1 > 250) folder += "/" + std::string(200, 'd');
  const std::string name(length - folder.size() - 1, 'p');
  std::filesystem::create_directories(folder);
  const std::string copy = folder + "/" + name;
  std::filesystem::copy_file(WELCOME_PROGRAM_FOLDER_PROBE, copy);
  EXPECT_EQ(copy.size(), length);

  std::string printed;
  std::unique_ptr<FILE, int (*)(FILE*)> output(popen(("'" + copy + "'").c_str(), "r"), pclose);
  if (!output) return {};
  char chunk[512];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, output.get())) > 0;) printed.append(chunk, got);
  EXPECT_EQ(pclose(output.release()), 0);
  return {printed, folder + "/"};
}

// The program's path is read into a buffer that grows until the whole path fits.
TEST(ProgramFolder, IsWholeForAProgramPathOfAnyLength) {
  for (const size_t length : {200, 1023, 1024, 1025, 2048, 3000}) {
    TTempDisc disc;
    const auto [printed, expected] = ProgramFolderOfCopyWithPathLength(disc, length);
    EXPECT_EQ(printed, expected) << length;
  }
}

}  // namespace
}  // namespace welcome::testing
