#include <cstdint>
#include <string>
#include <vector>

#include "DialogFixture.h"

namespace welcome::testing {
namespace {

struct TWindowAsked {
  std::string Url;
  std::uint64_t UserGesture;
};

struct TNewWindowCase {
  const char* Name;
  std::vector<TWindowAsked> Asked;
  std::string Requests;  // what reached the desktop, as TDialogTest::Requests writes it
  friend void PrintTo(const TNewWindowCase& c, std::ostream* os) { *os << c.Name; }
};

class NewWindows : public TDialogTest, public ::testing::WithParamInterface<TNewWindowCase> {};

// A new window the user asked for goes to the user's browser, when it is a web address, once for
// each click or key press; the view itself opens none.
TEST_P(NewWindows, WebAddressesGoToTheBrowserOncePerGesture) {
  Dialog();
  for (const auto& asked : GetParam().Asked) Toolkit.View->RequestNewWindow(asked.Url, asked.UserGesture);
  EXPECT_EQ(Requests(), GetParam().Requests);
}

const std::string kOpened = "shell open https://example.com/ show=1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, NewWindows,
    ::testing::Values(
        TNewWindowCase{"AfterAClick", {{"https://example.com/", 1}}, kOpened},
        TNewWindowCase{
            "PlainHttp", {{"http://example.com/a", 3}}, "shell open http://example.com/a show=1\n"},
        TNewWindowCase{"ByThePageItself", {{"https://example.com/", 0}}, ""},
        TNewWindowCase{
            "ManyForOneClick", {{"https://example.com/", 1}, {"https://example.com/b", 1}}, kOpened},
        TNewWindowCase{
            "OnePerClick", {{"https://example.com/", 1}, {"https://example.com/", 2}}, kOpened + kOpened},
        TNewWindowCase{"DiscFile", {{"file:///media/disc/Install/Install.exe", 1}}, ""},
        TNewWindowCase{"OtherScheme", {{"ftp://example.com/", 1}}, ""},
        TNewWindowCase{"NoHost", {{"https:///path", 1}}, ""},
        TNewWindowCase{"WebAddressWithoutScheme", {{"www.example.com", 1}}, ""},
        // A refused window still uses up its click.
        TNewWindowCase{
            "RefusedThenWebForTheSameClick", {{"file:///etc/passwd", 4}, {"https://example.com/", 4}}, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// While the offline warning is open the page keeps running and asks again: nothing opens.
TEST_F(TDialogTest, NothingIsAllowedWhileAnActionRuns) {
  Desktop().Connected = false;
  const std::string page = DiscDocument("Help\\Welcome\\index.html");
  bool allowed = true;
  Desktop().DuringMessageBox = [&] {
    Toolkit.View->RequestNewWindow("https://example.com/", 1);
    allowed = Toolkit.View->RequestEngineWindow(
        TEngineWindow::FileChooser, {.FrameDocument = page, .TopDocument = page, .TopFrame = true});
  };
  EXPECT_TRUE(Navigate("javascript:ts_weblink('http://example.com/a')"));
  EXPECT_FALSE(allowed);
  EXPECT_EQ(Requests(),
            "online?\nowned box Warning (exclamation): Internet Connection Required...\r"
            "Please connect to the Internet and try again\rhttp://example.com/a\n");
}

TEST_F(TDialogTest, NothingIsAllowedOnceAnInstallerHasClosedTheDialog) {
  Disc.Write("Install\\Install.exe", "");
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  Toolkit.View->RequestNewWindow("https://example.com/", 1);
  const std::string page = DiscDocument("Help\\Welcome\\index.html");
  EXPECT_FALSE(Toolkit.View->RequestEngineWindow(
      TEngineWindow::Print, {.FrameDocument = page, .TopDocument = page, .TopFrame = true}));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/Install.exe show=5\nclose\n");
}

struct TEngineWindowCase {
  const char* Name;
  std::string FrameDocument;  // "{disc}/" stands for the disc folder's file URL
  std::string TopDocument;
  bool Allowed;
  friend void PrintTo(const TEngineWindowCase& c, std::ostream* os) { *os << c.Name; }
};

class EngineWindows : public TDialogTest, public ::testing::WithParamInterface<TEngineWindowCase> {
 protected:
  std::string Document(std::string text) const {
    if (text.starts_with("{disc}/")) text.replace(0, 7, "file://" + Disc.Folder());
    return text;
  }
};

// The engine's own windows open for the disc's documents only, of every kind alike.
TEST_P(EngineWindows, OpenOnlyForTheDiscsOwnDocuments) {
  const auto& c = GetParam();
  Dialog();
  const TNavigationSource source{.FrameDocument = Document(c.FrameDocument),
                                 .TopDocument = Document(c.TopDocument)};
  for (const auto window : {TEngineWindow::Print, TEngineWindow::FileChooser, TEngineWindow::ColourChooser,
                            TEngineWindow::Login, TEngineWindow::ScriptDialog})
    EXPECT_EQ(Toolkit.View->RequestEngineWindow(window, source), c.Allowed);
  EXPECT_EQ(Requests(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineWindows,
    ::testing::Values(
        TEngineWindowCase{"DiscPage", "{disc}/Help/Welcome/index.html", "{disc}/Help/Welcome/index.html",
                          true},
        TEngineWindowCase{"DiscFrameInDiscPage", "{disc}/Help/frame.html", "{disc}/Help/Welcome/index.html",
                          true},
        TEngineWindowCase{"WebPage", "https://example.com/", "https://example.com/", false},
        TEngineWindowCase{"WebFrameInDiscPage", "https://example.com/", "{disc}/Help/Welcome/index.html",
                          false},
        TEngineWindowCase{"DiscFrameInWebPage", "{disc}/Help/frame.html", "https://example.com/", false},
        TEngineWindowCase{"OutsideTheDisc", "file:///etc/index.html", "file:///etc/index.html", false},
        TEngineWindowCase{"UnknownTop", "{disc}/Help/Welcome/index.html", "", false},
        TEngineWindowCase{"Unknown", "", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TShownDocumentsCase {
  const char* Name;
  std::vector<std::string> Shown;  // every document the view shows, the top one first
  bool Allowed;
  friend void PrintTo(const TShownDocumentsCase& c, std::ostream* os) { *os << c.Name; }
};

class ScriptDialogs : public TDialogTest, public ::testing::WithParamInterface<TShownDocumentsCase> {};

// An engine that does not say which document shows a script dialog names every document it shows: the
// dialog opens while all of them are the disc's (or have no document of their own), and is answered
// unseen while any web frame is shown.
TEST_P(ScriptDialogs, OpenOnlyWhileEveryShownDocumentIsTheDiscs) {
  Dialog();
  const std::string disc = "file://" + Disc.Folder();
  std::vector<std::string> shown;
  for (std::string document : GetParam().Shown) {
    if (document.starts_with("{disc}/")) document.replace(0, 7, disc);
    shown.push_back(document);
  }
  const std::string top = shown.empty() ? "" : shown.front();
  const TNavigationSource source{
      .FrameDocument = top, .TopDocument = top, .TopFrame = true, .PossibleAskers = shown};
  EXPECT_EQ(Toolkit.View->RequestEngineWindow(TEngineWindow::ScriptDialog, source), GetParam().Allowed);
  EXPECT_EQ(Requests(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptDialogs,
    ::testing::Values(
        TShownDocumentsCase{"DiscPageAlone", {"{disc}/Help/Welcome/index.html"}, true},
        TShownDocumentsCase{
            "DiscFrames", {"{disc}/Help/Welcome/index.html", "{disc}/Help/menu.html", "about:blank"}, true},
        TShownDocumentsCase{
            "AWebFrame",
            {"{disc}/Help/Welcome/index.html", "{disc}/Help/menu.html", "https://example.com/"},
            false},
        TShownDocumentsCase{"ADeepWebFrame",
                            {"{disc}/Help/Welcome/index.html", "about:blank", "http://127.0.0.1:8080/ad"},
                            false},
        TShownDocumentsCase{"AnUnreadableFrame", {"{disc}/Help/Welcome/index.html", "unreadable:"}, false},
        TShownDocumentsCase{"AWebPage", {"https://example.com/"}, false},
        TShownDocumentsCase{"NothingShown", {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A welcome page needs no permission and keeps the dialog's fixed size; the user is never asked.
TEST_F(TDialogTest, PermissionsAndFullscreenAreRefusedWithoutAWord) {
  Dialog();
  for (const char* permission : {"WebKitGeolocationPermissionRequest", "WebKitNotificationPermissionRequest",
                                 "WebKitUserMediaPermissionRequest", "WebKitPointerLockPermissionRequest",
                                 "WebKitClipboardPermissionRequest", ""})
    EXPECT_FALSE(Toolkit.View->RequestPermission(permission)) << permission;
  EXPECT_FALSE(Toolkit.View->RequestFullscreen());
  EXPECT_EQ(Requests(), "");
}

// The view learns the disc folder, whose documents get the page-command bridge, from the dialog, and
// that it takes no drops: a dropped link or file would load in the page's own frame.
TEST_F(TDialogTest, TheViewIsToldTheDiscFolderAndToTakeNoDrops) {
  Dialog();
  EXPECT_EQ(Toolkit.View->DiscFolder, Disc.Folder());
  EXPECT_FALSE(Toolkit.View->AcceptsDrops);
}

}  // namespace
}  // namespace welcome::testing
