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
  const char* Requests;  // empty: the view goes on with the navigation; kRefused: cancelled, nothing opened
  // The address names the case, so that the test's name is the same on every run.
  friend void PrintTo(const TViewerCase& c, std::ostream* os) { *os << c.Address; }
};
constexpr const char* kRefused = "refused";

class DiscFileLink : public TDialogTest, public ::testing::WithParamInterface<TViewerCase> {
 protected:
  std::string Expand(const std::string& text) const {
    const std::string disc = "file://" + Disc.Folder();
    return text.starts_with("{disc}/") ? disc + text.substr(7) : text;
  }
};

// A link of a disc page to a disc file that is no web page (and no program) is cancelled, and the file
// goes to the desktop's viewer as the licence does.
TEST_P(DiscFileLink, OpensInItsViewerWhenItIsADocument) {
  const auto& c = GetParam();
  Disc.MakeFolder("Docs");
  const bool refused = std::string_view(c.Requests) == kRefused;
  EXPECT_EQ(Navigate(Expand(c.Address)), refused || *c.Requests != '\0') << c.Address;
  EXPECT_EQ(Requests(), refused ? "" : c.Requests) << c.Address;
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
        // Anything that is no document is opened by nothing: the Windows shell would run most of them.
        TViewerCase{"{disc}/Install/Setup.exe", kRefused}, TViewerCase{"{disc}/Install/run.BAT", kRefused},
        TViewerCase{"{disc}/Install/setup.msi", kRefused}, TViewerCase{"{disc}/Tools/go.lnk", kRefused},
        TViewerCase{"{disc}/Install/setup.exe.", kRefused},
        TViewerCase{"{disc}/Install/run.bat%20", kRefused},
        TViewerCase{"{disc}/Install/setup.exe.%20.", kRefused}, TViewerCase{"{disc}/Docs/site.url", kRefused},
        TViewerCase{"{disc}/Docs/help.chm", kRefused}, TViewerCase{"{disc}/Tools/x.ps1", kRefused},
        TViewerCase{"{disc}/Docs/README", kRefused}, TViewerCase{"{disc}/Docs/logo.svg", kRefused},
        TViewerCase{"{disc}/Docs/setup.exe:notes.pdf", kRefused},
        // What Windows strips from a name leaves a document a document.
        TViewerCase{"{disc}/Docs/notes.txt.", "owned shell Open {disc}/Docs/notes.txt. show=5\n"},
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
TEST(DiscFileRoute, OnAWindowsDiscTheFolderMatchesInAnyCase) {
  const std::string page = "file:///D:/Disc/Help/Welcome/index.html";
  const TNavigationSource source{.FrameDocument = page, .TopDocument = page, .TopFrame = true};
  const auto route = [&](const char* url) {
    return DiscFileRoute(url, source, "D:\\Disc\\", TDiscSystem::Windows);
  };
  EXPECT_EQ(route("file:///d:/DISC/Docs/Read%20Me.TXT").Kind, TDiscFileRoute::TKind::View);
  EXPECT_EQ(route("file:///d:/DISC/Docs/Read%20Me.TXT").Path, "Docs/Read Me.TXT");
  EXPECT_EQ(route("file:///D:/Other/Read.txt").Kind, TDiscFileRoute::TKind::GoOn);
  EXPECT_EQ(route("file:///D:/Disc/Setup.COM").Kind, TDiscFileRoute::TKind::Refuse);
  // The control may name a local file by its path: it is the same file.
  EXPECT_EQ(route("D:\\Disc\\Install\\setup.exe.").Kind, TDiscFileRoute::TKind::Refuse);
  EXPECT_EQ(route("d:/disc/Docs/a%20b.txt#page=1").Path, "Docs/a%20b.txt");
  EXPECT_EQ(route("D:\\Disc\\Help\\Welcome\\index.html#back").Kind, TDiscFileRoute::TKind::GoOn);
  EXPECT_EQ(route("D:\\Disc\\..\\Other\\a.txt").Kind, TDiscFileRoute::TKind::GoOn);
  EXPECT_EQ(route("D:\\Other\\a.txt").Kind, TDiscFileRoute::TKind::GoOn);
  const auto share = [&](const char* url) {
    return DiscFileRoute(url, source, "\\\\server\\share\\Disc\\", TDiscSystem::Windows);
  };
  EXPECT_EQ(share("\\\\server\\share\\Disc\\Docs\\a.txt").Kind,
            TDiscFileRoute::TKind::GoOn);  // no disc page on top
}

struct TDocumentNameCase {
  const char* Name;
  bool OnWindows;
  bool OnLinux;
};

// Only the types on the list are documents; the name is read as each system reads it.
TEST(IsDocumentName, OnlyTheListedTypesAfterTheSystemsOwnReadingOfTheName) {
  const TDocumentNameCase cases[] = {
      {"Manual.pdf", true, true},
      {"Docs/Read Me.TXT", true, true},
      {"eula.rtf", true, true},
      {"photo.JPEG", true, true},
      {"report.docx", true, true},
      {"slides.odp", true, true},
      {"intro.mp4", true, true},
      {"setup.exe.pdf", true, true},
      // Windows strips trailing dots and blanks and runs what is left; Linux names no type at all.
      {"setup.exe.", false, false},
      {"run.bat ", false, false},
      {"setup.exe . .", false, false},
      {"notes.txt.", true, false},
      {"notes.txt ", true, false},
      // Programs, shortcuts, scripts, packages and anything else no list names.
      {"setup.exe", false, false},
      {"manual.pdf.exe", false, false},
      {"site.url", false, false},
      {"help.chm", false, false},
      {"x.settingcontent-ms", false, false},
      {"x.appref-ms", false, false},
      {"x.library-ms", false, false},
      {"x.msix", false, false},
      {"x.appinstaller", false, false},
      {"x.ps1", false, false},
      {"x.desktop", false, false},
      {"x.py", false, false},
      {"x.AppImage", false, false},
      {"x.deb", false, false},
      {"x.jar", false, false},
      {"x.svg", false, false},
      {"x.zip", false, false},
      {"x.docm", false, false},
      {"README", false, false},
      {"pdf", false, false},
      {".pdf/x", false, false},
      {"setup.exe:notes.pdf", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDocumentName(c.Name, TDiscSystem::Windows), c.OnWindows) << "Windows: " << c.Name;
    EXPECT_EQ(IsDocumentName(c.Name, TDiscSystem::Linux), c.OnLinux) << "Linux: " << c.Name;
  }
}

TEST(IsDocumentContent, ProgramsScriptsAndDesktopEntriesAreNoDocuments) {
  const struct {
    std::string_view Head;
    bool Document;
  } cases[] = {
      {"%PDF-1.4\n", true},
      {"", true},
      {"Read me first.\n[Desktop Entry]\n", true},
      {"{\\rtf1 #!/bin/sh}", true},
      {"\x7f"
       "ELF\x02\x01",
       false},
      {"#!/bin/sh\necho\n", false},
      {"#! /usr/bin/env python3\n", false},
      {"[Desktop Entry]\nType=Application\nExec=x\n", false},
      {"\xEF\xBB\xBF[Desktop Entry]\r\n", false},
      {"# made by hand\n\n  [Desktop Entry]\n", false},
      {"[KDE Desktop Entry]\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDocumentContent(c.Head), c.Document) << c.Head;
}

// On Linux the desktop may run a file by what it holds, so a document's name is not enough: a native
// program, a script or a desktop entry is opened by nothing, whatever it is called and whatever its
// permissions.
TEST_F(LinuxDialogTest, ADocumentThatHoldsAProgramIsOpenedByNothing) {
  const struct {
    const char* Name;
    std::string Content;
    bool Viewed;
  } cases[] = {
      {"notes.txt", "Read me\n", true},
      {"manual.pdf", "%PDF-1.4\n", true},
      {"gone.pdf", "", true},  // not there: the desktop says so
      {"notes2.txt", "#!/bin/sh\ntouch /tmp/x\n", false},
      {"manual2.pdf",
       "\x7f"
       "ELF\x02\x01\x01",
       false},
      {"photo.png", "[Desktop Entry]\nExec=sh\n", false},
      {"run.desktop", "[Desktop Entry]\nExec=sh\n", false},
      {"tool",
       "\x7f"
       "ELF\x02\x01\x01",
       false},
      {"setup.exe.", "MZ", false},
  };
  for (const auto& c : cases) {
    if (std::string_view(c.Name) != "gone.pdf") {
      Disc.Write(std::string("Docs\\") + c.Name, c.Content);
      std::filesystem::permissions(Disc.PathOf(std::string("Docs\\") + c.Name),
                                   std::filesystem::perms::owner_all);
    }
    Desktop().Calls.clear();
    EXPECT_TRUE(Navigate(DiscDocument(std::string("Docs\\") + c.Name))) << c.Name;
    EXPECT_EQ(Requests(), c.Viewed ? "owned shell Open {disc}/Docs/" + std::string(c.Name) + " show=5\n" : "")
        << c.Name;
  }
}

}  // namespace
}  // namespace welcome::testing
