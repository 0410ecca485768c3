#include <algorithm>
#include <string>
#include <vector>

#include "CheckerTestSupport.h"
#include "DiscCheck.h"
#include "TempDisc.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;
using Strings = std::vector<std::string>;
constexpr auto W = TSeverity::Warning;
constexpr auto E = TSeverity::Error;

const std::string kStart = "Help\\Welcome\\index.html";

// A disc with everything the launcher may ask for; each test writes its own pages.
class DiscCheck : public ::testing::Test {
 protected:
  DiscCheck() {
    Disc.Write("Install\\Install.exe", "");
    Disc.Write("Install\\Install_Extra.exe", "");
    Disc.Write("eula.rtf", "{\\rtf1}");
    Disc.Write("Coursetta.exe", "");
  }
  TCheckReport Check() const { return CheckDisc(Disc.Folder()); }
  static std::string Page(const std::string& relative) {
    std::string path = relative;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  TTempDisc Disc;
};

TEST_F(DiscCheck, ACompleteDiscIsClean) {
  Disc.Write(kStart,
             "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>\n"
             "<a href=\"javascript:ts_doit('INSTALL_EXTRA')\">b</a>\n"
             "<a href=\"javascript:ts_doit('VIEW_EULA')\">c</a>\n"
             "<a href=\"javascript:tsShowYouTube('intro')\">d</a>\n"
             "<a href=\"javascript:ts_weblink('https://example.com')\">e</a>\n");
  const TCheckReport report = Check();
  EXPECT_EQ(report.ExitCode(), 0) << Describe(report.Findings);
  EXPECT_EQ(report.Commands.size(), 5u);
  EXPECT_EQ(report.Pages, Strings{Page(kStart)});
  for (const auto& file : report.Files) EXPECT_TRUE(file.Present) << file.Role;
}

TEST_F(DiscCheck, FollowsLinksAndFramesOnTheDiscEachPageOnce) {
  Disc.Write(kStart,
             "<!-- <a href=\"commented.html\">never followed</a> -->\n"
             "<frameset><frame src=\"top.html\"><frame src=\"sub/body.htm#part\"></frameset>\n");
  Disc.Write("Help\\Welcome\\top.html", "<a href=\"index.html\">home</a><a href=\"top.html\">me</a>");
  Disc.Write("Help\\Welcome\\sub\\body.htm",
             "<iframe src=\"../top.html\"></iframe>\n<a href=\"/Help/Welcome/my%20page.html?x=1\">m</a>\n"
             "<a href=\"..\\..\\..\\eula.rtf\">licence</a>\n");
  Disc.Write("Help\\Welcome\\my page.html",
             "<map><area href=\"javascript:ts_doit('VIEW_EULA')\"></map>\n"
             "<svg><a xlink:href=\"javascript:ts_doit('INSTALL_APP')\"><text>i</text></a></svg>");
  const TCheckReport report = Check();
  EXPECT_EQ(report.Pages, (Strings{Page(kStart), "Help/Welcome/top.html", "Help/Welcome/sub/body.htm",
                                   "Help/Welcome/my page.html"}));
  ASSERT_EQ(report.Commands.size(), 2u);
  EXPECT_EQ(report.Commands[0].Source, "area href");
  EXPECT_EQ(report.Commands[1].Source, "a xlink:href");
  ExpectFindings(report.Findings, {});
}

TEST_F(DiscCheck, AFolderLinkedIntoItselfIsVisitedOnce) {
  Disc.Write(kStart, "<a href=\"loop/index.html\">again</a>");
  std::filesystem::create_directory_symlink(".", Disc.PathOf("Help\\Welcome\\loop"));
  const TCheckReport report = Check();
  EXPECT_EQ(report.Pages, Strings{Page(kStart)});
}

TEST_F(DiscCheck, PagesThatScriptGoesToAreReachedToo) {
  Disc.Write(kStart,
             "<button onclick=\"location.href = 'tour.html'\">Tour</button>\n"
             "<script>\n"
             "function help() { window.open('help.html', 'help'); }\n"
             "function later() { location.replace('gone.html'); }\n"
             "var name = 'not-a-page.html'; if (x == 'other.html') {}\n"
             "</script>\n");
  Disc.Write("Help\\Welcome\\tour.html", "");
  Disc.Write("Help\\Welcome\\help.html", "");
  const TCheckReport report = Check();
  EXPECT_EQ(report.Pages, (Strings{Page(kStart), "Help/Welcome/tour.html", "Help/Welcome/help.html"}));
  ExpectFindings(report.Findings, {{E, 4, "gone.html, which is not on the disc"}});
}

TEST_F(DiscCheck, ReportsLinksToFilesThatAreNotThere) {
  Disc.Write(kStart,
             "<p>\n<a href=\"gone.html\">x</a>\n<img src=\"pics/logo.png\">\n<a href=\"TOUR.HTML\">t</a>\n"
             "<a href=\"../../../outside.html\">o</a>\n<a href=\"file:///C:/disc/a.html\">f</a>\n"
             "<a href=\"pics\">folder</a>\n<a href=\"http://example.com\">web</a>\n");
  Disc.Write("Help\\Welcome\\tour.html", "<a href=\"missing-too.html\">x</a>");
  Disc.MakeFolder("Help\\Welcome\\pics");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 2, "gone.html, which is not on the disc"},
                                   {W, 3, "logo.png, which is not on the disc"},
                                   {W, 4, "differs in letter case from the file Help/Welcome/tour.html"},
                                   {W, 5, "leads out of the disc folder"},
                                   {W, 6, "absolute path"},
                                   {W, 7, "leads to a folder"},
                                   {TSeverity::Info, 8, "opens inside the launcher's window"},
                                   {E, 1, "missing-too.html"}});
  EXPECT_EQ(report.Pages.size(), 2u);  // the page with the wrong letter case is still checked
  EXPECT_EQ(report.ExitCode(), 2);
}

