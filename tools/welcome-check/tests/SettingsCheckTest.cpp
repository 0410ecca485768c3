/*
 * Writes System\info.ini onto temporary discs and checks two steps in a row: LearnLauncherFacts
 * tells what the launcher would apply, then CheckSettings takes those facts with the same folder
 * and fills a report. Expected values are compared with both, so the facts and the report cannot
 * drift apart unnoticed. The first three entries of the report's Settings are the title, App and
 * Extra, and a system's own installer keys follow from index 3. The tests below the table cover a
 * folder in place of the file, the own keys and their targets, and the return to defaults between
 * discs.
 */
#include <string>
#include <vector>

#include "CheckerTestSupport.h"
#include "LauncherFacts.h"
#include "SettingsCheck.h"
#include "TempDisc.h"
#include "dialog/DiscLayout.h"
#include "dialog/DiscProfiles.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;

// One disc and all that is expected of it: the values in force, the line the caption came from and
// the findings.
struct TSettingsCase {
  const char* Name;
  std::string File;  // the settings file's bytes; "-" for no file at all
  std::string Caption, App, Extra;
  int CaptionLine;  // the line that set the caption, 0 for the default
  std::vector<TExpectedFinding> Findings;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // raw bytes of the object.
  friend void PrintTo(const TSettingsCase& c, std::ostream* os) { *os << c.Name; }
};

class SettingsCheck : public ::testing::TestWithParam<TSettingsCase> {};

TEST_P(SettingsCheck, ReportsWhatTheLauncherAppliesAndTheNearMisses) {
  const auto& c = GetParam();
  TTempDisc disc;
  // Only "-" leaves the file out; an empty string would still write a file, one of zero bytes.
  if (c.File != "-") disc.Write("System\\info.ini", c.File);
  const TLauncherFacts facts = LearnLauncherFacts(disc.Folder());
  EXPECT_EQ(facts.Caption, c.Caption);
  EXPECT_EQ(facts.InstallAppName, c.App);
  EXPECT_EQ(facts.InstallExtraName, c.Extra);

  TCheckReport report;
  CheckSettings(disc.Folder(), facts, report);
  // The assertion has to stop the test here, since the lines below index the three settings
  // without a check.
  ASSERT_EQ(report.Settings.size(), 3u);
  EXPECT_EQ(report.Settings[0].Value, c.Caption);
  EXPECT_EQ(report.Settings[1].Value, c.App);
  EXPECT_EQ(report.Settings[2].Value, c.Extra);
  EXPECT_EQ(report.Settings[0].Why.empty() ? report.Settings[0].Line : 0, c.CaptionLine);
  ExpectFindings(report.Findings, c.Findings);
}

