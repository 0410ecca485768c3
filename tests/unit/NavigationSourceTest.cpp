#include <string>
#include <vector>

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
      // "." segments resolve to nothing: "sub/./../.." climbs out of the disc, not into "etc" below it.
      {"/disc/", "file:///disc/sub/./../../etc/passwd", false},
      {"/disc/", "file:///disc/sub/.%2F..%2F..%2Fetc/passwd", false},
      {"/disc/", "file:///disc/./Help/./a.html", true},
      // Linux names differ in letter case.
      {"/disc/", "file:///DISC/Help/a.html", false},
      {"/disc/", "file:///Disc/Help/a.html", false},
      // What the address cuts off with "?" or "#" is no part of the path.
      {"/disc/", "file:///disc/..?x", false},
      {"/disc/", "file:///disc/..#x", false},
      {"/disc/", "file:///disc/a.html?/../../../etc/passwd", true},
      // A NUL names no file.
      {"/disc/", "file:///disc/eula.pdf%00.html", false},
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
      // ".." never climbs above a share or a drive into another one.
      {"\\\\server\\x\\", "file://server/share/../x/a.html", false},
      {"D:\\", "file:///C:/../D:/a.html", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDiscSource({.FrameDocument = c.Document, .TopDocument = c.Document}, c.Folder), c.OnTheDisc)
        << c.Folder << " " << c.Document;
}

struct TFolderCase {
  const char* Folder;
  const char* Start;  // the start page's address as the engine wrote it, "" before it has
  const char* Document;
  bool OnTheDisc;
};

// Where the engine has written the start page's address, the disc's folder is also read in its words:
// the folder's own spelling needs no reading of ours, and what follows must stay inside.
TEST(IsDiscSource, TheFolderAsTheEngineWritesIt) {
  const TFolderCase cases[] = {
      // "#" in a folder name: escaped, it decodes; written as it is, only the engine's words find it.
      {"D:\\Disc #1\\", "", "file:///D:/Disc%20%231/Help/a.html", true},
      {"D:\\Disc #1\\", "", "file:///D:/Disc #1/Help/a.html", false},
      {"D:\\Disc #1\\", "file:///D:/Disc #1/Help/Welcome/index.html", "file:///D:/Disc #1/Help/a.html", true},
      {"D:\\Disc #1\\", "file:///D:/Disc #1/Help/Welcome/index.html",
       "file:///D:/Disc #1/a.html#/../../x.html", false},
      {"D:\\Disc #1\\", "file:///D:/Disc #1/Help/Welcome/index.html", "file:///D:/Disc #1/a.html?/../../x",
       false},
      // A literal "%41" in a folder name is no escape of "A".
      {"D:\\Disc%41\\", "", "file:///D:/Disc%41/Help/a.html", false},
      {"D:\\Disc%41\\", "file:///D:/Disc%41/Help/Welcome/index.html", "file:///D:/Disc%41/Help/a.html", true},
      {"D:\\Disc%41\\", "file:///D:/Disc%41/Help/Welcome/index.html", "file:///D:/DiscA/Help/a.html", false},
      {"D:\\Disc\\", "", "file:///D:/Dis%63/Help/a.html", true},
      // Letters beyond ASCII: compared exactly, in the words the engine uses for every document.
      {"D:\\ÜBER\\", "", "file:///D:/ÜBER/Help/a.html", true},
      {"D:\\ÜBER\\", "", "file:///D:/%C3%9CBER/Help/a.html", true},
      {"D:\\ÜBER\\", "", "file:///D:/über/Help/a.html", false},
      {"D:\\ÜBER\\", "file:///D:/Über/Help/Welcome/index.html", "file:///D:/Über/Help/a.html", true},
      {"D:\\ÜBER\\", "file:///D:/Über/Help/Welcome/index.html", "file:///D:/Übera/Help/a.html", false},
      {"D:\\Диск 光盘\\", "", "file:///D:/%D0%94%D0%B8%D1%81%D0%BA%20%E5%85%89%E7%9B%98/a.html", true},
      // A short name that the launcher was started by, and the long one.
      {"D:\\WELCOM~1\\", "file:///D:/WELCOM~1/Help/Welcome/index.html", "file:///D:/WELCOM~1/a.html", true},
      {"D:\\WELCOM~1\\", "file:///D:/WELCOM~1/Help/Welcome/index.html", "file:///D:/Welcome Disc/a.html",
       false},
      // UNC shares, long-path forms and a drive's root.
      {"\\\\server\\share\\Disc\\", "file://server/share/Disc/Help/Welcome/index.html",
       "file://server/share/Disc/Help/a.html", true},
      {"\\\\server\\share\\Disc\\", "file://server/share/Disc/Help/Welcome/index.html",
       "file://server/share/Disc/%2E%2E/Other/a.html", false},
      {"\\\\server\\share\\Disc\\", "file://server/share/Disc/Help/Welcome/index.html",
       "file://server/share/Disc2/a.html", false},
      {"\\\\?\\D:\\Disc\\", "file:///D:/Disc/Help/Welcome/index.html", "file:///D:/Disc/a.html", true},
      {"\\\\?\\UNC\\server\\share\\", "", "file://server/share/a.html", true},
      {"D:\\", "", "file:///D:/Help/Welcome/index.html", true},
      {"D:\\", "file:///D:/Help/Welcome/index.html", "file:///d:/a.html", true},
      {"D:\\", "file:///D:/Help/Welcome/index.html", "file:///E:/a.html", false},
      {"D:\\", "file:///D:/Help/Welcome/index.html", "file:///D:/..%5C..%5Ca.html", false},
      // A Linux disc, as the engine names it: letter case counts, "." segments resolve, both readings of
      // what "?" and "#" may cut off must stay inside, and a NUL names nothing.
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/Help/a.html", true},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///DISC/Help/a.html", false},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/sub/./../../etc/passwd", false},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/..?x", false},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/..#x", false},
      {"/disc/", "file:///d%69sc/Help/Welcome/index.html", "file:///d%69sc/..#x", false},
      {"/disc/", "file:///d%69sc/Help/Welcome/index.html", "file:///d%69sc/a.html#x", true},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/a%3F/../../x.html", false},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/eula.pdf%00.html", false},
      {"/disc/", "file:///disc/Help/Welcome/index.html", "file:///disc/Help/a%2500.html", true},
      // An address that is no start page of a disc teaches nothing.
      {"C:\\Elsewhere\\", "file:///D:/Disc/Other/index.html", "file:///D:/Disc/Other/a.html", false},
      {"C:\\Elsewhere\\", "file:///D:/Help/index.html", "file:///D:/a.html", false},
      {"C:\\Elsewhere\\", "http://example.com/Help/Welcome/index.html", "http://example.com/a.html", false},
      {"C:\\Elsewhere\\", "file:///D:/Disc/Help/Welcome/index.html", "http://example.com/", false},
  };
  for (const auto& c : cases) {
    const TNavigationSource source{
        .FrameDocument = c.Document, .TopDocument = c.Document, .StartDocument = c.Start};
    EXPECT_EQ(IsDiscSource(source, c.Folder), c.OnTheDisc) << c.Folder << " " << c.Start << " " << c.Document;
  }
}