TEST_F(DiscCheck, CommandsInScriptWorkOnlyThroughTheLinuxFallback) {
  Disc.Write(kStart,
             "<body onload=\"location='javascript:ts_doit(\\'INSTAL_APP\\')'\">\n"
             "<script>\n"
             "function go() { location.href = 'javascript:ts_doit(\\'INSTALL_APP\\')'; }\n"
             "function web(u) { window.open('javascript:ts_weblink(\\'' + u + '\\')'); }\n"
             "</script>\n"
             "<a href=\"#\" onclick=\"ts_doit('VIEW_EULA'); return false\">x</a>\n"
             "<a href=\"javascript:void(0)\" "
             "onclick=\"window.open('javascript:ts_weblink(\\'http://a.b\\')')\">y</a>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{W, 3, "assigned from script"},
                                   {W, 6, "ts_doit(...) is called directly"},
                                   {W, 1, "assigned from onload"},
                                   {E, 1, "did you mean INSTALL_APP?"},
                                   {TSeverity::Info, 4, "built at run time"}});
  EXPECT_EQ(report.Commands.size(), 5u);  // three commands, a window.open link and javascript:void(0)
}

TEST_F(DiscCheck, FramesWithAPageCommandReachBothLaunchersARefreshOnlyTheFallback) {
  Disc.Write(kStart,
             "<iframe src=\"javascript:ts_doit('VIEW_EULA')\"></iframe>\n"
             "<frameset><frame src=\"javascript:tsShowYouTube('intro')\"></frameset>\n"
             "<meta http-equiv=\"refresh\" content=\"0; url=javascript:ts_doit('INSTALL_APP')\">\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{W, 3, "runs as script in the Linux launcher"}});
  EXPECT_EQ(report.Commands.size(), 3u);
}

TEST_F(DiscCheck, AClickHandlerThatCancelsTheClickKeepsTheLinkFromTheLauncher) {
  Disc.Write(
      kStart,
      "<a href=\"javascript:ts_doit('INSTALL_APP')\" onclick=\"track(); return false;\">a</a>\n"
      "<a href=\"javascript:ts_doit('INSTALL_APP')\" onclick=\"event.preventDefault()\">b</a>\n"
      "<a href=\"javascript:ts_doit('INSTALL_APP')\" onclick=\"if (!confirm('Sure?')) return false;\">c</a>\n"
      "<a href=\"javascript:ts_doit('INSTALL_APP')\" onclick=\"track(); /* return false */\">d</a>\n"
      "<a href=\"javascript:void(0)\" onclick=\"return false\">e</a>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{W, 1, "always cancels the click"},
                                   {W, 2, "always cancels the click"},
                                   {TSeverity::Info, 3, "may cancel the click"}});
}

