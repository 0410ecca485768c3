#include <string>

#include "CommandVerdict.h"
#include "LauncherFacts.h"
#include "TempDisc.h"
#include "dialog/PageCommandTable.h"
#include "gtest/gtest.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;

// The message names every word of the table, in the table's order.
std::string TheWordsAre() {
  std::string words = "the words are ";
  for (const auto word : kDoitWords) words.append(word).append(word == kDoitWords.back() ? "" : ", ");
  return words;
}

struct TVerdictCase {
  const char* Name;
  std::string Url;
  std::string Command;
  std::string Argument;
  bool Cancelled;
  std::string Outcome;  // a piece of the outcome
  std::string Problem;  // a piece of the one problem reported; empty for none
  friend void PrintTo(const TVerdictCase& c, std::ostream* os) { *os << c.Name; }
};

// A disc with the main installer (renamed by the settings), the licence and the lesson player in
// "System", but without the extra installer.
class CommandVerdict : public ::testing::TestWithParam<TVerdictCase> {
 protected:
  CommandVerdict() {
    Disc.Write("System\\info.ini", "App=setup.exe\r\n");
    Disc.Write("Install\\setup.exe", "");
    Disc.Write("eula.rtf", "{\\rtf1}");
    Disc.Write("System\\Coursetta.exe", "");
  }
  TTempDisc Disc;
};

