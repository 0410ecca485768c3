#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TempDisc.h"
#include "dialog/PageCommandTable.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::testing {
namespace {

// Lays out what the row needs on the disc: the document itself, or an installer named in the settings.
// Answers the path the launcher should hand to the desktop.
std::string LayOutNeed(const TTempDisc& disc, const TPageCommandRow& row) {
  switch (row.NeedKind) {
    case TNeedKind::Document:
      disc.Write(row.Need, "document");
      return disc.PathOf(row.Need);
    case TNeedKind::Installer:
      disc.Write("System\\info.ini", std::string(row.Need) + "=Stub.exe\r\n");
      disc.Write("Install\\Stub.exe", "");
      return disc.PathOf("Install\\Stub.exe");
    case TNeedKind::Nothing:
    case TNeedKind::LessonPlayer:
      break;
  }
  return {};
}

// Each doit word of the table reaches an action of its own that hands the file it needs to the desktop:
// a row without its action, or with the action of another row, fails here.
TEST(PageCommandTable, EveryDoitWordActsOnWhatItNeeds) {
  std::set<std::string> targets;
  for (const auto& row : kPageCommands) {
    if (!IsDoitWord(row)) continue;
    SCOPED_TRACE(std::string(row.Text));
    InstallAppName = kDefaultInstallAppName;
    InstallExtraName = kDefaultInstallExtraName;
    const TTempDisc disc;
    const std::string needed = LayOutNeed(disc, row);
    THeadlessToolkit toolkit;
    const TDvdWelcomeDlg dialog(toolkit, disc.Folder());
    toolkit.View->Document = "file://" + disc.PathOf("Help\\Welcome\\index.html");

    EXPECT_TRUE(toolkit.View->BeforeNavigate(std::string(kDoitPrefix).append(row.Text).append(kCommandEnd)));
    ASSERT_EQ(toolkit.RecordingDesktop.Calls.size(), 1U);
    EXPECT_EQ(toolkit.RecordingDesktop.Calls[0].Kind, TDesktopCall::TKind::ShellOpen);
    EXPECT_EQ(toolkit.RecordingDesktop.Calls[0].Target, needed);
    EXPECT_TRUE(targets.insert(std::string(row.Need)).second) << "another word needs the same";
  }
  InstallAppName = kDefaultInstallAppName;
  InstallExtraName = kDefaultInstallExtraName;
}

// The checker tells files apart by their role and counts commands by row.
TEST(PageCommandTable, WordsAndRolesAreEachOnOneRow) {
  std::set<std::string_view> words;
  std::set<std::string_view> roles;
  for (const auto& row : kPageCommands) {
    EXPECT_TRUE(!IsDoitWord(row) || words.insert(row.Text).second) << row.Text;
    EXPECT_EQ(row.Role.empty(), row.NeedKind == TNeedKind::Nothing) << row.Text;
    EXPECT_TRUE(row.Role.empty() || roles.insert(row.Role).second) << row.Role;
  }
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(WELCOME_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> AllMatches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

// The words a document names: every ts_doit argument in capitals, and the capitals on a line that speaks
// of the doit words.
std::set<std::string> DoitWordsNamedIn(const std::string& text) {
  std::set<std::string> words = AllMatches(text, std::regex(R"(ts_doit\(['"]([A-Z_]+)['"]\))"));
  const std::regex capitals(R"(\b([A-Z]+(?:_[A-Z]+)+)\b)");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find("doit words") != std::string::npos) words.merge(AllMatches(line, capitals));
  return words;
}

TEST(PageCommandTable, TheGuideAndTheManualNameTheTablesWords) {
  std::set<std::string> functions;
  for (const auto prefix : kCommandPrefixes) functions.insert(std::string(FunctionNameOf(prefix)));
  std::set<std::string> words(kDoitWords.begin(), kDoitWords.end());
  for (const std::string document : {"docs/authoring.md", "tools/welcome-check/welcome-check.1"}) {
    SCOPED_TRACE(document);
    // Font changes of the manual's markup would split the words.
    const std::string text = std::regex_replace(ReadSource(document), std::regex(R"(\\f[BIRP])"), "");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(AllMatches(text, std::regex(R"(\b(ts_[A-Za-z]+|tsShow[A-Za-z]+)\()")), functions);
    EXPECT_EQ(DoitWordsNamedIn(text), words);
  }
}

}  // namespace
}  // namespace welcome::testing
