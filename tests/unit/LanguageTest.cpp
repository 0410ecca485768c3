#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialog/LanguageTags.h"

namespace welcome::testing {
namespace {

using TNames = std::vector<std::string>;

struct TTagsCase {
  const char* Name;
  TNames SystemNames;  // as the system gives them
  TNames Tags;         // the order they are tried in
  friend void PrintTo(const TTagsCase& c, std::ostream* os) { *os << c.Name; }
};

class LanguageTagsToTry : public ::testing::TestWithParam<TTagsCase> {};

TEST_P(LanguageTagsToTry, EachLanguageThenItsShorterForms) {
  EXPECT_EQ(welcome::LanguageTagsToTry(GetParam().SystemNames), GetParam().Tags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTagsToTry,
    ::testing::Values(
        TTagsCase{"WindowsTags", {"de-AT", "en-US"}, {"de-AT", "de", "en-US", "en"}},
        TTagsCase{"ScriptAndRegion", {"zh-Hant-TW"}, {"zh-Hant-TW", "zh-Hant", "zh"}},
        // What GLib gives for LANG=de_AT.UTF-8@euro.
        TTagsCase{"LinuxLocaleNames",
                  {"de_AT.UTF-8@euro", "de_AT.UTF-8", "de_AT@euro", "de_AT", "de.UTF-8@euro", "de", "C"},
                  {"de-AT", "de"}},
        TTagsCase{"CAndPosixAreNoLanguage", {"C", "C.UTF-8", "POSIX"}, {}}, TTagsCase{"EmptyList", {}, {}},
        TTagsCase{"ALanguageAlreadyTriedComesOnce", {"en-US", "en-GB", "EN"}, {"en-US", "en", "en-GB"}},
        // A private-use part goes with the letter that introduces it.
        TTagsCase{"PrivateUse", {"sr-Latn-x-old"}, {"sr-Latn-x-old", "sr-Latn", "sr"}},
        // Each subtag that is left alone at the end goes, however many follow one another.
        TTagsCase{"SingletonsInARow", {"de-x-a-bc"}, {"de-x-a-bc", "de"}},
        // Names that are no tag never become part of a file name.
        TTagsCase{
            "NotATag", {"../../etc", "de/x", "", "deutsch", "de-", "de--AT", "de-ABCDEFGHI", "fr"}, {"fr"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(IsLanguageTag, ReadsTagsAndNothingElse) {
  for (const char* tag : {"de", "DE", "deu", "de-AT", "de-at", "zh-Hant-TW", "es-419", "sr-Latn-x-old"})
    EXPECT_TRUE(IsLanguageTag(tag)) << tag;
  for (const char* text : {"", "d", "C", "POSIX", "deutsch", "de_AT", "de-", "-de", "de--AT", "de-AT.UTF-8",
                           "de-ABCDEFGHI", "d1", "de AT", "print"})
    EXPECT_FALSE(IsLanguageTag(text)) << text;
}

// A disc with pages and captions in some languages, and a user who reads some languages: the page the
// dialog starts with and its caption.
struct TLanguageCase {
  const char* Name;
  TNames UserLanguages;
  TNames Pages;           // files in Help/Welcome besides index.html
  std::string Settings;   // System/info.ini
  std::string StartPage;  // in Help/Welcome
  std::string Caption;
  friend void PrintTo(const TLanguageCase& c, std::ostream* os) { *os << c.Name; }
};

class LanguagePages : public TDialogTest, public ::testing::WithParamInterface<TLanguageCase> {};

TEST_P(LanguagePages, StartPageAndCaptionFollowTheUsersLanguages) {
  const auto& c = GetParam();
  Disc.Write("Help\\Welcome\\index.html", "<p>plain</p>");
  for (const auto& page : c.Pages) Disc.Write("Help\\Welcome\\" + page, "<p>" + page + "</p>");
  Disc.Write("System\\info.ini", c.Settings);
  Toolkit.Languages = c.UserLanguages;
  Dialog();
  Toolkit.Run();
  EXPECT_EQ(Dialog().StartPage(), Disc.Folder() + "Help/Welcome/" + c.StartPage);
  EXPECT_EQ(Toolkit.View->Navigations, TNames{Dialog().StartPage()});
  EXPECT_EQ(Form().Caption(), c.Caption);
}

const std::string kTitles = "Title=Plain\r\nTitle.de=Deutsch\r\nTitle.pt=Português\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguagePages,
    ::testing::Values(
        TLanguageCase{"RegionFallsBackToTheLanguage",
                      {"pt-BR"},
                      {"index.pt.html"},
                      kTitles,
                      "index.pt.html",
                      "Português"},
        TLanguageCase{"TheRegionsOwnComesFirst",
                      {"pt-BR"},
                      {"index.pt.html", "index.pt-BR.html"},
                      kTitles + "Title.pt-BR=Português do Brasil\r\n",
                      "index.pt-BR.html",
                      "Português do Brasil"},
        TLanguageCase{"ScriptBeforeTheLanguageAlone",
                      {"zh-Hant-TW"},
                      {"index.zh.html", "index.zh-Hant.html"},
                      "Title=Plain\r\nTitle.zh=简体\r\nTitle.zh-Hant=繁體\r\n",
                      "index.zh-Hant.html",
                      "繁體"},
        TLanguageCase{"CAndPosixGetThePlainPage",
                      {"C", "POSIX"},
                      {"index.C.html", "index.de.html"},
                      kTitles + "Title.C=Never\r\n",
                      "index.html",
                      "Plain"},
        TLanguageCase{"NoLanguagesGetThePlainPage", {}, {"index.de.html"}, kTitles, "index.html", "Plain"},
        TLanguageCase{"ALanguageWithoutAPageGetsThePlainPage",
                      {"fr-FR", "fr"},
                      {"index.de.html"},
                      kTitles,
                      "index.html",
                      "Plain"},
        TLanguageCase{"LinuxLocaleNames",
                      {"de_AT.UTF-8", "de_AT", "de.UTF-8", "de", "C"},
                      {"index.de.html"},
                      kTitles,
                      "index.de.html",
                      "Deutsch"},
        TLanguageCase{"TagInOtherLetterCase",
                      {"de-AT"},
                      {"index.DE-at.html"},
                      "TITLE.DE-AT=Österreich\r\n",
                      "index.DE-at.html",
                      "Österreich"},
        // Windows cannot hold both; a Linux folder can, and the same one is taken every time.
        TLanguageCase{"SeveralSpellingsTheFirstInByteOrder",
                      {"de"},
                      {"index.De.html", "index.DE.html"},
                      kTitles,
                      "index.DE.html",
                      "Deutsch"},
        TLanguageCase{"AnEmptyLanguageTitleCountsAsAbsent",
                      {"de-AT"},
                      {},
                      kTitles + "Title.de-AT=\r\n",
                      "index.html",
                      "Deutsch"},
        TLanguageCase{"AnEmptyTitleForTheOnlyLanguageLeavesTheTitle",
                      {"fr"},
                      {},
                      "Title.fr=\r\nTitle=Plain\r\n",
                      "index.html",
                      "Plain"},
        TLanguageCase{"NeitherLanguageTitleNorTitleLeavesTheDefault",
                      {"fr"},
                      {},
                      "Title.fr=\r\n",
                      "index.html",
                      "Install Program"},
        TLanguageCase{"TheFirstLanguageWithAPageWins",
                      {"ja-JP", "fr-CH", "de-CH"},
                      {"index.de.html", "index.fr.html"},
                      kTitles + "Title.fr=Français\r\n",
                      "index.fr.html",
                      "Français"},
        TLanguageCase{"PageAndCaptionAreFoundApart",
                      {"fr", "de"},
                      {"index.fr.html"},
                      kTitles,
                      "index.fr.html",
                      "Deutsch"},
        TLanguageCase{"AFolderIsNoPage", {"de"}, {"index.de.html/x.html"}, kTitles, "index.html", "Deutsch"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace welcome::testing
