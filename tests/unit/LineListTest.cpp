#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDisc.h"
#include "dialog/LineList.h"

namespace welcome::testing {
namespace {

std::vector<std::string> LinesOf(std::string text) {
  TLineList list;
  list.SetText(std::move(text));
  return {list.Lines().begin(), list.Lines().end()};
}

TEST(LineList, SplitsAtEveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\n\rb"), (Lines{"a", "", "b"}));  // LF CR ends two lines
  EXPECT_EQ(LinesOf("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf(""), Lines{});
  EXPECT_EQ(LinesOf(std::string("a\nb\0c\nd", 7)), (Lines{"a", "b"}));  // the text ends at the first NUL
}

TEST(LineList, LooksUpTheFirstLineWhoseKeyMatchesIgnoringCase) {
  TLineList list;
  list.SetText(
      "[Section]\nno equals sign\nTITLE=first\ntitle=second\n Title=blank before\nApp==x= y \nEmpty=");
  EXPECT_EQ(list.Value("Title"), "first");
  EXPECT_EQ(list.Value("app"), "=x= y ");
  EXPECT_EQ(list.Value("Empty"), "");
  EXPECT_EQ(list.IndexOfName("Empty"), 6);
  EXPECT_EQ(list.IndexOfName("Section"), -1);
  EXPECT_EQ(list.IndexOfName("[Section]"), -1);
  EXPECT_EQ(list.IndexOfName(" Title"), 4);
}

TEST(LineList, LoadFromFileReadsBytesUnchangedAndFailsOnMissingFile) {
  TTempDisc disc;
  disc.Write("System\\info.ini", "\xEF\xBB\xBFTitle=A\r\nApp=B\r\n");
  TLineList list;
  ASSERT_TRUE(list.LoadFromFile(disc.PathOf("System\\info.ini")));
  EXPECT_EQ(list.Value("Title"), "");  // the byte-order mark stays part of the first key
  EXPECT_EQ(list.Value("\xEF\xBB\xBFTitle"), "A");
  EXPECT_EQ(list.Value("App"), "B");

  EXPECT_FALSE(list.LoadFromFile(disc.PathOf("System\\missing.ini")));
  EXPECT_TRUE(list.Lines().empty());
}

}  // namespace
}  // namespace welcome::testing
