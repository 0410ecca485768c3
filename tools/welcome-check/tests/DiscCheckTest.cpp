#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CheckerTestSupport.h"
#include "DiscCheck.h"
#include "FilesCheck.h"
#include "PreviewFolderCheck.h"
#include "TempDisc.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;
using Strings = std::vector<std::string>;
constexpr auto W = TSeverity::Warning;
constexpr auto E = TSeverity::Error;

const std::string kStart = "Help\\Welcome\\index.html";

// A tiny Windows program: a DOS header that points at a PE signature.
std::string WindowsProgram() {
  std::string bytes =
      "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0", 4) + std::string("PE\0\0", 4);
  return bytes;
}
const std::string kLinuxProgram =
    "\x7F"
    "ELF\x02\x01\x01";

// A disc for Linux with everything the launcher may ask for; each test writes its own pages.
class DiscCheck : public ::testing::Test {
 protected:
  DiscCheck() {
    for (const char* program : {"Install\\Install.exe", "Install\\Install_Extra.exe", "Coursetta.exe"})
      WriteProgram(program, "#!/bin/sh\n");
    Disc.Write("eula.rtf", "{\\rtf1}");
  }
  TCheckReport Check() const { return CheckFor(TCheckTarget::Linux); }
  // These pages are about links, page commands and programs; the document mode the Windows launcher
  // gives them (and the missing doctype behind it) is WindowsEngineCheckTest's matter, so those findings
  // are left out here, and so is the lack of any launcher, which the launcher tests below are about.
  TCheckReport CheckFor(TCheckTarget target, bool launchers = false) const {
    TCheckReport report = CheckDisc(Disc.Folder(), {.Target = target});
    std::erase_if(report.Findings, [launchers](const TFinding& finding) {
      return finding.Message.starts_with("the Windows launcher shows this page in IE7 document mode") ||
             finding.Message.starts_with("the page has no <!DOCTYPE html>") ||
             (!launchers && finding.Message.find("the disc has no launcher,") != std::string::npos);
    });
    return report;
  }
  TCheckReport CheckWithLaunchersFor(TCheckTarget target) const { return CheckFor(target, true); }
  void WriteProgram(const std::string& relative, const std::string& bytes) const {
    Disc.Write(relative, bytes);
    std::filesystem::permissions(Disc.PathOf(relative), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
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
  WriteProgram("Welcome",
               "\x7F"
               "ELF");
  WriteProgram("autorun", "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\nexec ./Welcome\n");
  const TCheckReport report = CheckWithLaunchersFor(TCheckTarget::Linux);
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
             "<a href=\"pics\">folder</a>\n<a href=\"http://example.com\">web</a>\n<iframe "
             "src=\"pics\"></iframe>\n");
  Disc.Write("Help\\Welcome\\tour.html", "<a href=\"missing-too.html\">x</a>");
  Disc.MakeFolder("Help\\Welcome\\pics");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 2, "gone.html, which is not on the disc"},
                                   {W, 3, "logo.png, which is not on the disc"},
                                   {W, 4, "differs in letter case from the file Help/Welcome/tour.html"},
                                   {W, 5, "leads out of the disc folder"},
                                   {W, 6, "absolute path"},
                                   {TSeverity::Info, 7, "opens the folder in the desktop's file manager"},
                                   {TSeverity::Info, 8, "opens inside the launcher's window"},
                                   {W, 9, "leads to a folder"},
                                   {E, 1, "missing-too.html"}});
  EXPECT_EQ(report.Pages.size(), 2u);  // the page with the wrong letter case is still checked
  EXPECT_EQ(report.ExitCode(), 2);
}

// A link to a disc file that is no web page opens it in the desktop's viewer; the checker says which.
TEST_F(DiscCheck, SaysWhichLinksOpenAViewer) {
  Disc.Write(kStart,
             "<p>\n<a href=\"../../Docs/Manual.pdf\">m</a>\n<a href=\"readme.TXT#x\">r</a>\n"
             "<a href=\"second.htm\">s</a>\n<a href=\"../../Install/Setup.exe\">i</a>\n"
             "<iframe src=\"readme.TXT\"></iframe>\n<a href=\"readme.TXT\" target=\"_blank\">n</a>\n");
  Disc.Write("Docs\\Manual.pdf", "%PDF");
  Disc.Write("Help\\Welcome\\readme.TXT", "text");
  Disc.Write("Help\\Welcome\\second.htm", "<p>");
  Disc.Write("Install\\Setup.exe", "MZ");
  const TCheckReport report = Check();
  std::vector<int> viewed;
  for (const auto& finding : report.Findings)
    if (finding.Message.find("opens in the desktop's viewer") != std::string::npos)
      viewed.push_back(finding.Line);
  EXPECT_EQ(viewed, (std::vector<int>{2, 3}));
  EXPECT_EQ(report.Pages.size(), 2u);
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
  // Each launcher misses commands its own way; each way is reported for the target it concerns.
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{W, 3, "assigned from script"},
                                   {W, 1, "assigned from onload"},
                                   {E, 1, "did you mean INSTALL_APP?"},
                                   {TSeverity::Info, 4, "built at run time"}});
  EXPECT_EQ(report.Commands.size(), 5u);  // three commands, a window.open link and javascript:void(0)
  for (const char* program : {"Install\\Install.exe", "Install\\Install_Extra.exe", "Coursetta.exe"})
    Disc.Write(program, WindowsProgram());
  ExpectFindings(CheckFor(TCheckTarget::Windows).Findings, {{E, 6, "ts_doit(...) is called directly"},
                                                            {E, 1, "did you mean INSTALL_APP?"},
                                                            {TSeverity::Info, 4, "built at run time"}});
}