// These three are the launcher's defaults, expected wherever a case's file sets no usable value
// for the key.
const std::string kProgram = "Install Program";
const std::string kApp = "Install.exe";
const std::string kExtra = "Install_Extra.exe";
constexpr auto W = TSeverity::Warning;
constexpr auto E = TSeverity::Error;
constexpr auto I = TSeverity::Info;

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCheck,
    ::testing::Values(
        TSettingsCase{"NoFile", "-", kProgram, kApp, kExtra, 0, {{I, 0, "no settings file"}}},
        TSettingsCase{"AllSet",
                      "[Setup]\r\nTitle=My Product\r\nApp=setup.exe\r\nExtra=tools\\extra.exe\r\n",
                      "My Product",
                      "setup.exe",
                      "tools\\extra.exe",
                      2,
                      {}},
        TSettingsCase{"KeyCaseIgnored", "title=Lower\nAPP=a.exe\n", "Lower", "a.exe", kExtra, 1, {}},
        TSettingsCase{"CrOnlyLineEnds", "Title=T\rApp=a.exe\r", "T", "a.exe", kExtra, 1, {}},
        TSettingsCase{"ValueWithEquals", "Title=a=b\n", "a=b", kApp, kExtra, 1, {}},
        TSettingsCase{"BlanksAroundKey",
                      "Title =Spaced\n\tApp=a.exe\n",
                      kProgram,
                      kApp,
                      kExtra,
                      0,
                      {{W, 1, "blanks around the key \"Title \""}, {W, 2, "blanks around the key"}}},
        TSettingsCase{"ByteOrderMark",
                      "\xEF\xBB\xBFTitle=Hidden\r\nApp=a.exe\r\n",
                      kProgram,
                      "a.exe",
                      kExtra,
                      0,
                      {{W, 1, "hidden behind a byte-order mark"}}},
        TSettingsCase{"ByteOrderMarkBeforeSection",
                      "\xEF\xBB\xBF[Setup]\r\nTitle=Shown\r\n",
                      "Shown",
                      kApp,
                      kExtra,
                      2,
                      {}},
        TSettingsCase{"SixteenBit",
                      std::string("\xFF\xFET\0i\0t\0l\0e\0=\0X\0\r\0\n\0", 20),
                      kProgram,
                      kApp,
                      kExtra,
                      0,
                      {{E, 0, "16-bit text (UTF-16, Notepad's \"Unicode\")"}}},
        TSettingsCase{"NulInTheMiddle",
                      std::string("Title=T\nApp=a.exe\n\0Extra=e.exe\n", 31),
                      "T",
                      "a.exe",
                      kExtra,
                      1,
                      {{W, 0, "NUL byte at offset 18"}}},
        TSettingsCase{"SecondTitle",
                      "Title=First\nTitle=Second\n",
                      "First",
                      kApp,
                      kExtra,
                      1,
                      {{W, 2, "a second Title line is ignored: only the first one, line 1"}}},
        TSettingsCase{"EmptyValueHidesALaterOne",
                      "Title=\nTitle=Later\nApp=\n",
                      kProgram,
                      kApp,
                      kExtra,
                      0,
                      {{W, 1, "Title has an empty value"},
                       {W, 2, "a second Title line"},
                       {W, 3, "App has an empty value"}}},
        TSettingsCase{"NoEqualsSign",
                      "Title: Colon\nApp setup.exe\n",
                      kProgram,
                      kApp,
                      kExtra,
                      0,
                      {{W, 1, "no \"=\""}, {W, 2, "no \"=\""}}},
        TSettingsCase{"Misspelt",
                      "Titel=T\nExtras=e.exe\nVersion=2\n",
                      kProgram,
                      kApp,
                      kExtra,
                      0,
                      {{W, 1, "did you mean Title?"}, {W, 2, "did you mean Extra?"}}},
        TSettingsCase{"BlanksInValue",
                      "Title= Padded\nApp=setup.exe \n",
                      " Padded",
                      "setup.exe ",
                      kExtra,
                      1,
                      {{I, 1, "blanks at its ends"}, {W, 2, "blanks at its ends"}}},
        // The launcher reads the first MiB alone: the lines after it neither set a key nor count as
        // misspelt or repeated.
        TSettingsCase{"LinesPastTheLaunchersBound",
                      [] {
                        // These two lines lie within the bound and have to be applied, although
                        // the file as a whole is larger.
                        std::string file = "Title=Near\r\nApp=a.exe\r\n";
                        // Each Note line adds 5 + 90 + 2 = 97 bytes. The loop ends only once the
                        // size exceeds kMostSettingsBytes, so whatever is appended afterwards
                        // starts beyond the bound.
                        while (file.size() <= kMostSettingsBytes)
                          file += "Note=" + std::string(90, 'x') + "\r\n";
                        // Each of these lines would show if it were read: a repeated Title, a new
                        // value for Extra, and a misspelt key like the one in the Misspelt case.
                        return file + "Title=Late\r\nExtra=e.exe\r\nTitel=T\r\n";
                      }(),
                      "Near",
                      "a.exe",
                      kExtra,
                      1,
                      {}}));

// A settings "file" that is a folder is no file to the launcher.
TEST(SettingsCheckFolder, AFolderNamedLikeTheFileCountsAsNoFile) {
  TTempDisc disc;
  // The path exists, so a test for mere existence would take it for the settings file.
  disc.MakeFolder("System\\info.ini");
  const TLauncherFacts facts = LearnLauncherFacts(disc.Folder());
  TCheckReport report;
  CheckSettings(disc.Folder(), facts, report);
  EXPECT_FALSE(report.SettingsPresent);
  EXPECT_EQ(report.Settings[0].Why, "no settings file");
}

