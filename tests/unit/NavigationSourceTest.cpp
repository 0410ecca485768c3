#include <string>

#include "DialogFixture.h"
#include "dialog/NavigationSource.h"

namespace welcome::testing {
namespace {

struct TDocumentCase {
  const char* Folder;
  const char* Document;
  bool OnTheDisc;
};

// A document that is its own top document commands the launcher exactly when it is one of the disc's.
TEST(IsDiscSource, OnlyFileUrlsAtOrBelowTheProgramFolderAfterNormalisation) {
  const TDocumentCase cases[] = {
      // A Linux disc: names are compared exactly.
      {"/media/My Disc/", "file:///media/My%20Disc/Help/Welcome/index.html", true},
      {"/media/My Disc/", "file:///media/My Disc/Help/Welcome/index.html#top", true},
      {"/media/My Disc/", "file://localhost/media/My%20Disc/index.html", true},
      {"/media/My Disc/", "FILE:///media/My%20Disc/a.html?x=1", true},
      {"/media/My Disc/", "file:///media/My%20Disc/Help/./../Help//a.html", true},
      {"/media/My Disc/", "file:///media/My%20Disc/", true},
      {"/media/My Disc/", "file:///media/my%20disc/index.html", false},  // another folder here
      {"/media/My Disc/", "file:///media/My%20Disc/../evil.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc/Help%2F..%2F..%2Fevil.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc/%2e%2e/evil.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc/../../../../media/My%20Disc/a.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc%00/a.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc2/a.html", false},
      {"/media/My Disc/", "file:///media/My%20Disc", false},  // the folder's name, not inside it
      {"/media/My Disc/", "file://evil.example/media/My%20Disc/a.html", false},
      {"/media/My Disc/", "http://127.0.0.1/media/My%20Disc/a.html", false},
      {"/media/My Disc/", "data:text/html,file:///media/My%20Disc/a.html", false},
      {"/media/My Disc/", "blob:file:///media/My%20Disc/a.html", false},
      {"/media/My Disc/", "about:blank", false},
      {"/media/My Disc/", "", false},
      // A Windows disc: drive letters and folder names in any case, either slash, old drive forms.
      {"D:\\Disc\\", "file:///D:/Disc/Help/Welcome/index.html", true},
      {"D:\\Disc\\", "file:///d:/DISC/help/welcome/INDEX.HTML", true},
      {"D:\\Disc\\", "file://D:\\Disc\\Help\\index.html", true},
      {"D:\\Disc\\", "file:///D|/Disc/index.html", true},
      {"D:\\Disc\\", "file://localhost/D:/Disc/index.html", true},
      {"D:\\Disc\\", "file:D:/Disc/index.html", true},
      {"D:\\Disc\\", "file:///D:/Disc/..\\Other\\index.html", false},
      {"D:\\Disc\\", "file:///C:/Disc/index.html", false},
      {"D:\\Disc\\", "file:///D:/Disc%5C..%5Cx.html", false},
      {"\\\\?\\D:\\Disc\\", "file:///D:/Disc/index.html", true},
      // A disc shared on the network.
      {"\\\\server\\share\\Disc\\", "file://server/share/Disc/index.html", true},
      {"\\\\server\\share\\Disc\\", "file://SERVER/Share/disc/index.html", true},
      {"\\\\server\\share\\Disc\\", "file:////server/share/Disc/index.html", true},
      {"\\\\server\\share\\Disc\\", "file://other/share/Disc/index.html", false},
      {"\\\\server\\share\\Disc\\", "file://server/share/Disc/../../x/Disc/a.html", false},
      {"\\\\?\\UNC\\server\\share\\Disc\\", "file://server/share/Disc/index.html", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDiscSource({.FrameDocument = c.Document, .TopDocument = c.Document}, c.Folder), c.OnTheDisc)
        << c.Folder << " " << c.Document;
}

struct TSourceCase {
  const char* Name;
  const char* Frame;  // "{disc}/" stands for the disc folder's file URL
  const char* Top;
  bool Acts;
  const char* Container = "";  // the document holding the frame
  friend void PrintTo(const TSourceCase& c, std::ostream* os) { *os << c.Name; }
};

// Whether a page command acts depends on the documents it comes from; a command from anywhere else is
// cancelled all the same, so that nothing is shown.
class CommandSource : public TDialogTest, public ::testing::WithParamInterface<TSourceCase> {
 protected:
  std::string Expand(std::string text) const {
    const std::string disc = DiscDocument("");
    for (auto at = text.find("{disc}/"); at != std::string::npos; at = text.find("{disc}/"))
      text.replace(at, 7, disc);
    return text;
  }
};

TEST_P(CommandSource, ActsOnlyForTheDiscsOwnDocuments) {
  const auto& c = GetParam();
  Disc.Write("Install\\Install.exe", "");
  Disc.Write("Coursetta.exe", "");
  const TNavigationSource source{.FrameDocument = Expand(c.Frame),
                                 .TopDocument = Expand(c.Top),
                                 .ContainerDocument = Expand(c.Container)};
  const char* commands[] = {"javascript:ts_doit('VIEW_EULA')", "javascript:tsShowYouTube('intro')",
                            "javascript:ts_weblink('http://example.com')",
                            "javascript:ts_doit('INSTALL_APP')"};
  for (const char* url : commands) EXPECT_TRUE(NavigateFrom(url, source)) << url;
  if (c.Acts) {
    EXPECT_EQ(Requests(),
              "owned shell Open {disc}/eula.rtf show=5\nrun \"{disc}/Coursetta.exe\" intro show=5\nonline?\n"
              "shell open http://example.com show=1\nshell open {disc}/Install/Install.exe show=5\nclose\n");
  } else {
    EXPECT_EQ(Requests(), "");
  }
  // Ordinary navigations and other script URLs proceed whoever starts them.
  EXPECT_FALSE(NavigateFrom(DiscDocument("Help\\Welcome\\tour.html"), source));
  EXPECT_FALSE(NavigateFrom("javascript:void(0)", source));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandSource,
    ::testing::Values(
        TSourceCase{"StartPage", "{disc}/Help/Welcome/index.html", "{disc}/Help/Welcome/index.html", true},
        TSourceCase{"DiscFrameInDiscPage", "{disc}/Help/Welcome/menu.html", "{disc}/Help/Welcome/index.html",
                    true},
        TSourceCase{"NewFrameInDiscPage", "", "{disc}/Help/Welcome/index.html", true,
                    "{disc}/Help/Welcome/index.html"},
        TSourceCase{"BlankFrameInDiscFrame", "about:blank", "{disc}/Help/Welcome/index.html", true,
                    "{disc}/Help/Welcome/menu.html"},
        TSourceCase{"SrcdocFrameInDiscPage", "about:srcdoc", "{disc}/Help/Welcome/index.html", true,
                    "{disc}/Help/Welcome/index.html"},
        // A web frame on the disc's page makes a frame of its own and sends it a command.
        TSourceCase{"NewFrameInWebFrame", "", "{disc}/Help/Welcome/index.html", false,
                    "http://127.0.0.1/ad.html"},
        TSourceCase{"BlankFrameInWebFrame", "about:blank", "{disc}/Help/Welcome/index.html", false,
                    "https://example.com/"},
        TSourceCase{"BlankFrameHolderUnknown", "about:blank", "{disc}/Help/Welcome/index.html", false},
        TSourceCase{"WebFrameInDiscPage", "http://127.0.0.1:8080/ad.html", "{disc}/Help/Welcome/index.html",
                    false},
        TSourceCase{"DataFrameInDiscPage", "data:text/html,<a href=x>", "{disc}/Help/Welcome/index.html",
                    false},
        TSourceCase{"BlobFrameInDiscPage", "blob:null/1234", "{disc}/Help/Welcome/index.html", false},
        TSourceCase{"FileOutsideTheDisc", "file:///tmp/evil.html", "{disc}/Help/Welcome/index.html", false},
        TSourceCase{"FileClimbingOut", "{disc}/../evil.html", "{disc}/Help/Welcome/index.html", false},
        TSourceCase{"WebPage", "https://example.com/", "https://example.com/", false},
        TSourceCase{"DiscFrameInWebPage", "{disc}/Help/Welcome/index.html", "http://127.0.0.1/", false},
        TSourceCase{"BlankFrameInWebPage", "about:blank", "http://127.0.0.1/", false},
        TSourceCase{"TopUnknown", "{disc}/Help/Welcome/index.html", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDialogTest, ACommandWhileAMessageBoxIsOpenDoesNothing) {
  Disc.Write("Install\\Install.exe", "");
  Desktop().Connected = false;
  // While the warning is open the view keeps running: the page sends further commands.
  std::vector<bool> cancelledMeanwhile;
  Desktop().DuringMessageBox = [&] {
    cancelledMeanwhile.push_back(Navigate("javascript:ts_doit('INSTALL_APP')"));
    cancelledMeanwhile.push_back(Navigate("javascript:tsShowYouTube('intro')"));
    cancelledMeanwhile.push_back(Navigate("javascript:ts_weblink('http://example.com/b')"));
    cancelledMeanwhile.push_back(Navigate("javascript:void(0)"));
  };
  EXPECT_TRUE(Navigate("javascript:ts_weblink('http://example.com/a')"));
  EXPECT_EQ(cancelledMeanwhile, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Requests(),
            "online?\nowned box Warning (exclamation): Internet Connection Required...\r"
            "Please connect to the Internet and try again\rhttp://example.com/a\n");
  // Once the box is closed, commands act again.
  Desktop().DuringMessageBox = nullptr;
  Desktop().Calls.clear();
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/Install.exe show=5\nclose\n");
}

TEST_F(TDialogTest, NoCommandActsAfterAnInstallerHasClosedTheDialog) {
  Disc.Write("Install\\Install.exe", "");
  Disc.Write("Install\\Install_Extra.exe", "");
  Disc.Write("Coursetta.exe", "");
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_EXTRA')"));
  EXPECT_TRUE(Navigate("javascript:tsShowYouTube('intro')"));
  EXPECT_TRUE(Navigate("javascript:ts_weblink('http://example.com')"));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/Install.exe show=5\nclose\n");
}

}  // namespace
}  // namespace welcome::testing
