#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialog/dvdunit1_form.h"

namespace welcome::testing {
namespace {

struct TSettingsCase {
  const char* Name;
  std::string File;  // contents of System/info.ini
  std::string Caption;
  std::string App;
  std::string Extra;
  friend void PrintTo(const TSettingsCase& c, std::ostream* os) { *os << c.Name; }
};

const std::string kDefaultCaption = "Install Program";

class DiscSettings : public TDialogTest, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(DiscSettings, AppliesTheFileAsDiscsExpect) {
  const auto& c = GetParam();
  Disc.Write("System\\info.ini", c.File);
  EXPECT_EQ(Form().Caption(), c.Caption);
  EXPECT_EQ(InstallAppName, c.App);
  EXPECT_EQ(InstallExtraName, c.Extra);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscSettings,
    ::testing::Values(
        TSettingsCase{"AllKeys", "Title=Atlas Maps 2027\r\nApp=Setup.exe\r\nExtra=Viewer.exe\r\n",
                      "Atlas Maps 2027", "Setup.exe", "Viewer.exe"},
        TSettingsCase{"KeyCaseIgnored", "title=Lower\r\nAPP=A.exe\r\n", "Lower", "A.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"BlankBeforeEquals", "Title =Spaced\r\n", kDefaultCaption, "Install.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"BlankBeforeKey", " Title=Spaced\r\n", kDefaultCaption, "Install.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"ValueNotTrimmed", "Title= Two  words \r\n", " Two  words ", "Install.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"EmptyValuesCountAsAbsent", "Title=\r\nApp=\r\nExtra=\r\n", kDefaultCaption,
                      "Install.exe", "Install_Extra.exe"},
        TSettingsCase{"ValueWithEquals", "Title=a=b = c\r\n", "a=b = c", "Install.exe", "Install_Extra.exe"},
        TSettingsCase{"FirstLineWins", "Title=First\r\nTitle=Second\r\n", "First", "Install.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"SectionsIgnored", "[Disc]\r\nTitle=In section\r\n[Other]\r\nApp=Sub\\Setup.exe\r\n",
                      "In section", "Sub\\Setup.exe", "Install_Extra.exe"},
        TSettingsCase{"CrOnly", "Title=Mac\rApp=M.exe\rExtra=E.exe", "Mac", "M.exe", "E.exe"},
        TSettingsCase{"LfCr", "Title=T\n\rApp=A.exe\n\r", "T", "A.exe", "Install_Extra.exe"},
        TSettingsCase{"ByteOrderMarkHidesFirstKey", "\xEF\xBB\xBFTitle=Bom\r\nApp=A.exe\r\n", kDefaultCaption,
                      "A.exe", "Install_Extra.exe"},
        TSettingsCase{"Utf16GivesNoKeys", "\xFF\xFET\0i\0t\0l\0e\0=\0U\0\r\0\n\0"s, kDefaultCaption,
                      "Install.exe", "Install_Extra.exe"},
        TSettingsCase{"NulEndsTheText", "Title=Before\r\n\0App=After.exe\r\n"s, "Before", "Install.exe",
                      "Install_Extra.exe"},
        TSettingsCase{"NoKeys", "; nothing here\r\n", kDefaultCaption, "Install.exe", "Install_Extra.exe"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDialogTest, MissingSettingsOrAFolderInTheirPlaceKeepTheDefaults) {
  Disc.MakeFolder("System\\info.ini");
  EXPECT_EQ(Form().Caption(), kDefaultCaption);
  EXPECT_EQ(InstallAppName, "Install.exe");
  EXPECT_EQ(InstallExtraName, "Install_Extra.exe");
  // The presence test was the quiet one, which never asks about a drive that is not ready.
  EXPECT_EQ(Desktop().QuietFileTests, std::vector<std::string>{Disc.PathOf("System\\info.ini")});
}

TEST_F(TDialogTest, AFailingSettingsReadIsSwallowedAndCreationGoesOn) {
  Disc.Write("System\\info.ini", "Title=Never read\r\n");
  Desktop().FailQuietFileExists = true;
  EXPECT_EQ(Form().Caption(), kDefaultCaption);
  EXPECT_TRUE(Form().AutoSize);
  EXPECT_TRUE(Desktop().Calls.empty());
}

TEST_F(TDialogTest, CreationSizesTheClientToThePanelAndShowLoadsTheStartPage) {
  EXPECT_TRUE(Form().AutoSize);
  EXPECT_EQ(Form().ClientWidth(), kWindowClientWidth);
  EXPECT_EQ(Form().ClientHeight(), kWindowClientHeight);
  EXPECT_TRUE(Dialog().StartPage().empty());
  EXPECT_TRUE(Toolkit.View->Navigations.empty());

  Toolkit.Run();
  const std::string startPage = Disc.Folder() + "Help/Welcome/index.html";
  EXPECT_EQ(Dialog().StartPage(), startPage);
  EXPECT_EQ(Toolkit.View->Navigations, std::vector<std::string>{startPage});
  // The start page passes the before-navigate handler like any other page and proceeds.
  EXPECT_FALSE(Navigate(startPage));
  EXPECT_TRUE(Desktop().Calls.empty());
}

TEST_F(TDialogTest, ARefusedStartPageIsReportedInTheApplicationErrorBoxAndTheDialogStays) {
  Toolkit.RefuseNavigate = true;
  Dialog();
  Toolkit.Run();
  EXPECT_TRUE(Form().Shown());
  EXPECT_FALSE(Form().Closed);
  ASSERT_EQ(Desktop().Calls.size(), 1u);
  EXPECT_EQ(Desktop().Calls[0].Caption, "Welcome");
  EXPECT_EQ(Desktop().Calls[0].Icon, TMessageIcon::Error);
  EXPECT_NE(Desktop().Calls[0].Target.find("index.html"), std::string::npos);
}

// The modifiers held with Escape never reach the handler; the end-to-end suites press them for real.
TEST_F(TDialogTest, EscapeClosesAndOtherKeysDoNot) {
  EXPECT_EQ(Form().PressKey(13), 13);
  EXPECT_EQ(Form().PressKey('Q'), 'Q');
  EXPECT_FALSE(Form().Closed);
  EXPECT_EQ(Form().PressKey(VK_ESCAPE_KEY), VK_ESCAPE_KEY);  // the key is left as it was
  EXPECT_TRUE(Form().Closed);
}

}  // namespace
}  // namespace welcome::testing

namespace welcome::testing {
namespace {

// Long lines are read whole, up to a bound that no settings file needs: what lies beyond it is never read,
// and a line the bound cuts counts for nothing.
TEST_F(TDialogTest, LongSettingsLinesAreReadWholeUpToTheBound) {
  const std::string longTitle(kMostSettingsBytes / 2, 'T');
  std::string file = "App=" + std::string(4096, 'a') + ".exe\r\nTitle=" + longTitle + "\r\n";
  while (file.size() < kMostSettingsBytes - 20)
    file += "Comment=filler line of a very large settings file\r\n";
  file += "Extra=" + std::string(40, 'e') + "\r\nLinuxApp=beyond.sh\r\n";
  Disc.Write("System\\info.ini", file);
  EXPECT_EQ(Form().Caption(), longTitle);
  EXPECT_EQ(InstallAppName, std::string(4096, 'a') + ".exe");
  EXPECT_EQ(InstallExtraName, kDefaultInstallExtraName);  // cut by the bound
}

}  // namespace
}  // namespace welcome::testing