TEST_F(DiscCheck, APageThatDefinesTheFunctionItselfIsTrusted) {
  Disc.Write(
      kStart,
      "<script>function ts_doit(w) { location.href = \"javascript:ts_doit('\" + w + \"')\"; }</script>\n"
      "<button onclick=\"ts_doit('INSTALL_APP')\">Install</button>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  ASSERT_EQ(report.Commands.size(), 1u);
  EXPECT_EQ(report.Commands[0].Argument, "INSTALL_APP");
}

TEST_F(DiscCheck, AMissingStartPageIsAnErrorAndNoPageIsChecked) {
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 0, "the start page is missing"}});
  EXPECT_TRUE(report.Pages.empty());
}

TEST_F(DiscCheck, AFolderInPlaceOfTheStartPageIsNoStartPage) {
  Disc.MakeFolder(kStart);
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 0, "the start page is missing"}});
  EXPECT_TRUE(report.Pages.empty());
}

TEST_F(DiscCheck, AStartPageInOtherLetterCaseIsFoundOnWindowsOnly) {
  Disc.Write("help\\welcome\\Index.html", "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{W, 0, "differs in letter case"}});
  EXPECT_EQ(report.Commands.size(), 1u);
}

TEST_F(DiscCheck, FilesSayWhoNeedsThemAndWhichPlayerWins) {
  std::filesystem::remove(Disc.PathOf("Install\\Install_Extra.exe"));
  Disc.Write("System\\Coursetta.exe", "");
  Disc.Write(kStart,
             "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a><a "
             "href=\"javascript:ts_doit('INSTALL_APP')\">b</a>");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});  // an extra installer that no page asks for may be absent
  ASSERT_EQ(report.Files.size(), 5u);
  EXPECT_EQ(report.Files[2].UsedBy, 2);
  EXPECT_FALSE(report.Files[3].Present);
  EXPECT_EQ(report.Files[3].Note, "no page asks for it");
  EXPECT_NE(report.Files[4].Note.find("wins over System/Coursetta.exe"), std::string::npos);
}

TEST_F(DiscCheck, AScriptPlayerMustBeAllowedToRun) {
  Disc.Write(kStart, "<a href=\"javascript:tsShowYouTube('intro')\">a</a>");
  Disc.Write("Coursetta.exe", "#!/bin/sh\nexit 0\n");
  namespace fs = std::filesystem;
  fs::permissions(Disc.PathOf("Coursetta.exe"), fs::perms::owner_read | fs::perms::owner_write);
  ExpectFindings(Check().Findings,
                 {{W, 0, "lesson player Coursetta.exe is a script without permission to run"}});
  fs::permissions(Disc.PathOf("Coursetta.exe"), fs::perms::owner_exec, fs::perm_options::add);
  ExpectFindings(Check().Findings, {});
}

TEST_F(DiscCheck, InstallerNamesFromTheSettingsAreTheOnesChecked) {
  Disc.Write("System\\info.ini", "App=sub\\setup.exe\r\n");
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 1, "main installer Install/sub/setup.exe is missing"}});
  Disc.Write("Install\\sub\\setup.exe", "");
  report = Check();
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(report.Files[2].Path, "Install/sub/setup.exe");
}

TEST_F(DiscCheck, BaseAddressMovesRelativeLinks) {
  Disc.Write(kStart, "<head><base href=\"pages/\"></head><a href=\"next.html\">n</a>");
  Disc.Write("Help\\Welcome\\pages\\next.html", "");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(report.Pages.size(), 2u);
}

}  // namespace
}  // namespace welcome::check::testing
