#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "DialogFixture.h"
#include "dialog/DiscDocuments.h"

namespace welcome::testing {
namespace {

struct TNamesCase {
  const char* Settings;
  TDiscSystem System;
  const char* App;
  const char* Extra;
};

// Each system's launcher takes its installers from its own keys first; an absent or empty key of its own
// leaves it with the names every system shares. The Windows launcher reads no other key.
TEST(InstallerNames, EachSystemReadsItsOwnKeysFirst) {
  constexpr auto kWindows = TDiscSystem::Windows;
  constexpr auto kLinux = TDiscSystem::Linux;
  const std::string both = "App=a.exe\r\nLinuxApp=a.sh\r\nExtra=e.exe\r\nLinuxExtra=e.sh\r\n";
  const TNamesCase cases[] = {
      {both.c_str(), kWindows, "a.exe", "e.exe"},
      {both.c_str(), kLinux, "a.sh", "e.sh"},
      {"App=a.exe\r\nExtra=e.exe\r\n", kLinux, "a.exe", "e.exe"},
      {"LinuxApp=\r\nApp=a.exe\r\nLinuxExtra=\r\n", kLinux, "a.exe", "Install_Extra.exe"},
      {"LinuxApp=a.sh\r\nLinuxExtra=e.sh\r\n", kWindows, "Install.exe", "Install_Extra.exe"},
      {"LinuxApp=a.sh\r\nLinuxExtra=e.sh\r\n", kLinux, "a.sh", "e.sh"},
      {"linuxapp=Tools\\a.sh\r\nLINUXEXTRA=e f.sh\r\n", kLinux, "Tools\\a.sh", "e f.sh"},
      {"LinuxApp=first.sh\r\nLinuxApp=second.sh\r\n", kLinux, "first.sh", "Install_Extra.exe"},
      {" LinuxApp=a.sh\r\nLinuxApp =b.sh\r\nApp=a.exe\r\n", kLinux, "a.exe", "Install_Extra.exe"},
      {"Linux=a.sh\r\nLinuxApp2=b.sh\r\n", kLinux, "Install.exe", "Install_Extra.exe"},
  };
  for (const auto& c : cases) {
    TTempDisc disc;
    disc.Write("System\\info.ini", c.Settings);
    InstallAppName = kDefaultInstallAppName;
    InstallExtraName = kDefaultInstallExtraName;
    THeadlessToolkit toolkit;
    toolkit.PlaysSystem = c.System;
    const TDvdWelcomeDlg dialog(toolkit, disc.Folder());
    const char* system = c.System == kLinux ? "Linux: " : "Windows: ";
    EXPECT_EQ(InstallAppName, c.App) << system << c.Settings;
    EXPECT_EQ(InstallExtraName, c.Extra) << system << c.Settings;
  }
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;
}

class LinuxDialogTest : public TDialogTest {
 protected:
  LinuxDialogTest() { Toolkit.PlaysSystem = TDiscSystem::Linux; }

