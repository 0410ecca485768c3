// Text from discs written in a legacy code page, read by a launcher whose own text is UTF-8. The
// headless code pages read legacy text as Windows-1252, so "\xE9" is "é".
#include <string>

#include "DialogFixture.h"
#include "util/Utf8.h"
#include "util/Windows1252.h"

namespace welcome::testing {
namespace {

struct TUtf8Case {
  const char* Name;
  std::string Bytes;
  bool Valid;
  friend void PrintTo(const TUtf8Case& c, std::ostream* os) { *os << c.Name; }
};

class Utf8 : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8, IsValidOnlyWhenWellFormed) { EXPECT_EQ(IsValidUtf8(GetParam().Bytes), GetParam().Valid); }

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    ::testing::Values(
        TUtf8Case{"Empty", "", true}, TUtf8Case{"Ascii", "Install.exe", true},
        TUtf8Case{"Nul", "a\0b"s, true},
        TUtf8Case{"TwoThreeAndFourBytes", "Caf\xC3\xA9 \xD0\x94 \xE5\x85\x89 \xF0\x9F\x92\xBF", true},
        TUtf8Case{"LowestAndHighestOfEachLength",
                  "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},
        TUtf8Case{"LastBeforeAndFirstAfterSurrogates", "\xED\x9F\xBF\xEE\x80\x80", true},
        TUtf8Case{"Windows1252Letter", "Caf\xE9", false}, TUtf8Case{"StrayContinuation", "\x80", false},
        TUtf8Case{"CutShortAtTheEnd", "Caf\xC3", false},
        TUtf8Case{"CutShortBeforeAscii", "\xE5\x85 x", false},
        TUtf8Case{"OverlongTwoBytes", "\xC0\xAF", false},
        TUtf8Case{"OverlongTwoBytesHighest", "\xC1\xBF", false},
        TUtf8Case{"OverlongThreeBytes", "\xE0\x9F\xBF", false},
        TUtf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false},
        TUtf8Case{"Surrogate", "\xED\xA0\x80", false}, TUtf8Case{"PastU10FFFF", "\xF4\x90\x80\x80", false},
        TUtf8Case{"LeadF5", "\xF5\x80\x80\x80", false}, TUtf8Case{"LeadFF", "\xFF", false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDiscTextCase {
  const char* Name;
  std::string Bytes;
  std::string Utf8;
  friend void PrintTo(const TDiscTextCase& c, std::ostream* os) { *os << c.Name; }
};

class DiscText : public ::testing::TestWithParam<TDiscTextCase> {};

TEST_P(DiscText, BecomesUtf8) { EXPECT_EQ(DiscTextToUtf8(GetParam().Bytes), GetParam().Utf8); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscText,
    ::testing::Values(
        // A NUL neither ends the text nor makes UTF-8 legacy text.
        TDiscTextCase{"NulInUtf8", "a\0Caf\xC3\xA9"s, "a\0Caf\xC3\xA9"s},
        TDiscTextCase{"NulInLegacy", "a\0Caf\xE9"s, "a\0Caf\xC3\xA9"s},
        // Where the code page differs from ISO 8859-1: the euro, the ellipsis, the en dash, the trade mark.
        TDiscTextCase{"LettersOfTheC1Range", "\x80\x85\x96\x99\x9F",
                      "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x93\xE2\x84\xA2\xC5\xB8"},
        // A byte the code page leaves undefined costs that byte only, not the letters around it.
        TDiscTextCase{"UndefinedBytes", "Caf\xE9 \x81\x9D", "Caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TSettingsTextCase {
  const char* Name;
  bool ProcessUtf8;
  std::string File;  // contents of System/info.ini
  std::string Caption;
  std::string App;
  friend void PrintTo(const TSettingsTextCase& c, std::ostream* os) { *os << c.Name; }
};

class SettingsText : public TDialogTest, public ::testing::WithParamInterface<TSettingsTextCase> {};

TEST_P(SettingsText, ValuesBecomeTheProcessText) {
  const auto& c = GetParam();
  Toolkit.FakeCodePages.ProcessUtf8 = c.ProcessUtf8;
  Disc.Write("System\\info.ini", c.File);
  EXPECT_EQ(Form().Caption(), c.Caption);
  EXPECT_EQ(InstallAppName, c.App);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsText,
    ::testing::Values(
        TSettingsTextCase{"Utf8AsItIs", true,
                          "Title=\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA \xE5\x85\x89\r\nApp=Caf\xC3\xA9.exe\r\n",
                          "\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA \xE5\x85\x89", "Caf\xC3\xA9.exe"},
        TSettingsTextCase{"LegacyConverted", true, "Title=Caf\xE9 \xC9t\xE9\r\nApp=Instala\xE7\xE3o.exe\r\n",
                          "Caf\xC3\xA9 \xC3\x89t\xC3\xA9", "Instala\xC3\xA7\xC3\xA3o.exe"},
        // Each value is judged on its own: a file edited in two editors may hold both kinds.
        TSettingsTextCase{"EachValueOnItsOwn", true, "Title=Caf\xE9\r\nApp=Caf\xC3\xA9.exe\r\n",
                          "Caf\xC3\xA9", "Caf\xC3\xA9.exe"},
        // A value that only looks like UTF-8 in places is legacy text as a whole.
        TSettingsTextCase{"CutShortUtf8IsLegacy", true, "Title=\xC3\xA9 Caf\xC3\r\n",
                          "\xC3\x83\xC2\xA9 Caf\xC3\x83", "Install.exe"},
        TSettingsTextCase{"OverlongIsLegacy", true, "Title=\xC0\xAF\r\n", "\xC3\x80\xC2\xAF", "Install.exe"},
        // A process that still speaks the legacy code page takes every value as it was written.
        TSettingsTextCase{"LegacyProcessTakesLegacyAsItIs", false,
                          "Title=Caf\xE9\r\nApp=Instala\xE7\xE3o.exe\r\n", "Caf\xE9", "Instala\xE7\xE3o.exe"},
        TSettingsTextCase{"LegacyProcessTakesUtf8AsItIs", false, "Title=Caf\xC3\xA9\r\n", "Caf\xC3\xA9",
                          "Install.exe"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDialogTest, AnInstallerNamedInALegacyCodePageIsFoundUnderItsUtf8Name) {
  Disc.Write("System\\info.ini", "App=Instala\xE7\xE3o.exe\r\n");
  Disc.Write("Install\\Instala\xC3\xA7\xC3\xA3o.exe", "");
  EXPECT_TRUE(Navigate("javascript:ts_doit('INSTALL_APP')"));
  EXPECT_EQ(Requests(), "shell open {disc}/Install/Instala\xC3\xA7\xC3\xA3o.exe show=5\nclose\n");
}

struct TLessonTextCase {
  const char* Name;
  bool ProcessUtf8;
  std::string Lesson;
  std::string Argument;  // as it reaches the player's command line
  friend void PrintTo(const TLessonTextCase& c, std::ostream* os) { *os << c.Name; }
};

class LessonText : public TDialogTest, public ::testing::WithParamInterface<TLessonTextCase> {};

TEST_P(LessonText, ReachesThePlayerAsTheProcessText) {
  const auto& c = GetParam();
  Toolkit.FakeCodePages.ProcessUtf8 = c.ProcessUtf8;
  Disc.Write("Coursetta.exe", "");
  EXPECT_TRUE(Navigate("javascript:tsShowYouTube('" + c.Lesson + "')"));
  EXPECT_EQ(Requests(), "run \"{disc}/Coursetta.exe\" " + c.Argument + " show=5\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LessonText,
    ::testing::Values(TLessonTextCase{"Utf8Whole", true,
                                      "\xD1\x83\xD1\x80\xD0\xBE\xD0\xBA \xE4\xB8\x80 --start=0",
                                      "\xD1\x83\xD1\x80\xD0\xBE\xD0\xBA \xE4\xB8\x80 --start=0"},
                      TLessonTextCase{"LegacyConverted", true, "le\xE7on 1", "le\xC3\xA7on 1"},
                      TLessonTextCase{"LegacyProcessAsItIs", false, "le\xE7on 1", "le\xE7on 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace welcome::testing
