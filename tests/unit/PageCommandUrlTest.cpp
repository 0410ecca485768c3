/*
 * Checks two string functions: MatchPageCommand, which finds a command and cuts out its argument,
 * and IsScriptUrl, which tells script URLs from others.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialog/PageCommandUrl.h"

namespace welcome::testing {
namespace {

// In the third row the prefix fills positions 0 to 19 and the end is found at 19, before position
// 20 where an argument would start, so the argument is empty. The command is still Doit, as in
// every row.
TEST(PageCommandUrl, ArgumentRunsFromThePrefixToTheFirstEndOfTheWholeUrl) {
  const struct {
    std::string Url;
    std::string Argument;
  } cases[] = {
      {"javascript:ts_doit('A')", "A"},
      {"javascript:ts_doit('A')B')", "A"},
      {"javascript:ts_doit(')", ""},  // the end overlaps the prefix
      {"javascript:x')javascript:ts_doit('A')", ""},
      {"javascript:ts_doit('A", ""},
      {"javascript:ts_doit('a b\n%20;')", "a b\n%20;"},
  };
  for (const auto& c : cases) {
    const TPageCommandMatch match = MatchPageCommand(c.Url);
    EXPECT_EQ(match.Command, TPageCommand::Doit) << c.Url;
    EXPECT_EQ(match.Argument, c.Argument) << c.Url;
  }
}

// Unlike the command prefixes, the scheme matches in any letter case. The NUL row passes its
// length, 1 + 11 = 12, because the string would otherwise stop at the NUL and be empty.
TEST(PageCommandUrl, ScriptUrlAsTheEngineReadsIt) {
  const struct {
    std::string Url;
    bool Script;
  } cases[] = {
      {"javascript:void(0)", true},
      {"JavaScript:void(0)", true},
      {" \t\r\n\f\v\x01javascript:", true},
      {std::string("\0javascript:", 12), true},
      {"java\tscr\nipt\r:x", true},
      {"javascript", false},
      {"javascript :x", false},
      {"\x7fjavascript:x", false},
      {"vbscript:x", false},
      {"about:blank#javascript:x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsScriptUrl(c.Url), c.Script) << c.Url;
}

}  // namespace
}  // namespace welcome::testing
