/*
 * Feeds URLs to the dialog as navigations and checks two results for each: whether the navigation
 * is cancelled, and which requests reach the desktop. The table cases run on a disc that already
 * holds the installers, licence and player, so an empty request log comes from the URL and not
 * from an absent file. A last test calls the web link step directly, without the rest of the
 * navigation handling.
 */
#include <string>

#include "DialogFixture.h"

namespace welcome::testing {
namespace {

// The two expectations are independent: Cancelled with empty Requests means that the URL was taken
// as a command but nothing was done, as for an unknown word.
struct TNavigationCase {
  const char* Name;
  std::string Url;
  bool Cancelled;
  std::string Requests;  // what reached the desktop, as TDialogTest::Requests writes it
  // GoogleTest finds this friend through the argument's type and prints the case name in its
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const TNavigationCase& c, std::ostream* os) { *os << c.Name; }
};

// A disc with both installers, the licence and the lesson player in place.
class PageCommands : public TDialogTest, public ::testing::WithParamInterface<TNavigationCase> {
 protected:
  // GoogleTest builds a new fixture for every case, so the files are written afresh each time. An
  // installer case closes the dialog, after which commands no longer act; sharing one dialog would
  // make later rows depend on earlier ones.
  PageCommands() {
    Disc.Write("Install\\Install.exe", "");
    Disc.Write("Install\\Install_Extra.exe", "");
    Disc.Write("eula.rtf", "{\\rtf1}");
    Disc.Write("Coursetta.exe", "");
  }
};

TEST_P(PageCommands, DecideActionAndCancelFlag) {
  const auto& c = GetParam();
  EXPECT_EQ(Navigate(c.Url), c.Cancelled);
  // The whole log is compared, so an extra request or a different order fails too, and an empty
  // string demands that nothing was requested.
  EXPECT_EQ(Requests(), c.Requests);
}

// The close line must follow the open line: a started installer also closes the dialog, unlike a
// lesson, the licence or a web link.
const std::string kMainInstaller = "shell open {disc}/Install/Install.exe show=5\nclose\n";

// The first "')" anywhere in the URL ends the argument. In EndBeforePrefix it belongs to f(''),
// ahead of the prefix, so the argument is empty: cancelled, no request. NoEndWebLinkAndDoit has no
// "')" at all, so the web link drops out and the doit prefix still cancels, again with an empty
// argument. The lambda turns each Name into part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageCommands,
    ::testing::Values(
        // Ordinary navigations proceed untouched.
        TNavigationCase{"DiscPage", "file:///media/disc/Help/Welcome/tour.html", false, ""},
        TNavigationCase{"WebPage", "http://example.com/javascript.html", false, ""},
        TNavigationCase{"OtherScript", "javascript:void(0)", false, ""},
        TNavigationCase{"CapitalScheme", "JavaScript:ts_doit('INSTALL_APP')", false, ""},
        TNavigationCase{"DoubleQuotes", "javascript:ts_doit(\"INSTALL_APP\")", false, ""},
        TNavigationCase{"WebLinkWithoutEnd", "javascript:ts_weblink('http://example.com", false, ""},
        // The doit words.
        TNavigationCase{"InstallApp", "javascript:ts_doit('INSTALL_APP')", true, kMainInstaller},
        TNavigationCase{"InstallExtra", "javascript:ts_doit('INSTALL_EXTRA')", true,
                        "shell open {disc}/Install/Install_Extra.exe show=5\nclose\n"},
        TNavigationCase{"ViewEula", "javascript:ts_doit('VIEW_EULA')", true,
                        "owned shell Open {disc}/eula.rtf show=5\n"},
        TNavigationCase{"WordCaseMatters", "javascript:ts_doit('install_app')", true, ""},
        TNavigationCase{"UnknownWord", "javascript:ts_doit('FORMAT_C')", true, ""},
        TNavigationCase{"WordWithBlank", "javascript:ts_doit('INSTALL_APP ')", true, ""},
        TNavigationCase{"DoitWithoutEnd", "javascript:ts_doit('INSTALL_APP", true, ""},
        TNavigationCase{"ScriptAfterEnd", "javascript:ts_doit('INSTALL_APP');return false;", true,
                        kMainInstaller},
        TNavigationCase{"PrefixNotAtStart", "javascript:void(0);javascript:ts_doit('INSTALL_APP')", true,
                        kMainInstaller},
        TNavigationCase{"BlanksBeforeTheScheme", " \tjavascript:ts_doit('INSTALL_APP')", true,
                        kMainInstaller},
        // Only a `javascript:` URL is a command: anyone can put command text into another address.
        TNavigationCase{"CommandInAFragment", "about:blank#javascript:ts_doit('INSTALL_APP')", false, ""},
        TNavigationCase{"CommandInAWebPath", "http://127.0.0.1/javascript:ts_doit('INSTALL_APP')", false, ""},
        TNavigationCase{"CommandInAQuery", "file:///media/disc/a.html?javascript:ts_doit('VIEW_EULA')", false,
                        ""},
        TNavigationCase{"EndBeforePrefix", "javascript:f('')javascript:ts_doit('INSTALL_APP')", true, ""},
        TNavigationCase{"PercentEscapesNotDecoded", "javascript:ts_doit('INSTALL%5FAPP')", true, ""},
        // Lessons.
        TNavigationCase{"Lesson", "javascript:tsShowYouTube('intro')", true,
                        "run \"{disc}/Coursetta.exe\" intro show=5\n"},
        TNavigationCase{"LessonEmpty", "javascript:tsShowYouTube('')", true, ""},
        TNavigationCase{"LessonWithoutEnd", "javascript:tsShowYouTube('intro", true, ""},
        // Web links.
        TNavigationCase{"WebLink", "javascript:ts_weblink('https://example.com/a?b=c')", true,
                        "online?\nshell open https://example.com/a?b=c show=1\n"},
        TNavigationCase{"WebLinkCutAtFirstEnd", "javascript:ts_weblink('http://example.com/it')s')", true,
                        "online?\nshell open http://example.com/it show=1\n"},
        TNavigationCase{"WebLinkEmpty", "javascript:ts_weblink('')", true, ""},
        // Several prefixes: web link over lesson over doit; without "')" the web link counts for nothing.
        TNavigationCase{"WebLinkBeatsLesson",
                        "javascript:ts_weblink('http://example.com')+javascript:tsShowYouTube('x')", true,
                        "online?\nshell open http://example.com show=1\n"},
        TNavigationCase{"LessonBeatsDoit",
                        "javascript:tsShowYouTube('intro')javascript:ts_doit('INSTALL_APP')", true,
                        "run \"{disc}/Coursetta.exe\" intro show=5\n"},
        TNavigationCase{"NoEndWebLinkAndDoit", "javascript:ts_weblink('a javascript:ts_doit('INSTALL_APP",
                        true, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDialogTest, HandleWebLinkCommandRecognisesOnlyCompleteWebLinks) {
  EXPECT_TRUE(Dialog().HandleWebLinkCommand("javascript:ts_weblink('http://example.com')"));
  EXPECT_FALSE(Dialog().HandleWebLinkCommand("javascript:ts_weblink('http://example.com"));
  EXPECT_FALSE(Dialog().HandleWebLinkCommand("javascript:ts_doit('VIEW_EULA')"));
  // One log covers all three calls: only the first may leave requests, and the refused doit URL
  // must not open the licence from here.
  EXPECT_EQ(Requests(), "online?\nshell open http://example.com show=1\n");
}

}  // namespace
}  // namespace welcome::testing
