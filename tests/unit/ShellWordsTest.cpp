#include "platform/posix/ShellWords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace welcome {
namespace {

using TWords = std::optional<std::vector<std::string>>;

struct TWordsCase {
  std::string Name;
  std::string Text;
  TWords Words;  // nothing: the text cannot be split, so nothing starts
  friend void PrintTo(const TWordsCase& c, std::ostream* os) { *os << c.Name; }
};

class ShellWords : public ::testing::WithParamInterface<TWordsCase>, public ::testing::Test {};

TEST_P(ShellWords, SplitLikeTheShellWithoutExpanding) {
  EXPECT_EQ(SplitShellWords(GetParam().Text), GetParam().Words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellWords,
    ::testing::Values(
        TWordsCase{"Blanks", " lesson  3\t--start=0 ", TWords({"lesson", "3", "--start=0"})},
        TWordsCase{"Empty", "", TWords(std::vector<std::string>{})},
        TWordsCase{"BlanksAlone", " \t ", TWords(std::vector<std::string>{})},
        TWordsCase{"LineBreaksPartWords", "a\nb 'c\nd' \"e\nf\" g\rh",
                   TWords({"a", "b", "c\nd", "e\nf", "g\rh"})},
        TWordsCase{"Quotes", "\"two words\" 'single quoted' mixed\"dou\"'ble'",
                   TWords({"two words", "single quoted", "mixeddouble"})},
        TWordsCase{"EmptyQuotesMakeAWord", "a '' \"\" b", TWords({"a", "", "", "b"})},
        TWordsCase{"Backslashes", "a\\ b c\\\"d \\'e \\\\f", TWords({"a b", "c\"d", "'e", "\\f"})},
        TWordsCase{"BackslashJoinsLines", "ab\\\ncd \\\n e", TWords({"abcd", "e"})},
        // Inside double quotation marks a backslash quotes only " \ ` $ and a line break.
        TWordsCase{"BackslashInDoubleQuotes", "\"a\\\"b\\\\c\\$d\\`e\\xf\\\ng\"",
                   TWords({"a\"b\\c$d`e\\xf\ng"})},
        TWordsCase{"SingleQuotesKeepBackslashes", "'a\\b\\'", TWords({"a\\b\\"})},
        TWordsCase{"NothingExpanded", "'$HOME' $HOME \"${HOME}\" * ~ ~/x [a] ? $(x) `y`",
                   TWords({"$HOME", "$HOME", "${HOME}", "*", "~", "~/x", "[a]", "?", "$(x)", "`y`"})},
        TWordsCase{"OperatorsArePlain", "a;b | c&&d > e", TWords({"a;b", "|", "c&&d", ">", "e"})},
        // A comment takes its line break with it.
        TWordsCase{"Comment", "intro #2 end", TWords({"intro"})},
        TWordsCase{"CommentToTheLineBreak", "#x\nintro a #y\nb", TWords({"intro", "a", "b"})},
        TWordsCase{"HashInsideAWordOrAfterATab", "a#b\t#c '#d'", TWords({"a#b", "#c", "#d"})},
        TWordsCase{"HashAfterAQuotedBlank", "a\\ #b\nc", TWords({"a c"})},
        TWordsCase{"UnclosedSingleQuote", "it's", std::nullopt},
        TWordsCase{"UnclosedDoubleQuote", "\"unclosed", std::nullopt},
        TWordsCase{"EscapedClosingQuote", "\"a\\\"", std::nullopt},
        TWordsCase{"BackslashAtTheEnd", "ends with \\", std::nullopt},
        TWordsCase{"CommentMarkAtTheEnd", "a #", std::nullopt},
        TWordsCase{"Utf8",
                   "caf\xC3\xA9 \xC3\xBC"
                   "ber",
                   TWords({"caf\xC3\xA9",
                           "\xC3\xBC"
                           "ber"})}));

}  // namespace
}  // namespace welcome