  void WriteProgram(std::string_view relative) {
    Disc.Write(relative, "#!/bin/sh\n");
    std::filesystem::permissions(Disc.PathOf(relative), std::filesystem::perms::owner_all);
  }
};

// The Linux launcher's own player wins; the Windows names count only when a Linux program lies there.
TEST_F(LinuxDialogTest, TheLessonPlayerIsOneOfItsOwnBeforeTheWindowsNames) {
  const struct {
    std::vector<const char*> Programs;  // Linux programs on the disc
    std::vector<const char*> Others;    // files that are no Linux program
    const char* Requests;
  } cases[] = {
      {{"Coursetta", "System\\Coursetta", "Coursetta.exe"}, {}, "run \"{disc}/Coursetta\" lesson show=5\n"},
      {{"System\\Coursetta", "Coursetta.exe"}, {}, "run \"{disc}/System/Coursetta\" lesson show=5\n"},
      {{}, {"Coursetta"}, "run \"{disc}/Coursetta\" lesson show=5\n"},  // found; it fails to start later
      {{"System\\Coursetta.exe"}, {"Coursetta.exe"}, "run \"{disc}/System/Coursetta.exe\" lesson show=5\n"},
      {{"Coursetta.exe"}, {}, "run \"{disc}/Coursetta.exe\" lesson show=5\n"},
      {{},
       {"Coursetta.exe", "System\\Coursetta.exe"},
       "owned box Error (error): Unable to find lesson player\n"},
  };
  for (const auto& c : cases) {
    for (const auto* name : {"Coursetta", "System\\Coursetta", "Coursetta.exe", "System\\Coursetta.exe"})
      std::filesystem::remove(Disc.PathOf(name));
    for (const auto* program : c.Programs) WriteProgram(program);
    for (const auto* other : c.Others) Disc.Write(other, "MZ");
    Desktop().Calls.clear();
    EXPECT_TRUE(Navigate("javascript:tsShowYouTube('lesson')"));
    EXPECT_EQ(Requests(), c.Requests) << c.Requests;
  }
}

// The installer the Linux launcher starts is the one named for it.
TEST_F(LinuxDialogTest, TheMainInstallerIsTheOneNamedForLinux) {
  Disc.Write("System\\info.ini", "App=Setup.exe\r\nLinuxApp=setup.sh\r\n");
  Disc.Write("Install\\Setup.exe", "MZ");
  WriteProgram("Install\\setup.sh");
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/setup.sh show=5\nclose\n");
}

struct TViewerCase {
  const char* Address;   // "{disc}/" stands for the disc folder's file URL
  const char* Requests;  // empty: the view goes on with the navigation
  // The address names the case, so that the test's name is the same on every run.
  friend void PrintTo(const TViewerCase& c, std::ostream* os) { *os << c.Address; }
};

class DiscFileLink : public TDialogTest, public ::testing::WithParamInterface<TViewerCase> {
 protected:
  std::string Expand(const std::string& text) const {
    const std::string disc = "file://" + Disc.Folder();
    return text.starts_with("{disc}/") ? disc + text.substr(7) : text;
  }
};

// A link of a disc page to a disc file that is no web page (and no program) is cancelled, and the file
// goes to the desktop's viewer as the licence does.
TEST_P(DiscFileLink, OpensInItsViewerWhenItIsNoWebPage) {
  const auto& c = GetParam();
  const bool viewed = *c.Requests != '\0';
  EXPECT_EQ(Navigate(Expand(c.Address)), viewed) << c.Address;
  EXPECT_EQ(Requests(), c.Requests) << c.Address;
  EXPECT_FALSE(Form().Closed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscFileLink,
    ::testing::Values(
        TViewerCase{"{disc}/Docs/Manual.pdf", "owned shell Open {disc}/Docs/Manual.pdf show=5\n"},
        TViewerCase{"{disc}/Docs/Manual%20One.PDF#page=2",
                    "owned shell Open {disc}/Docs/Manual One.PDF show=5\n"},
        TViewerCase{"{disc}/readme.txt?x=1", "owned shell Open {disc}/readme.txt show=5\n"},
        TViewerCase{"{disc}/Docs/intro.mp4", "owned shell Open {disc}/Docs/intro.mp4 show=5\n"},
        TViewerCase{"{disc}/Docs/picture.png", "owned shell Open {disc}/Docs/picture.png show=5\n"},
        TViewerCase{"{disc}/Docs/", "owned shell Open {disc}/Docs/ show=5\n"},
        TViewerCase{"{disc}/Docs", "owned shell Open {disc}/Docs show=5\n"},
        TViewerCase{"{disc}/", "owned shell Open {disc}/ show=5\n"},
        TViewerCase{"{disc}/Help/Welcome/../../Docs/a.rtf", "owned shell Open {disc}/Docs/a.rtf show=5\n"},
        // Web pages are the view's.
        TViewerCase{"{disc}/Help/Welcome/second.html", ""},
        TViewerCase{"{disc}/Help/Welcome/Old.HTM#top", ""}, TViewerCase{"{disc}/Help/page.xhtml", ""},
        TViewerCase{"{disc}/Help/page.shtml", ""},
        // Programs never go through the viewer: the Windows shell would run them.
        TViewerCase{"{disc}/Install/Setup.exe", ""}, TViewerCase{"{disc}/Install/run.BAT", ""},
        TViewerCase{"{disc}/Install/setup.msi", ""}, TViewerCase{"{disc}/Tools/go.lnk", ""},
        // Off the disc, or not a file at all.
        TViewerCase{"file:///etc/passwd", ""}, TViewerCase{"{disc}/../outside.pdf", ""},
        TViewerCase{"http://example.com/manual.pdf", ""}, TViewerCase{"about:blank", ""}));

// Only a disc page's own top frame sends a file to the viewer: a frame shows the file itself, and
// nothing from anywhere else opens anything.
TEST_F(TDialogTest, OnlyTheTopFrameOfADiscPageSendsAFileToTheViewer) {
  const std::string page = DiscDocument("Help\\Welcome\\index.html");
  const std::string pdf = "file://" + Disc.Folder() + "Docs/Manual.pdf";
  const struct {
    const char* Name;
    TNavigationSource Source;
    bool Viewed;
  } cases[] = {
      {"top frame of a disc page", {.FrameDocument = page, .TopDocument = page, .TopFrame = true}, true},
      {"a frame of a disc page", {.FrameDocument = page, .TopDocument = page, .TopFrame = false}, false},
      {"a web page on top",
       {.FrameDocument = "http://example.com/", .TopDocument = "http://example.com/", .TopFrame = true},
       false},
      {"a web frame in a disc page",
       {.FrameDocument = "http://example.com/", .TopDocument = page, .TopFrame = true},
       false},
      {"an unknown source", {.FrameDocument = "", .TopDocument = "", .TopFrame = true}, false},
  };
  for (const auto& c : cases) {
    Desktop().Calls.clear();
    EXPECT_EQ(NavigateFrom(pdf, c.Source), c.Viewed) << c.Name;
    EXPECT_EQ(Desktop().Calls.size(), c.Viewed ? 1u : 0u) << c.Name;
  }
}

TEST_F(TDialogTest, AFileAskedForWhileAMessageBoxIsOpenIsCancelledAndNotOpened) {
  const std::string pdf = "file://" + Disc.Folder() + "Docs/Manual.pdf";
  bool inner = false;
  Desktop().DuringMessageBox = [&] { inner = Navigate(pdf); };
  EXPECT_TRUE(Navigate("javascript:tsShowYouTube('lesson')"));  // no player: an error box
  EXPECT_TRUE(inner);
  EXPECT_EQ(Requests(), "owned box Error (error): Unable to find lesson player\n");
}

// Windows names files without regard to letter case; the file goes to the viewer as the link wrote it.
TEST(DiscDocumentToView, OnAWindowsDiscTheFolderMatchesInAnyCase) {
  const std::string page = "file:///D:/Disc/Help/Welcome/index.html";
  const TNavigationSource source{.FrameDocument = page, .TopDocument = page, .TopFrame = true};
  EXPECT_EQ(DiscDocumentToView("file:///d:/DISC/Docs/Read%20Me.TXT", source, "D:\\Disc\\"),
            std::optional<std::string>("Docs/Read Me.TXT"));
  EXPECT_EQ(DiscDocumentToView("file:///D:/Other/Read.txt", source, "D:\\Disc\\"), std::nullopt);
  EXPECT_EQ(DiscDocumentToView("file:///D:/Disc/Setup.COM", source, "D:\\Disc\\"), std::nullopt);
}

}  // namespace
}  // namespace welcome::testing