// The engine skips control characters before the scheme and drops tabs and line breaks inside it, so
// these are script addresses, not names of missing files.
TEST_F(DiscCheck, AddressesAreScriptWhereverTheEngineReadsThemAsScript) {
  Disc.Write(kStart,
             "<a href=\"java&#9;script:ts_doit('INSTALL_APP')\">x</a>\n"
             "<a href=\"&#1;javascript:void(0)\">y</a>\n"
             "<a href=\"JAVA&#10;SCRIPT:void(0)\">z</a>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 1, "not recognised as a page command: blanks break the command"}});
  EXPECT_EQ(report.Commands.size(), 3u);
}

TEST_F(DiscCheck, FramesWithAPageCommandReachBothLaunchersARefreshOnlyTheFallback) {
  // A frameset after body content is dropped by HTML parsing, so the frame lives on a page of its own.
  Disc.Write(kStart,
             "<iframe src=\"javascript:ts_doit('VIEW_EULA')\"></iframe>\n"
             "<iframe src=\"frames.html\"></iframe>\n"
             "<meta http-equiv=\"refresh\" content=\"0; url=javascript:ts_doit('INSTALL_APP')\">\n");
  Disc.Write("Help\\Welcome\\frames.html",
             "<frameset><frame src=\"javascript:tsShowYouTube('intro')\"></frameset>\n");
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
  ASSERT_EQ(report.Files.size(), 7u);   // and the Linux launcher and autorun
  EXPECT_TRUE(HasFileWithRole(report, "Linux launcher"));
  EXPECT_TRUE(HasFileWithRole(report, "Linux autorun"));
  EXPECT_EQ(FileWithRole(report, "main installer").UsedBy, 2);
  EXPECT_FALSE(FileWithRole(report, "extra installer").Present);
  EXPECT_EQ(FileWithRole(report, "extra installer").Note, "no page asks for it");
  EXPECT_NE(FileWithRole(report, "lesson player").Note.find("wins over System/Coursetta.exe"),
            std::string::npos);
}

// A word no page uses and whose file is not on the disc leaves the Files table alone, unless its file
// belongs to the default disc layout; a file that is there, or that a page asks for, is always listed.
TEST(FilesListing, AnUnaskedAbsentFileIsListedOnlyForTheDefaultLayout) {
  struct TCase {
    const char* Name;
    TDiscFile File;
    bool WhenAskedOrPresent;
  };
  const TCase cases[] = {
      {"asked for and missing", {.Present = false, .UsedBy = 1}, true},
      {"present and unasked", {.Present = true, .UsedBy = 0}, true},
      {"in other letter case", {.Present = true, .FoundAs = "readme.TXT"}, true},
      {"unreadable folder", {.UsedBy = 0, .Unreadable = true}, true},
      {"missing and unasked", {.Present = false, .UsedBy = 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(IsListed(c.File, TListing::Always));
    EXPECT_EQ(IsListed(c.File, TListing::WhenAskedOrPresent), c.WhenAskedOrPresent);
  }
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

// The Linux launcher starts an installer only when this user may run it; otherwise the file goes to the
// desktop's default handler like a document, and the launcher closes all the same.
TEST_F(DiscCheck, AnInstallerThisUserMayNotRunGoesToTheDesktop) {
  namespace fs = std::filesystem;
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  Disc.Write("Install\\Install.exe", kLinuxProgram);
  const std::string handedOn =
      "main installer Install/Install.exe is a Linux program without permission to run: the Linux launcher "
      "does not start it, it hands the file to the desktop's default handler";
  const struct {
    const char* Name;
    fs::perms Permissions;
    bool Runs;
  } cases[] = {
      {"nobody may run it", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, false},
      // Only others may run it: not its owner, except root, whom any execute bit lets run a file.
      {"only others may run it", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_exec,
       getuid() == 0},
      {"its owner may run it", fs::perms::owner_all, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::permissions(Disc.PathOf("Install\\Install.exe"), c.Permissions);
    const TCheckReport report = Check();
    ExpectFindings(report.Findings, c.Runs ? std::vector<TExpectedFinding>{}
                                           : std::vector<TExpectedFinding>{{W, 0, handedOn}});
    ASSERT_EQ(report.Commands.size(), 1u);
    EXPECT_EQ(report.Commands[0].Outcome,
              c.Runs ? "starts the main installer Install/Install.exe, then the launcher closes"
                     : "the main installer Install/Install.exe: the Linux launcher hands it to the desktop's "
                       "default handler, then the launcher closes");
  }
}

TEST_F(DiscCheck, InstallerNamesFromTheSettingsAreTheOnesChecked) {
  Disc.Write("System\\info.ini", "App=sub\\setup.exe\r\n");
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  TCheckReport report = Check();
  ExpectFindings(report.Findings, {{E, 1, "main installer Install/sub/setup.exe is missing"}});
  Disc.Write("Install\\sub\\setup.exe", "");
  report = Check();
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(FileWithRole(report, "main installer").Path, "Install/sub/setup.exe");
}

// How often the file is opened while the action runs, as the kernel counts them.
int OpensDuring(const std::string& path, const std::function<void()>& action) {
  const int watch = inotify_init1(IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_OPEN) < 0) {
    ADD_FAILURE() << "cannot watch " << path << ": errno " << errno;
    if (watch >= 0) close(watch);
    return -1;
  }
  action();
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);  // NOLINT: the kernel's layout
      opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  close(watch);
  return opens;
}

TEST_F(DiscCheck, TheSettingsFileIsReadOnceHoweverManyCommandsThePagesHold) {
  // Every command and every language is a dialog of its own, and each of them reads the settings.
  std::string settings = "App=sub\\setup.exe\r\nTitle.de=Willkommen\r\n";
  for (int i = 0; i < 4096; ++i) settings += std::string(255, 'x') + "\r\n";
  Disc.Write("System\\info.ini", settings);
  Disc.Write("Install\\sub\\setup.exe", "");
  std::string links = "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>\n";
  for (int i = 0; i < 40; ++i)
    links +=
        "<a href=\"javascript:tsShowYouTube('L" + std::to_string(i) + "')\">" + std::to_string(i) + "</a>\n";
  Disc.Write(kStart, links);
  Disc.Write("Help\\Welcome\\index.de.html", "<p>Hallo</p>");
  TCheckReport report;
  EXPECT_EQ(OpensDuring(Disc.PathOf("System\\info.ini"), [&] { report = CheckFor(TCheckTarget::Both); }), 1);
  // The verdicts are those of the settings all the same.
  ASSERT_EQ(report.Commands.size(), 41u);
  EXPECT_NE(report.Commands[0].Outcome.find("main installer Install/sub/setup.exe"), std::string::npos)
      << report.Commands[0].Outcome;
  ASSERT_FALSE(report.Languages.empty());
  EXPECT_EQ(report.Languages[0].Caption, "Willkommen");
}

TEST_F(DiscCheck, BaseAddressMovesRelativeLinks) {
  Disc.Write(kStart, "<head><base href=\"pages/\"></head><a href=\"next.html\">n</a>");
  Disc.Write("Help\\Welcome\\pages\\next.html", "");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(report.Pages.size(), 2u);
}

TEST_F(DiscCheck, EachProgramIsJudgedForThePlatformsTheDiscIsFor) {
  Disc.Write(kStart,
             "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>\n"
             "<a href=\"javascript:tsShowYouTube('intro')\">b</a>\n");
  // Programs that no page asks for are not judged.
  std::filesystem::remove(Disc.PathOf("Install\\Install_Extra.exe"));
  constexpr auto N = TSeverity::Info;
  constexpr auto Windows = TCheckTarget::Windows;
  constexpr auto Linux = TCheckTarget::Linux;
  const struct {
    const char* File;
    std::string Bytes;
    bool Executable;
    TCheckTarget Target;
    std::vector<TExpectedFinding> Expected;
  } cases[] = {
      {"Install\\Install.exe", WindowsProgram(), false, Windows, {}},
      {"Install\\Install.exe",
       WindowsProgram(),
       true,
       Linux,
       {{E, 0, "is a Windows program: the Linux launcher hands it to the desktop"}}},
      {"Install\\Install.exe", kLinuxProgram, true, Linux, {}},
      {"Install\\Install.exe",
       kLinuxProgram,
       true,
       Windows,
       {{E, 0, "Install/Install.exe is a Linux program, not a Windows program"}}},
      {"Install\\Install.exe",
       kLinuxProgram,
       false,
       Linux,
       {{W, 0, "a Linux program without permission to run"}}},
      {"Install\\Install.exe", "#!/bin/sh\n", true, Windows, {{E, 0, "is a script, not a Windows program"}}},
      {"Install\\Install.exe", "{\\rtf1}", false, Windows, {{E, 0, "is no program, not a Windows program"}}},
      {"Install\\Install.exe",
       "{\\rtf1}",
       false,
       Linux,
       {{N, 0, "hands it to the desktop's default handler"}}},
      {"Coursetta.exe",
       WindowsProgram(),
       false,
       Linux,
       {{E, 0, "lesson player Coursetta.exe is a Windows program: the Linux launcher cannot start it"}}},
      {"Coursetta.exe",
       "MZ old DOS program",
       true,
       Linux,
       {{E, 0, "lesson player Coursetta.exe is no program"}}},
      {"Coursetta.exe",
       "MZ old DOS program",
       true,
       Windows,
       {{E, 0, "lesson player Coursetta.exe is no program, not a Windows program"}}},
      {"Coursetta.exe", WindowsProgram(), false, Windows, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " for target " + std::to_string(static_cast<int>(c.Target)));
    // The other programs fit the target, so that only the one under test speaks.
    for (const char* program : {"Install\\Install.exe", "Coursetta.exe"})
      WriteProgram(program, c.Target == Windows ? WindowsProgram() : std::string("#!/bin/sh\n"));
    Disc.Write(c.File, c.Bytes);
    namespace fs = std::filesystem;
    fs::permissions(Disc.PathOf(c.File), fs::perms::owner_exec,
                    c.Executable ? fs::perm_options::add : fs::perm_options::remove);
    ExpectFindings(CheckFor(c.Target).Findings, c.Expected);
  }
}

// The Files column and the page line tell the same story: what each target does with the installer.
TEST_F(DiscCheck, TheFilesColumnAndThePageLineSayWhatEachTargetDoes) {
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  const std::string subject = "the main installer Install/Install.exe: ";
  const struct {
    std::string Bytes;
    bool Executable;
    TCheckTarget Target;
    std::string State;
    std::string Outcome;
  } cases[] = {
      {WindowsProgram(), false, TCheckTarget::Windows, "",
       "starts the main installer Install/Install.exe, then the launcher closes"},
      {kLinuxProgram, true, TCheckTarget::Windows, "not a Windows program",
       subject + "Windows cannot run it, then the launcher closes"},
      {WindowsProgram(), false, TCheckTarget::Linux, "not a Linux program",
       subject + "the Linux launcher hands it to the desktop, which cannot run it without a Windows "
                 "compatibility layer, then the launcher closes"},
      {"#!/bin/sh\n", false, TCheckTarget::Linux, "no permission to run",
       subject + "the Linux launcher hands it to the desktop's default handler, then the launcher closes"},
      // The error for one target outweighs the warning for the other.
      {"#!/bin/sh\n", false, TCheckTarget::Both, "not a Windows program",
       subject + "Windows cannot run it; the Linux launcher hands it to the desktop's default handler; "
                 "then the launcher closes"},
      {WindowsProgram(), false, TCheckTarget::Both, "not a Linux program",
       subject + "Windows starts it; the Linux launcher hands it to the desktop, which cannot run it "
                 "without a Windows compatibility layer; then the launcher closes"},
      {"#!/bin/sh\n", true, TCheckTarget::Linux, "",
       "starts the main installer Install/Install.exe, then the launcher closes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State + " for target " + std::to_string(static_cast<int>(c.Target)));
    Disc.Write("Install\\Install.exe", c.Bytes);
    namespace fs = std::filesystem;
    fs::permissions(Disc.PathOf("Install\\Install.exe"), fs::perms::owner_exec,
                    c.Executable ? fs::perm_options::add : fs::perm_options::remove);
    const TCheckReport report = CheckFor(c.Target);
    EXPECT_TRUE(HasFileWithRole(report, "main installer"));
    EXPECT_EQ(FileWithRole(report, "main installer").State, c.State);
    ASSERT_EQ(report.Commands.size(), 1u);
    EXPECT_EQ(report.Commands[0].Outcome, c.Outcome);
  }
  // Found only in other letter case: Windows's words, and the Linux launcher finds nothing.
  std::filesystem::remove(Disc.PathOf("Install\\Install.exe"));
  WriteProgram("Install\\install.EXE", kLinuxProgram);
  const TCheckReport report = CheckFor(TCheckTarget::Both);
  ASSERT_EQ(report.Commands.size(), 1u);
  EXPECT_EQ(report.Commands[0].Outcome, subject +
                                            "Windows cannot run it, then the launcher closes; nothing "
                                            "happens on Linux");
}

// A missing installer or player whose name is a slip away from a file beside it is named, the letter
// case aside; so is an installer name that repeats the Install folder.
TEST_F(DiscCheck, AMisspeltInstallerOrPlayerGetsADidYouMean) {
  Disc.Write(kStart,
             "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>\n"
             "<a href=\"javascript:ts_doit('INSTALL_EXTRA')\">b</a>\n"
             "<a href=\"javascript:tsShowYouTube('intro')\">c</a>\n");
  Disc.Write("System\\info.ini", "App=photsetup.exe\r\nExtra=install\\Extras.exe\r\n");
  WriteProgram("Install\\PhotoSetup.EXE", "#!/bin/sh\n");
  WriteProgram("Install\\Extras.exe", "#!/bin/sh\n");
  WriteProgram("Install\\PhotoSetup.txt", "#!/bin/sh\n");  // as close, but later in byte order
  std::filesystem::remove(Disc.PathOf("Coursetta.exe"));
  WriteProgram("System\\Courseta.EXE", "#!/bin/sh\n");
  ExpectFindings(
      Check().Findings,
      {{E, 1, "Install/photsetup.exe is missing; did you mean Install/PhotoSetup.EXE?"},
       {E, 2, "Install/install/Extras.exe is missing"},
       {TSeverity::Info, 2, "installer names are taken below Install\\ already: write \"Extras.exe\""},
       {E, 3,
        "no lesson player on the disc; did you mean System/Courseta.EXE? The player must be named "
        "Coursetta.exe"}});
  // Nothing close: no guess.
  Disc.Write("System\\info.ini", "App=Other.exe\r\n");
  EXPECT_FALSE(Has(Check().Findings, {E, 1, "did you mean"})) << Describe(Check().Findings);
}

TEST_F(DiscCheck, WindowsOpensAnInstallerByItsExtension) {
  Disc.Write("System\\info.ini", "App=setup.msi\r\n");
  Disc.Write("Install\\setup.msi", "{\\rtf1}");
  Disc.Write("Install\\Install_Extra.exe", WindowsProgram());
  Disc.Write("Coursetta.exe", WindowsProgram());
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  ExpectFindings(CheckFor(TCheckTarget::Windows).Findings,
                 {{TSeverity::Info, 0, "Windows opens it with the program it associates with .msi files"}});
  Disc.Write("Install\\setup.msi", WindowsProgram());
  ExpectFindings(CheckFor(TCheckTarget::Windows).Findings,
                 {{E, 0, "is a Windows program, but its name does not end in .exe"}});
  Disc.Write("System\\info.ini", "App=setup\r\n");
  Disc.Write("Install\\setup", "{\\rtf1}");
  ExpectFindings(CheckFor(TCheckTarget::Windows).Findings,
                 {{W, 0, "has no extension: Windows asks the user"}});
}

TEST_F(DiscCheck, TheLaunchersAndAutorunAreCheckedForTheirPlatform) {
  Disc.Write(kStart, "");
  for (const char* program : {"Install\\Install.exe", "Install\\Install_Extra.exe", "Coursetta.exe"})
    Disc.Write(program, WindowsProgram());
  const struct {
    const char* Autorun;  // nullptr: no autorun.inf
    std::string Launcher;
    std::vector<TExpectedFinding> Expected;
  } cases[] = {
      {nullptr,
       "",
       {{TSeverity::Info, 0, "there is no autorun.inf"},
        {E, 0, "there is no Welcome.exe: the disc has no launcher, so nothing shows the welcome page"}}},
      {"[autorun]\r\nopen=Welcome.exe\r\n", WindowsProgram(), {}},
      {"[AutoRun]\r\nopen=\"welcome.EXE\" /x\r\n", WindowsProgram(), {}},
      {"[autorun]\r\nopen=Start.exe\r\n",
       WindowsProgram(),
       {{W, 2, "autorun.inf starts \"Start.exe\", which is not on the disc"}}},
      {"[autorun]\r\nicon=Welcome.exe\r\n", WindowsProgram(), {{W, 0, "names no program to start"}}},
      {"[autorun]\r\nopen=\r\n", WindowsProgram(), {{W, 2, "this line of autorun.inf names no program"}}},
      {"[other]\r\nopen=Welcome.exe\r\n", WindowsProgram(), {{W, 0, "names no program to start"}}},
      {"[autorun]\r\nopen=Welcome.exe\r\n",
       "#!/bin/sh\n",
       {{E, 0, "Windows launcher Welcome.exe is a script, not a Windows program"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Autorun == nullptr ? "no autorun.inf" : c.Autorun);
    namespace fs = std::filesystem;
    fs::remove(Disc.PathOf("autorun.inf"));
    fs::remove(Disc.PathOf("Welcome.exe"));
    if (c.Autorun != nullptr) Disc.Write("autorun.inf", c.Autorun);
    if (!c.Launcher.empty()) Disc.Write("Welcome.exe", c.Launcher);
    ExpectFindings(CheckWithLaunchersFor(TCheckTarget::Windows).Findings, c.Expected);
  }
}

// The starters of a disc as authors get them wrong: each a finding with its fix, and a row that says
// "ok" only when what it starts is there.
TEST_F(DiscCheck, TheDiscsStartersAreCheckedWithTheirFix) {
  Disc.Write(kStart, "");
  namespace fs = std::filesystem;
  const std::string linuxAutorun = "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\nexec ./Welcome\n";
  const auto rowOf = [](const TCheckReport& report, const std::string& role) {
    const auto row = std::find_if(report.Files.begin(), report.Files.end(),
                                  [&role](const TDiscFile& file) { return file.Role == role; });
    return row == report.Files.end() ? TDiscFile{} : *row;
  };
  const auto reset = [this] {
    for (const char* name :
         {"Welcome", "Welcome.exe", "autorun", "autorun.inf", "AcmePaint5", "AcmePaint5.exe"})
      fs::remove(Disc.PathOf(name));
  };

  // A Linux autorun without its execute bit.
  reset();
  WriteProgram("Welcome", kLinuxProgram);
  Disc.Write("autorun", linuxAutorun);
  TCheckReport report = CheckWithLaunchersFor(TCheckTarget::Linux);
  ExpectFindings(report.Findings, {{W, 0,
                                    "autorun has no permission to run, so Linux desktops do not offer it"
                                    " when the disc is inserted; fix: chmod +x autorun"}});
  EXPECT_EQ(rowOf(report, "Linux autorun").State, "no permission to run");

  // A Linux autorun that starts a launcher that is not there, and a launcher that may not run.
  reset();
  Disc.Write("Welcome", kLinuxProgram);
  WriteProgram("autorun", "#!/bin/sh\nexec ./Start\n");
  report = CheckWithLaunchersFor(TCheckTarget::Linux);
  ExpectFindings(
      report.Findings,
      {{W, 0, "autorun starts \"./Start\", which is not on the disc; the Linux launcher is Welcome"},
       {W, 0,
        "the Linux launcher Welcome is a Linux program without permission to run: it does not start on "
        "Linux, so the disc shows nothing; fix: chmod +x Welcome"}});
  EXPECT_EQ(rowOf(report, "Linux autorun").State, "starts nothing");

  // Neither launcher: one error; autorun.inf that names a program that is not there is no "ok".
  reset();
  Disc.Write("autorun.inf", "[autorun]\r\nopen=Welcome.exe\r\n");
  report = CheckWithLaunchersFor(TCheckTarget::Both);
  ExpectFindings(report.Findings,
                 {{E, 0, "there is neither Welcome.exe nor Welcome: the disc has no launcher"},
                  {W, 2, "autorun.inf starts \"Welcome.exe\", which is not on the disc"},
                  {TSeverity::Info, 0, "there is no autorun: Linux desktops do not offer to start Welcome"}});
  EXPECT_EQ(rowOf(report, "autorun").State, "starts nothing");

  // A launcher renamed for the product, started by autorun.inf, with its Linux twin beside it.
  reset();
  Disc.Write("AcmePaint5.exe", WindowsProgram());
  WriteProgram("AcmePaint5", kLinuxProgram);
  Disc.Write("autorun.inf", "[autorun]\r\nopen=AcmePaint5.exe\r\n");
  WriteProgram("autorun", "#!/bin/sh\nexec ./AcmePaint5\n");
  report = CheckWithLaunchersFor(TCheckTarget::Both);
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(rowOf(report, "Windows launcher").Path, "AcmePaint5.exe");
  EXPECT_EQ(rowOf(report, "Linux launcher").Path, "AcmePaint5");
  EXPECT_TRUE(rowOf(report, "Linux launcher").Present);
  EXPECT_EQ(rowOf(report, "autorun").State, "");
  EXPECT_EQ(rowOf(report, "Linux autorun").Note, "starts AcmePaint5 when the disc is inserted");
}

TEST_F(DiscCheck, ASettingsFileInOtherLetterCaseIsReadOnWindowsOnly) {
  Disc.Write("system\\Info.ini", "App=Setup.exe\r\n");
  Disc.Write(kStart, "");
  ExpectFindings(
      Check().Findings,
      {{W, 0, "the settings file is found only as system/Info.ini, which differs in letter case"}});
  for (const auto& finding : CheckFor(TCheckTarget::Windows).Findings)
    EXPECT_EQ(finding.Message.find("settings file"), std::string::npos) << finding.Message;
}

TEST_F(DiscCheck, APageNestedTwentyThousandDeepStillHasItsLinks) {
  constexpr int kDepth = 20000;
  std::string page;
  for (int i = 0; i < kDepth; ++i) page += "<div>";
  page += "<a href=\"javascript:ts_doit('INSTALL_APP')\">install</a>";
  for (int i = 0; i < kDepth; ++i) page += "</div>";
  Disc.Write(kStart, page);
  const TCheckReport report = Check();
  ASSERT_EQ(report.Commands.size(), 1u);
  EXPECT_EQ(report.Commands[0].Argument, "INSTALL_APP");
  EXPECT_EQ(FileWithRole(report, "start page").UsedBy, 1);  // the start page, needed by the one command
}

TEST_F(DiscCheck, ANulByteDoesNotEndThePageAndInertContentIsNotFollowed) {
  Disc.Write(kStart, std::string("<p>before") + '\0' +
                         "after</p>\n"
                         "<template><a href=\"gone.html\">x</a></template>\n"
                         "<noscript><a href=\"gone-too.html\">x</a></noscript>\n"
                         "<a href=\"javascript:ts_doit('INSTALL_APP')\">install</a>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  ASSERT_EQ(report.Commands.size(), 1u);
  EXPECT_EQ(report.Commands[0].Line, 4);
}

TEST_F(DiscCheck, ANulByteDoesNotEndAPageInTheWindowsCodePage) {
  Disc.Write(kStart, std::string("<meta charset=\"windows-1252\"><p>caf\xE9") + '\0' +
                         "</p>\n<a href=\"javascript:ts_doit('INSTALL_APP')\">install</a>\n");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  ASSERT_EQ(report.Commands.size(), 1u);
  EXPECT_EQ(report.Commands[0].Line, 2);
}

TEST_F(DiscCheck, APageInTheWindowsCodePageLinksToItsFiles) {
  // "café.html" written in Latin-1 on the page; the file's name is UTF-8, as Linux shows a disc.
  Disc.Write(kStart, "<meta charset=\"windows-1252\"><a href=\"caf\xE9.html\">menu</a>");
  Disc.Write("Help\\Welcome\\caf\xC3\xA9.html", "");
  const TCheckReport report = Check();
  ExpectFindings(report.Findings, {});
  EXPECT_EQ(report.Pages.size(), 2u);
}

TEST_F(DiscCheck, EachLanguagePageIsListedAndCheckedAsAStartPage) {
  Disc.Write(kStart, "<a href=\"javascript:ts_doit('INSTALL_APP')\">a</a>");
  Disc.Write("Help\\Welcome\\index.de.html",
             "<a href=\"javascript:ts_doit('INSTALL_EXTRA')\">b</a>\n<a href=\"de/tour.html\">c</a>");
  Disc.Write("Help\\Welcome\\de\\tour.html", "<a href=\"gone.html\">d</a>");
  Disc.Write("Help\\Welcome\\index.pt-BR.html", "");
  Disc.Write("System\\info.ini",
             "Title=Atlas\r\nTitle.de=Weltatlas\r\nTitle.pt-BR=Atlas do Brasil\r\n"
             "Title.de-AT=Weltatlas für Österreich\r\n");
  const TCheckReport report = Check();
  ASSERT_EQ(report.Languages.size(), 3u);
  const auto fact = [&report](size_t i) {
    const auto& language = report.Languages[i];
    return language.Tag + " " + language.StartPage + " " + language.Caption;
  };
  EXPECT_EQ(fact(0), "de Help/Welcome/index.de.html Weltatlas");
  EXPECT_EQ(fact(1), "pt-BR Help/Welcome/index.pt-BR.html Atlas do Brasil");
  // An Austrian caption over the German page is as meant: no warning for it.
  EXPECT_EQ(fact(2), "de-AT Help/Welcome/index.de.html Weltatlas für Österreich");
  EXPECT_EQ(report.Pages, (Strings{Page(kStart), "Help/Welcome/index.de.html",
                                   "Help/Welcome/index.pt-BR.html", "Help/Welcome/de/tour.html"}));
  EXPECT_EQ(report.Commands.size(), 2u);
  // Neither language page has the plain page's one command: both look half translated.
  ExpectFindings(
      report.Findings,
      {{E, 1, "gone.html"},
       {W, 0,
        "users of \"de\" start with Help/Welcome/index.de.html, which lacks commands "
        "Help/Welcome/index.html has: javascript:ts_doit('INSTALL_APP') (line 1)"},
       {W, 0, "users of \"pt-BR\" start with Help/Welcome/index.pt-BR.html, which lacks commands"}});
}

TEST_F(DiscCheck, WarnsAboutCaptionsAndPagesThatNoUserGetsAsMeant) {
  Disc.Write(kStart, "");
  for (const char* page : {"index.fr.html", "index.de_AT.html", "index.it.html", "index.de.html",
                           "index.DE.html", "index.print.html"})
    Disc.Write("Help\\Welcome\\" + std::string(page), "");
  Disc.Write("System\\info.ini",
             "Title=Atlas\r\n"               // 1
             "Title.es=Atlas del mundo\r\n"  // 2: no Spanish page
             "Title.de_AT=Weltatlas\r\n"     // 3: no tag
             "Title.it=\r\n"                 // 4: empty, and so the Italian page has no caption
             "Title.de=Weltatlas\r\n"        // 5
             "Title.DE=Zweiter\r\n"          // 6: the second of its key
             "Title.=Nothing\r\n");          // 7: no tag
  const TCheckReport report = Check();
  ExpectFindings(
      report.Findings,
      {{W, 0, "users of \"fr\" start with Help/Welcome/index.fr.html under the caption \"Atlas\""},
       {W, 2,
        "Title.es gives users of \"es\" a caption of their own, but there is no "
        "Help/Welcome/index.es.html"},
       {W, 0,
        "no user starts with Help/Welcome/index.de_AT.html: \"de_AT\" cannot be read as a language "
        "tag; name it index.de-AT.html"},
       {W, 3,
        "\"de_AT\" in Title.de_AT cannot be read as a language tag, so no user gets this caption; "
        "write Title.de-AT=..."},
       {W, 4, "Title.it has an empty value, so users of \"it\" get the caption \"Atlas\""},
       {W, 0, "users of \"it\" start with Help/Welcome/index.it.html under"},
       {W, 6, "a second Title.DE line is ignored: only the first one, line 5, counts"},
       {W, 7, "\"\" in Title. cannot be read as a language tag"},
       {W, 0, "Help/Welcome/index.DE.html and Help/Welcome/index.de.html differ only in letter case"},
       {W, 0, "no user starts with Help/Welcome/index.print.html"}});
}

// The file a finding is at, for the one finding with this piece of message.
std::string FileOf(const std::vector<TFinding>& findings, std::string_view fragment) {
  for (const auto& finding : findings)
    if (finding.Message.find(fragment) != std::string::npos) return finding.File;
  return "(no such finding)";
}

TEST_F(DiscCheck, FilesThatStyleNamesMustBeOnTheDisc) {
  const std::string sheet = "Help\\Welcome\\style.css";
  const struct {
    const char* Name;
    std::string Page;
    std::string Sheet;  // written as style.css when not empty
    std::vector<TExpectedFinding> Expected;
    Strings Files;  // where each of them is
  } cases[] = {
      {"a picture in a linked sheet",
       "<link rel=\"stylesheet\" href=\"style.css\">",
       "body {\n  color: black;\n  background: url(hero-bg.png) no-repeat;\n}\n",
       {{W, 3, "\"hero-bg.png\" leads to Help/Welcome/hero-bg.png, which is not on the disc"}},
       {"Help/Welcome/style.css"}},
      {"a quoted address, a font and a picture that is there",
       "<link rel=\"stylesheet\" href=\"style.css\">",
       "@font-face { font-family: x; src: url('fonts/x.woff'); }\n.a { background: url(\"pics/ok.png\"); }\n",
       {{W, 1, "Help/Welcome/fonts/x.woff, which is not on the disc"}},
       {"Help/Welcome/style.css"}},
      {"a picture in a style attribute",
       "<p>\n<p style=\"background: url(gone.png)\">x</p>",
       "",
       {{W, 2, "Help/Welcome/gone.png, which is not on the disc"}},
       {"Help/Welcome/index.html"}},
      {"an import in a style element, and what the imported sheet names",
       "<style>\n@import \"style.css\";\n@import url(gone.css);\n</style>",
       "\n\n.x { cursor: url(../pics/hand.cur), pointer; }\n",
       {{W, 3, "Help/Welcome/gone.css, which is not on the disc"},
        {W, 3, "Help/pics/hand.cur, which is not on the disc"}},
       {"Help/Welcome/index.html", "Help/Welcome/style.css"}},
      {"an import in a linked sheet is the sheet's own",
       "<link rel=\"stylesheet\" href=\"style.css\">",
       "@import 'gone.css';\n",
       {{W, 1, "Help/Welcome/gone.css, which is not on the disc"}},
       {"Help/Welcome/style.css"}},
      {"fragments, data and web addresses load nothing from the disc",
       "<p style=\"filter: url(#f); background: url(data:image/png;base64,AA==)\">",
       ".a { background: url(https://example.com/x.png) }\n",
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDisc disc;
    for (const char* program : {"Install\\Install.exe", "Install\\Install_Extra.exe", "Coursetta.exe"}) {
      disc.Write(program, "#!/bin/sh\n");
      std::filesystem::permissions(disc.PathOf(program), std::filesystem::perms::owner_exec,
                                   std::filesystem::perm_options::add);
    }
    disc.Write("eula.rtf", "{\\rtf1}");
    disc.Write("Help\\Welcome\\pics\\ok.png", "png");
    disc.Write(kStart, c.Page);
    if (!c.Sheet.empty()) disc.Write(sheet, c.Sheet);
    TCheckReport report = CheckDisc(disc.Folder(), {.Target = TCheckTarget::Linux});
    std::erase_if(report.Findings, [](const TFinding& f) {
      return f.Message.find("document mode") != std::string::npos ||
             f.Message.starts_with("the page has no <!DOCTYPE html>") ||
             f.Message.find("the disc has no launcher,") != std::string::npos;
    });
    ExpectFindings(report.Findings, c.Expected);
    ASSERT_EQ(c.Files.size(), c.Expected.size());
    for (size_t i = 0; i < c.Expected.size(); ++i)
      EXPECT_EQ(FileOf(report.Findings, c.Expected[i].Fragment), c.Files[i]) << c.Expected[i].Fragment;
  }
}

// Whatever lies on the disc, the check ends in bounded time and memory, and says what it met.
TEST_F(DiscCheck, FilesThatAreNoFilesOrTooLargeAreFindingsOfTheirOwn) {
  const std::string sheet = "Help\\Welcome\\style.css";
  const std::string kSettings = "System\\info.ini";
  const auto link = [&] { Disc.Write(kStart, "<p>\n<link rel=\"stylesheet\" href=\"style.css\">\n"); };
  const struct {
    const char* Name;
    std::function<void()> Make;
    TExpectedFinding Expected;
  } cases[] = {
      {"a sheet that is a named pipe",
       [&] {
         link();
         ASSERT_EQ(mkfifo(Disc.PathOf(sheet).c_str(), 0600), 0);
       },
       {E, 2, "\"style.css\" is a named pipe, not a file: the launcher's view waits on it"}},
      {"a sheet that is a device",
       [&] {
         link();
         std::filesystem::create_symlink("/dev/zero", Disc.PathOf(sheet));
       },
       {E, 2, "\"style.css\" is a device, not a file"}},
      {"a sheet that is a link leading round",
       [&] {
         link();
         std::filesystem::create_symlink("style.css", Disc.PathOf(sheet));
       },
       {E, 2,
        "could not look for \"style.css\": Help/Welcome/style.css is a symbolic link that leads round in a "
        "loop"}},
      {"a sheet of 50 MB",
       [&] {
         link();
         Disc.Write(sheet, "");
         std::filesystem::resize_file(Disc.PathOf(sheet), 50'000'000);
       },
       {E, 2,
        "could not read the style sheet \"style.css\" (it is 47 MiB, more than the 4 MiB the checker reads "
        "of "
        "a style sheet)"}},
      {"a page of 3 GiB",
       [&] {
         Disc.Write(kStart, "<p>");
         std::filesystem::resize_file(Disc.PathOf(kStart), size_t{3} << 30);
       },
       {E, 0, "could not read the page (it is 3 GiB, more than the 8 MiB the checker reads of a page)"}},
      {"a page nested a million deep",
       [&] {
         std::string page;
         for (int i = 0; i < 1'000'000; ++i) page += "<div>";
         Disc.Write(kStart, page);
       },
       {E, 0, "could not read the page (it nests elements more than 25000 levels deep"}},
      {"a settings file of a gigabyte of zeros after its lines",
       [&] {
         Disc.Write(kStart, "<p>");
         Disc.Write(kSettings, "[Setup]\r\nApp=Install.exe\r\n");
         std::filesystem::resize_file(Disc.PathOf(kSettings), std::uintmax_t{1} << 30);
       },
       {W, 0, "a NUL byte at offset 26 ends the text: everything after it is ignored"}},
      // Last: the installer stays a device.
      {"an installer that is a device",
       [&] {
         Disc.Write(kStart, "<p>");
         std::filesystem::remove(Disc.PathOf("Install\\Install.exe"));
         std::filesystem::create_symlink("/dev/zero", Disc.PathOf("Install\\Install.exe"));
       },
       {E, 0, "the main installer Install/Install.exe is a device, not a file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(Disc.PathOf(sheet));
    std::filesystem::remove(Disc.PathOf(kSettings));
    c.Make();
    ExpectFindings(Check().Findings, {c.Expected});
  }
}

// A page that is a named pipe is never read: the report says what it is at the link, rather than an old
// errno's text.
TEST_F(DiscCheck, APageThatIsANamedPipeSaysWhatItIs) {
  Disc.Write(kStart, "<a href=\"pipe.html\">p</a>");
  ASSERT_EQ(mkfifo(Disc.PathOf("Help\\Welcome\\pipe.html").c_str(), 0600), 0);
  errno = EINVAL;
  ExpectFindings(Check().Findings, {{E, 1, "\"pipe.html\" is a named pipe, not a file"}});
}

// The settings file and autorun.inf that are no file say what they are, as the read that refused them
// found, never an errno that another call left.
TEST_F(DiscCheck, ASettingsFileOrAutorunInfThatIsNoFileSaysWhatItIs) {
  const struct {
    const char* Name;
    const char* File;
    bool Pipe;  // else a link to a device
    TCheckTarget Target;
    TExpectedFinding Expected;
  } cases[] = {
      {"settings that are a named pipe",
       "System\\info.ini",
       true,
       TCheckTarget::Linux,
       {E, 0,
        "the settings file cannot be read (a named pipe, not a file): the launcher keeps its defaults"}},
      {"settings that are a device",
       "System\\info.ini",
       false,
       TCheckTarget::Linux,
       {E, 0, "the settings file cannot be read (a device, not a file): the launcher keeps its defaults"}},
      {"an autorun.inf that is a named pipe",
       "autorun.inf",
       true,
       TCheckTarget::Windows,
       {E, 0, "could not read autorun.inf (a named pipe, not a file)"}},
      {"an autorun.inf that is a device",
       "autorun.inf",
       false,
       TCheckTarget::Windows,
       {E, 0, "could not read autorun.inf (a device, not a file)"}},
  };
  Disc.Write(kStart, "<p>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Disc.MakeFolder("System");
    std::filesystem::remove(Disc.PathOf(c.File));
    if (c.Pipe)
      ASSERT_EQ(mkfifo(Disc.PathOf(c.File).c_str(), 0600), 0);
    else
      std::filesystem::create_symlink("/dev/zero", Disc.PathOf(c.File));
    errno = EINVAL;
    ExpectFindings(CheckFor(c.Target).Findings, {c.Expected});
    std::filesystem::remove(Disc.PathOf(c.File));
  }
}

// The preview's pictures inside the disc folder would be burned with it; beside it they would not.
TEST_F(DiscCheck, APreviewFolderInsideTheDiscIsAWarning) {
  std::filesystem::path disc = Disc.Folder();
  if (!disc.has_filename()) disc = disc.parent_path();
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {disc / "shots", "shots"},
      {disc / "Help" / ".." / "shots" / "new", "shots/new"},
      {disc, "the disc folder itself"},
      {disc.parent_path() / "shots", ""},
      {disc.parent_path() / (disc.filename().string() + "-shots"), ""}};
  for (const auto& [pictures, named] : cases) {
    TCheckReport report;
    CheckPreviewFolder(Disc.Folder(), pictures, report);
    if (named.empty())
      ExpectFindings(report.Findings, {});
    else
      ExpectFindings(report.Findings, {{W, 0, "go into " + named + ", inside the disc folder"}});
  }
}

}  // namespace
}  // namespace welcome::check::testing
