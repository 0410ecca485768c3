#include <gtest/gtest.h>

#include <string>

#include "util/AsciiText.h"

namespace welcome::testing {
namespace {

TEST(AsciiText, FoldsOnlyAsciiLetters) {
  const struct {
    std::string Text;
    std::string Lower;
  } cases[] = {
      {"", ""},
      {"INSTALL_APP", "install_app"},
      {"JavaScript:", "javascript:"},
      {"@[`{", "@[`{"},                  // the neighbours of A-Z and a-z stay
      {"\xC3\x84pfel", "\xC3\x84pfel"},  // UTF-8 letters stay as they are
      {"\xC4\xD6\xDC", "\xC4\xD6\xDC"},  // and so do Windows-1252 capitals
      {std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(LowerAscii(c.Text), c.Lower) << c.Text;
}

TEST(AsciiText, ComparesIgnoringAsciiCase) {
  const struct {
    std::string_view Text;
    std::string_view Other;
    bool Equal;
    bool Starts;
    bool Ends;
  } cases[] = {
      {"", "", true, true, true},
      {"Title", "title", true, true, true},
      {"Title", "TITLE", true, true, true},
      {"Titles", "title", false, true, false},
      {"my title", "TITLE", false, false, true},
      {"Tit", "title", false, false, false},          // shorter than what it is compared with
      {"\xC3\x84", "\xC3\xA4", false, false, false},  // not ASCII: no folding
      {"file:///x", "FILE:", false, true, false},
      {"[", "{", false, false, false},  // 0x5B and 0x7B differ by the case bit only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualIgnoringCase(c.Text, c.Other), c.Equal) << c.Text << " / " << c.Other;
    EXPECT_EQ(StartsWithIgnoringCase(c.Text, c.Other), c.Starts) << c.Text << " / " << c.Other;
    EXPECT_EQ(EndsWithIgnoringCase(c.Text, c.Other), c.Ends) << c.Text << " / " << c.Other;
  }
}

TEST(AsciiText, PutsAMessageOnOneLine) {
  const struct {
    std::string Text;
    std::string Line;
  } cases[] = {
      {"", ""},
      {"no display", "no display"},
      {"cannot open display\n", "cannot open display"},
      {"first\r\nsecond", "first second"},
      {"first\n\n\nsecond", "first second"},
      {"first \nsecond", "first second"},
      {"\nfirst", "first"},
      {"trailing  ", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(OneLine(c.Text), c.Line) << c.Text;
}

}  // namespace
}  // namespace welcome::testing