// The Linux launcher's own installer keys are read as the others are, told only where a disc has them,
// and fall back to App and Extra.
TEST(SettingsCheckLinux, TheLinuxKeysAreToldWhereTheDiscHasThem) {
  const struct {
    const char* File;
    std::vector<std::string> Keys;  // the settings told, after Title, App and Extra
    // The installer expected for Linux: the first LinuxApp line with a value, else App, else the
    // default. The last case shows the whole fall, since the blank before LinuxApp spoils the key
    // and no App line is there, which leaves Install.exe.
    std::string LinuxApp;
    std::vector<TExpectedFinding> Findings;
  } cases[] = {
      {"App=a.exe\r\n", {}, "a.exe", {}},
      {"App=a.exe\r\nLinuxApp=a.sh\r\nLinuxExtra=e.sh\r\n", {"LinuxApp", "LinuxExtra"}, "a.sh", {}},
      {"App=a.exe\r\nLinuxApp=\r\n",
       {"LinuxApp"},
       "a.exe",
       {{TSeverity::Warning, 2,
         "LinuxApp has an empty value, so the Linux main installer is the one App names"}}},
      {"LinuxApp=a.sh\r\nLinuxApp=b.sh\r\n",
       {"LinuxApp"},
       "a.sh",
       {{TSeverity::Warning, 2, "a second LinuxApp line is ignored"}}},
      {"LinuxApp=..\\..\\a.sh\r\n",
       {"LinuxApp"},
       "..\\..\\a.sh",
       {{TSeverity::Warning, 1, "climbs out of Install"}}},
      {" LinuxApp=a.sh\r\n", {}, "Install.exe", {{TSeverity::Warning, 1, "blanks around the key"}}},
  };
  for (const auto& c : cases) {
    TTempDisc disc;
    disc.Write("System\\info.ini", c.File);
    const TLauncherFacts facts = LearnLauncherFacts(disc.Folder());
    EXPECT_EQ(facts.InstallerName(kAppKey, TDiscSystem::Linux), c.LinuxApp) << c.File;
    TCheckReport report;
    CheckSettings(disc.Folder(), facts, report);
    std::vector<std::string> keys;
    // Starting at 3 skips Title, App and Extra, which are in the report whether or not the file
    // sets them.
    for (size_t i = 3; i < report.Settings.size(); ++i) keys.push_back(report.Settings[i].Key);
    EXPECT_EQ(keys, c.Keys) << c.File;
    ExpectFindings(report.Findings, c.Findings);
    // A second report keeps these results apart from the ones above. With Windows as the target
    // the Linux keys are left out even where the disc has them.
    TCheckReport windowsOnly;
    CheckSettings(disc.Folder(), facts, windowsOnly, {.Target = TCheckTarget::Windows});
    EXPECT_EQ(windowsOnly.Settings.size(), 3u) << c.File;
  }
}

// Checking one disc after another starts each from the launcher's defaults.
// Every system's own installer keys, as its row names them: its launcher starts what they name, the
// report tells them with its role for that system, and a target without the system leaves them out.
TEST(SettingsCheckOwnKeys, EachSystemsOwnKeysAreToldForItsLauncher) {
  // The loops take the keys from kDiscProfiles, so a key added to a row there is tested without a
  // change here.
  for (const TDiscProfile& profile : kDiscProfiles)
    for (const TOwnInstallerKey& key : profile.OwnInstallerKeys) {
      // All keys run within one test, so the trace is what tells which of them failed.
      SCOPED_TRACE(std::string(key.Own));
      TTempDisc disc;
      // The file sets this one key and nothing else, which is why the report below has 3 + 1 = 4
      // settings.
      disc.Write("System\\info.ini", std::string(key.Own) + "=own.sh\r\n");
      const TLauncherFacts facts = LearnLauncherFacts(disc.Folder());
      EXPECT_EQ(facts.InstallerName(key.Shared, profile.System), "own.sh");
      TCheckReport report;
      CheckSettings(disc.Folder(), facts, report);
      ASSERT_EQ(report.Settings.size(), 4U);
      EXPECT_EQ(report.Settings[3].Key, key.Own);
      // The role follows the shared key that the own key stands in for: kAppKey makes it the main
      // installer, any other the extra one.
      EXPECT_EQ(report.Settings[3].Role,
                RoleOn(profile.System, key.Shared == kAppKey ? "main installer" : "extra installer"));
      EXPECT_EQ(report.Settings[3].Value, "own.sh");
      for (const TDiscProfile& other : kDiscProfiles) {
        if (other.System == profile.System) continue;
        TCheckReport without;
        // The facts are the same as before; only the target differs, so the missing fourth setting
        // is the work of CheckSettings.
        CheckSettings(disc.Folder(), facts, without, {.Target = TargetOn(other.System)});
        EXPECT_EQ(without.Settings.size(), 3U) << other.Name;
      }
    }
}

// The first disc sets App and the second has no settings file. A value kept from one call of
// LearnLauncherFacts to the next would show up as first.exe on the second disc.
TEST(SettingsCheckFolder, EachDiscStartsFromTheDefaults) {
  TTempDisc first;
  first.Write("System\\info.ini", "App=first.exe\n");
  EXPECT_EQ(LearnLauncherFacts(first.Folder()).InstallAppName, "first.exe");
  TTempDisc second;
  EXPECT_EQ(LearnLauncherFacts(second.Folder()).InstallAppName, kApp);
}

}  // namespace
}  // namespace welcome::check::testing