TEST_P(CommandVerdict, SaysWhatTheLauncherDoesAndWhatIsWrong) {
  const auto& c = GetParam();
  const TLauncherFacts facts = LearnLauncherFacts(Disc.Folder());
  const TVerdict verdict = JudgeNavigation(c.Url, Disc.Folder(), facts);
  EXPECT_EQ(verdict.Command, c.Command);
  EXPECT_EQ(verdict.Argument, c.Argument);
  EXPECT_EQ(verdict.Cancelled, c.Cancelled);
  EXPECT_NE(verdict.Outcome.find(c.Outcome), std::string::npos) << verdict.Outcome;
  if (c.Problem.empty()) {
    EXPECT_TRUE(verdict.Problems.empty()) << verdict.Problems.front().Message;
  } else {
    ASSERT_EQ(verdict.Problems.size(), 1u);
    EXPECT_EQ(verdict.Problems[0].Severity, TSeverity::Error);
    EXPECT_NE(verdict.Problems[0].Message.find(c.Problem), std::string::npos) << verdict.Problems[0].Message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandVerdict,
    ::testing::Values(
        // What works.
        TVerdictCase{"MainInstaller", "javascript:ts_doit('INSTALL_APP')", "ts_doit", "INSTALL_APP", true,
                     "starts the main installer Install/setup.exe, then the launcher closes", ""},
        TVerdictCase{"Licence", "javascript:ts_doit('VIEW_EULA')", "ts_doit", "VIEW_EULA", true,
                     "opens the licence eula.rtf", ""},
        TVerdictCase{"Lesson", "javascript:tsShowYouTube('intro 2')", "tsShowYouTube", "intro 2", true,
                     "starts the lesson player System/Coursetta.exe with \"intro 2\"", ""},
        TVerdictCase{"WebLink", "javascript:ts_weblink('https://example.com')", "ts_weblink",
                     "https://example.com", true, "opens \"https://example.com\"", ""},
        TVerdictCase{"WwwLink", "javascript:ts_weblink('www.example.com')", "ts_weblink", "www.example.com",
                     true, "opens \"http://www.example.com\"", ""},
        TVerdictCase{"ScriptAfterEnd", "javascript:ts_doit('VIEW_EULA');void(0)", "ts_doit", "VIEW_EULA",
                     true, "opens the licence", ""},
        TVerdictCase{"OwnScript", "javascript:history.back()", "", "", false,
                     "proceeds to the page's own script", ""},
        // Files that are not there.
        TVerdictCase{"ExtraInstallerMissing", "javascript:ts_doit('INSTALL_EXTRA')", "ts_doit",
                     "INSTALL_EXTRA", true, "nothing happens",
                     "extra installer Install/Install_Extra.exe is missing"},
        // Words that match no command.
        TVerdictCase{"WordCase", "javascript:ts_doit('Install_App')", "ts_doit", "Install_App", true,
                     "nothing happens", "letter case differs from INSTALL_APP"},
        TVerdictCase{"WordBlank", "javascript:ts_doit(' VIEW_EULA')", "ts_doit", " VIEW_EULA", true,
                     "nothing happens", "blanks around VIEW_EULA"},
        TVerdictCase{"WordTypo", "javascript:ts_doit('INSTAL_EXTRA')", "ts_doit", "INSTAL_EXTRA", true,
                     "nothing happens", "did you mean INSTALL_EXTRA?"},
        TVerdictCase{"WordUnknown", "javascript:ts_doit('REBOOT')", "ts_doit", "REBOOT", true,
                     "nothing happens", TheWordsAre()},
        TVerdictCase{"WordEmpty", "javascript:ts_doit('')", "ts_doit", "", true, "nothing happens",
                     "empty doit word"},
        TVerdictCase{"DoitWithoutEnd", "javascript:ts_doit('INSTALL_APP", "ts_doit", "", true,
                     "nothing happens", "no closing"},
        TVerdictCase{"LessonEmpty", "javascript:tsShowYouTube('')", "tsShowYouTube", "", true,
                     "nothing happens", "empty lesson argument"},
        // Web links the launcher refuses.
        TVerdictCase{"WebLinkFile", "javascript:ts_weblink('file:///etc/passwd')", "ts_weblink",
                     "file:///etc/passwd", true, "refuses", "will not open \"file:///etc/passwd\""},
        TVerdictCase{"WebLinkProgram", "javascript:ts_weblink('setup.exe')", "ts_weblink", "setup.exe", true,
                     "refuses", "only web and mail addresses"},
        TVerdictCase{"WebLinkEmpty", "javascript:ts_weblink('')", "ts_weblink", "", true, "nothing happens",
                     "empty web link"},
        // Meant as commands, but never recognised.
        TVerdictCase{"CapitalScheme", "JavaScript:ts_doit('INSTALL_APP')", "", "", false, "proceeds",
                     "\"javascript:\" written with capitals"},
        TVerdictCase{"FunctionCase", "javascript:TS_DOIT('INSTALL_APP')", "", "", false, "proceeds",
                     "letter case of the function name"},
        TVerdictCase{"DoubleQuotes", "javascript:ts_doit(\"INSTALL_APP\")", "", "", false, "proceeds",
                     "single quotation marks"},
        TVerdictCase{"Blanks", "javascript: ts_doit('INSTALL_APP')", "", "", false, "proceeds",
                     "blanks break the command"},
        TVerdictCase{"PercentEscapes", "javascript:ts_doit(%27INSTALL_APP%27)", "", "", false, "proceeds",
                     "percent escapes are not decoded"},
        TVerdictCase{"WebLinkWithoutEnd", "javascript:ts_weblink('http://example.com", "", "", false,
                     "proceeds", "web link has no closing"},
        TVerdictCase{"OtherShape", "javascript:ts_doit(INSTALL_APP)", "", "", false, "proceeds",
                     "names ts_doit but is not written as javascript:ts_doit('...')"}));

TEST(CommandVerdictPlayer, NoPlayerAnywhereShowsTheLaunchersError) {
  TTempDisc disc;
  const TVerdict verdict =
      JudgeNavigation("javascript:tsShowYouTube('intro')", disc.Folder(), LearnLauncherFacts(disc.Folder()));
  EXPECT_EQ(verdict.Outcome, "shows \"Unable to find lesson player\"");
  ASSERT_EQ(verdict.Problems.size(), 1u);
  ASSERT_NE(verdict.Need, nullptr);
  EXPECT_EQ(verdict.Need->NeedKind, TNeedKind::LessonPlayer);
}

TEST(CommandVerdictPlayer, ThePlayerBesideTheProgramWins) {
  TTempDisc disc;
  disc.Write("Coursetta.exe", "#!/bin/sh\n");
  disc.Write("System\\Coursetta.exe", "");
  const TVerdict verdict =
      JudgeNavigation("javascript:tsShowYouTube('intro')", disc.Folder(), LearnLauncherFacts(disc.Folder()));
  EXPECT_EQ(verdict.Outcome, "starts the lesson player Coursetta.exe with \"intro\"");
}

TEST(CommandVerdictPlayer, QuotesInALessonArgumentAreSplitDifferentlyOnLinux) {
  TTempDisc disc;
  disc.Write("Coursetta.exe", "");
  const TLauncherFacts facts = LearnLauncherFacts(disc.Folder());
  const struct {
    std::string Url;
    size_t Problems;
    TSeverity Severity;
  } cases[] = {
      {"javascript:tsShowYouTube('intro --chapter 2')", 0, TSeverity::Info},
      {"javascript:tsShowYouTube('\"intro one\" 2')", 1, TSeverity::Info},
      {"javascript:tsShowYouTube('it\"s')", 1, TSeverity::Warning},
  };
  for (const auto& c : cases) {
    const TVerdict verdict = JudgeNavigation(c.Url, disc.Folder(), facts);
    ASSERT_EQ(verdict.Problems.size(), c.Problems) << c.Url;
    if (c.Problems > 0) {
      EXPECT_EQ(verdict.Problems[0].Severity, c.Severity) << c.Url;
    }
  }
}

}  // namespace
}  // namespace welcome::check::testing