struct TAskerCase {
  const char* Name;
  const char* Frame;                // the frame that navigates, "<d>" standing for the disc folder's address
  std::vector<const char*> Askers;  // every document the view shows
  bool Acts;
  const char* Container = "";
};

// Where the view cannot tell who asked, a command acts only while every document it shows is the disc's:
// any other could have aimed the navigation at the top or at one of the disc's frames.
TEST(IsDiscSource, EveryDocumentThatMayHaveAskedIsTheDiscs) {
  const TAskerCase cases[] = {
      {"the disc's page alone: a click or its own script on load",
       "<d>Help/Welcome/index.html",
       {"<d>Help/Welcome/index.html"},
       true},
      {"a disc frameset with a new and a blank frame",
       "<d>Help/Welcome/menu.html",
       {"<d>Help/Welcome/index.html", "<d>Help/Welcome/menu.html", "", "about:blank"},
       true},
      {"a disc frame's blank frame",
       "about:blank",
       {"<d>Help/Welcome/index.html", "<d>Help/Welcome/menu.html", "about:blank"},
       true,
       "<d>Help/Welcome/menu.html"},
      {"a web frame aims at the top",
       "<d>Help/Welcome/index.html",
       {"<d>Help/Welcome/index.html", "http://127.0.0.1/ad.html"},
       false},
      {"a web frame aims at a blank disc frame",
       "about:blank",
       {"<d>Help/Welcome/index.html", "about:blank", "https://example.com/"},
       false,
       "<d>Help/Welcome/index.html"},
      {"a web frame deep in a disc frame",
       "<d>Help/Welcome/menu.html",
       {"<d>Help/Welcome/index.html", "<d>Help/Welcome/menu.html", "https://example.com/"},
       false},
      {"a data frame",
       "<d>Help/Welcome/index.html",
       {"<d>Help/Welcome/index.html", "data:text/html,x"},
       false},
      {"a page beside the disc",
       "<d>Help/Welcome/index.html",
       {"<d>Help/Welcome/index.html", "file:///D:/Other/a.html"},
       false},
      {"a frame that could not be read",
       "<d>Help/Welcome/index.html",
       {"<d>Help/Welcome/index.html", "unreadable:"},
       false},
      {"nothing read at all", "<d>Help/Welcome/index.html", {}, false},
  };
  for (const auto& c : cases) {
    const auto expand = [](std::string text) {
      if (text.starts_with("<d>")) text.replace(0, 3, "file:///D:/Disc/");
      return text;
    };
    TNavigationSource source{.FrameDocument = expand(c.Frame),
                             .TopDocument = expand("<d>Help/Welcome/index.html"),
                             .ContainerDocument = expand(c.Container),
                             .PossibleAskers = std::vector<std::string>()};
    for (const char* asker : c.Askers) source.PossibleAskers->push_back(expand(asker));
    EXPECT_EQ(IsDiscSource(source, "D:\\Disc\\"), c.Acts) << c.Name;
  }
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
        // Only a blank document is its holder's: another about: address is a document of its own.
        TSourceCase{"AboutBlankLookalike", "about:blankx", "{disc}/Help/Welcome/index.html", false,
                    "{disc}/Help/Welcome/index.html"},
        TSourceCase{"AboutSrcdocLookalike", "about:srcdoc2", "{disc}/Help/Welcome/index.html", false,
                    "{disc}/Help/Welcome/index.html"},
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
