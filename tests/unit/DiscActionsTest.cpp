#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DialogFixture.h"

namespace welcome::testing {
namespace {

TEST_F(TDialogTest, AMissingInstallerKeepsTheDialogOpenAndSilent) {
  Disc.MakeFolder("Install\\Install_Extra.exe");  // a folder is no installer
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_EXTRA')"));
  EXPECT_EQ(Requests(), "");
}

TEST_F(TDialogTest, InstallerNamesFromTheSettingsLieBelowTheInstallFolder) {
  Disc.Write("System\\info.ini", "App=Tools\\Setup.exe\r\nExtra=Extra Setup.exe\r\n");
  Disc.Write("Install\\Tools\\Setup.exe", "");
  Disc.Write("Setup.exe", "");  // beside the program: not where the installer is looked for
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/Tools/Setup.exe show=5\nclose\n");
}

// An installer name is taken below Install\ and may name a file in any folder of the disc, never one
// outside it: such a name starts nothing, as a missing installer.
TEST_F(TDialogTest, AnInstallerNameThatLeadsOutOfTheDiscStartsNothing) {
  const std::filesystem::path disc = std::filesystem::path(Disc.Folder()).parent_path();
  const std::filesystem::path outside = disc.parent_path() / (disc.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "setup.exe") << "";
  const std::string name = disc.filename().string() + "-outside";
  Disc.Write("System\\info.ini", "App=..\\..\\" + name + "\\setup.exe\r\n");
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  for (const std::string& app : {"../../" + name + "/setup.exe", "Sub\\..\\..\\..\\" + name + "\\setup.exe",
                                 "...\\..\\" + name + "\\setup.exe"}) {
    InstallAppName = app;
    EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')")) << app;
  }
  std::filesystem::remove_all(outside);
  EXPECT_EQ(Requests(), "");
}

TEST_F(TDialogTest, TheLicenceOpensWithoutBeingLookedFor) {
  EXPECT_TRUE(Navigate("javascript:ts_doit('VIEW_EULA')"));
  ASSERT_EQ(Desktop().Calls.size(), 1u);
  EXPECT_EQ(Desktop().Calls[0].Owner, Form().Handle());
  EXPECT_EQ(Requests(), "owned shell Open {disc}/eula.rtf show=5\n");
}

// Only the settings file is looked for with the quiet test (critical-error boxes switched off on
// Windows); the installers and the player are plain presence tests, and the licence is not looked for
// at all.
TEST_F(TDialogTest, OnlyTheSettingsFileIsLookedForQuietly) {
  Disc.Write("System\\info.ini", "Title=Disc\r\n");
  Dialog();
  EXPECT_EQ(Desktop().QuietFileTests, std::vector<std::string>{Disc.PathOf("System\\info.ini")});
  const struct {
    const char* Url;
    const char* Present;  // disc file written before the command, or nullptr
  } cases[] = {
      {"javascript:ts_doit('VIEW_EULA')", nullptr},
      {"javascript:ts_doit('INSTALL_APP')", nullptr},
      {"javascript:ts_doit('INSTALL_EXTRA')", nullptr},
      {"javascript:tsShowYouTube('lesson')", nullptr},
      {"javascript:tsShowYouTube('lesson')", "System\\Coursetta.exe"},
      {"javascript:tsShowYouTube('lesson')", "Coursetta.exe"},
      {"javascript:ts_doit('INSTALL_EXTRA')", "Install\\Install_Extra.exe"},
      {"javascript:ts_doit('INSTALL_APP')", "Install\\Install.exe"},
  };
  for (const auto& c : cases) {
    Desktop().QuietFileTests.clear();
    if (c.Present != nullptr) Disc.Write(c.Present, "");
    EXPECT_TRUE(Navigate(c.Url)) << c.Url;
    EXPECT_EQ(Desktop().QuietFileTests, std::vector<std::string>{}) << c.Url;
  }
  EXPECT_TRUE(Form().Closed);  // the last case found its installer
}

struct TPlayerCase {
  const char* Name;
  bool Beside;
  bool InSystem;
  std::string Requests;
  friend void PrintTo(const TPlayerCase& c, std::ostream* os) { *os << c.Name; }
};

class LessonPlayer : public TDialogTest, public ::testing::WithParamInterface<TPlayerCase> {};

TEST_P(LessonPlayer, IsFoundBesideTheProgramFirstThenInSystem) {
  const auto& c = GetParam();
  if (c.Beside) Disc.Write("Coursetta.exe", "");
  if (c.InSystem) Disc.Write("System\\Coursetta.exe", "");
  EXPECT_TRUE(Navigate("javascript:tsShowYouTube('lesson 3 --start=0')"));
  EXPECT_EQ(Requests(), c.Requests);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LessonPlayer,
    ::testing::Values(
        TPlayerCase{"Both", true, true, "run \"{disc}/Coursetta.exe\" lesson 3 --start=0 show=5\n"},
        TPlayerCase{"BesideOnly", true, false, "run \"{disc}/Coursetta.exe\" lesson 3 --start=0 show=5\n"},
        TPlayerCase{"SystemOnly", false, true,
                    "run \"{disc}/System/Coursetta.exe\" lesson 3 --start=0 show=5\n"},
        TPlayerCase{"Neither", false, false, "owned box Error (error): Unable to find lesson player\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDialogTest, AnEmptyLessonDoesNothingAtAllEvenWithoutAPlayer) {
  EXPECT_TRUE(Navigate("javascript:tsShowYouTube('')"));
  EXPECT_EQ(Requests(), "");
}

TEST_F(TDialogTest, OfflineAWebLinkWarnsWithTheLinkOnTheThirdLineAndOpensNothing) {
  Desktop().Connected = false;
  EXPECT_TRUE(Navigate("javascript:ts_weblink('http://example.com/support')"));
  EXPECT_EQ(Requests(),
            "online?\nowned box Warning (exclamation): Internet Connection Required...\r"
            "Please connect to the Internet and try again\rhttp://example.com/support\n");
  EXPECT_FALSE(Form().Closed);
}

TEST_F(TDialogTest, OfflineALinkThatWouldWriteItsOwnLinesIntoTheWarningShowsNothing) {
  Desktop().Connected = false;
  EXPECT_TRUE(Navigate("javascript:ts_weblink('http://example.com/\rDisc is damaged, run repair.exe')"));
  EXPECT_EQ(Requests(), "");
  EXPECT_EQ(
      OfflineWarningText("www.example.com\r\n\x01x"),
      "Internet Connection Required...\rPlease connect to the Internet and try again\rwww.example.comx");
}

// Each request says what it hands over, so that no desktop ever runs the licence or a link.
TEST_F(TDialogTest, ShellRequestsNameWhatTheyOpen) {
  Disc.Write("Install\\Install.exe", "");
  Navigate("javascript:ts_doit('VIEW_EULA')");
  Navigate("javascript:ts_weblink('http://example.com')");
  Navigate("javascript:ts_doit('INSTALL_APP')");
  std::vector<TShellItem> items;
  for (const auto& call : Desktop().Calls)
    if (call.Kind == TDesktopCall::TKind::ShellOpen) items.push_back(call.Item);
  EXPECT_EQ(items, (std::vector<TShellItem>{TShellItem::Document, TShellItem::Link, TShellItem::Program}));
}

// The shell is handed "http://" + a "www." link, but the user is shown the link as the page wrote it.
TEST_F(TDialogTest, OfflineTheWarningNamesTheLinkAsThePageWroteIt) {
  Desktop().Connected = false;
  for (const std::string link : {"www.example.com/help", "WWW.example.com", "mailto:support@example.com"}) {
    Desktop().Calls.clear();
    EXPECT_TRUE(Navigate("javascript:ts_weblink('" + link + "')")) << link;
    EXPECT_EQ(Requests(),
              "online?\nowned box Warning (exclamation): Internet Connection Required...\r"
              "Please connect to the Internet and try again\r" +
                  link + "\n")
        << link;
  }
}

TEST_F(TDialogTest, AnEmptyWebLinkAsksNothing) {
  Desktop().Connected = false;
  EXPECT_TRUE(Navigate("javascript:ts_weblink('')"));
  EXPECT_EQ(Requests(), "");
}

// Any site shown in the view can send web-link commands, so only web and mail addresses leave it.
TEST_F(TDialogTest, OnlyWebAndMailLinksAreOpened) {
  const struct {
    std::string Link;
    std::string Opened;  // empty: refused before any connectivity query
  } cases[] = {
      {"http://example.com", "http://example.com"},
      {"HTTPS://example.com/Path", "HTTPS://example.com/Path"},
      {"mailto:support@example.com", "mailto:support@example.com"},
      {"www.example.com/help", "http://www.example.com/help"},
      {"WWW.example.com", "http://WWW.example.com"},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", ""},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"\\\\server\\share\\tool.exe", ""},
      {"Install\\Install.exe", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.com", ""},
      {" http://example.com", ""},
      {"httpx://example.com", ""},
      // A web address names its host; without one the shell would take it for a file.
      {"http:prog", ""},
      {"https:Install.exe", ""},
      {"http:///etc/passwd", ""},
      {"http://", ""},
      {"http://user@/x", ""},
      {"http:\\\\server\\share\\tool.exe", ""},
      {"https://example.com:8443/a?b#c", "https://example.com:8443/a?b#c"},
      // Control characters would break the request apart or the warning's lines.
      {"http://example.com/\rInjected line", ""},
      {"http://example.com/\n", ""},
      {"http://example.com/\t", ""},
      {"http://example.com/\x7f", ""},
      // Mail programs may attach the files a link names: those parameters go.
      {"mailto:a@example.com?subject=Hi&attach=/etc/passwd&body=x", "mailto:a@example.com?subject=Hi&body=x"},
      {"mailto:a@example.com?Attachment=C:\\boot.ini", "mailto:a@example.com"},
      {"mailto:a@example.com?att%61ch=~/.ssh/id_rsa&cc=b@example.com",
       "mailto:a@example.com?cc=b@example.com"},
      {"mailto:a@example.com?subject=attach", "mailto:a@example.com?subject=attach"},
      // A separator written as an HTML character reference is one to mail programs.
      {"mailto:a@example.com?subject=Hi&amp;attach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&AMP;amp;Attach=/etc/passwd&body=x",
       "mailto:a@example.com?subject=Hi&body=x"},
      {"mailto:a@example.com?subject=Hi&#38;attachment=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&#0038;attach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&#x26;attach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&amp%3Battach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?amp;attach=/etc/passwd", "mailto:a@example.com"},
      // A "#" ends the query; a reference of any other kind leaves a field no message needs.
      {"mailto:a@example.com?subject=Hi&#39;attach=x", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&lt;attach=x", "mailto:a@example.com?subject=Hi"},
      // Only the fields a message needs, by their decoded names: every other spelling of a field that
      // a mail program may act on goes, and no value can hide a field of its own.
      {"mailto:a@example.com?subject=Hi&attach%00=/etc/passwd", ""},
      {"mailto:a@example.com?subject=Hi&attach%20=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&%20attach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi&attach.=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"mailto:a@example.com?subject=Hi;attach=/etc/passwd",
       "mailto:a@example.com?subject=Hi%3Battach%3D/etc/passwd"},
      {"mailto:a@example.com;attach=/etc/passwd", "mailto:a@example.com%3Battach%3D/etc/passwd"},
      {"mailto:a@example.com?SUBJECT=Hi%20there&Body=Line%0D%0Atwo&CC=b@example.com,c@example.com&bcc=d@"
       "example.com&to=e@example.com",
       "mailto:a@example.com?subject=Hi%20there&body=Line%0D%0Atwo&cc=b@example.com,c@example.com&bcc=d@"
       "example.com&to=e@example.com"},
      {"mailto:?to=a@example.com&x-mailer=y&in-reply-to=z", "mailto:?to=a@example.com"},
      {"mailto:a@example.com?body=1%2B1%3D2%26more", "mailto:a@example.com?body=1%2B1%3D2%26more"},
      {"mailto:a@example.com?subject=a+b", "mailto:a@example.com?subject=a%2Bb"},
      {"mailto:a@example.com?subject=Hi#attach=/etc/passwd", "mailto:a@example.com?subject=Hi"},
      {"MAILTO:a%40example.com", "mailto:a@example.com"},
      // A link that mail programs would each read their own way is not opened.
      {"mailto:a@example.com?subject=100%", ""},
      {"mailto:a@example.com?subject=%zz", ""},
      {"mailto:a@example.com?subject", ""},
      {"mailto://a@example.com", ""},
  };
  for (const auto& c : cases) {
    Desktop().Calls.clear();
    EXPECT_TRUE(Navigate("javascript:ts_weblink('" + c.Link + "')")) << c.Link;
    EXPECT_EQ(Requests(), c.Opened.empty() ? "" : "online?\nshell open " + c.Opened + " show=1\n") << c.Link;
  }
}

// A page asking for a new window gets the user's browser for a web address, and nothing for any other.
TEST(NewWindowWebAddress, OnlyWebAddressesWithAHost) {
  const struct {
    std::string Url;
    std::string Opened;
  } cases[] = {
      {"http://127.0.0.1:8080/popup.html", "http://127.0.0.1:8080/popup.html"},
      {"HTTPS://example.com/", "HTTPS://example.com/"},
      {"http:popup.html", ""},
      {"file:///media/disc/Help/Welcome/tour.html", ""},
      {"javascript:ts_doit('INSTALL_APP')", ""},
      {"about:blank", ""},
      {"mailto:a@example.com", ""},
      {"www.example.com", ""},
      {"data:text/html,x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NewWindowWebAddress(c.Url), c.Opened) << c.Url;
}

}  // namespace
}  // namespace welcome::testing
