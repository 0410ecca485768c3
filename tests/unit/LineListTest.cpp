#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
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

// Only a plain file is read: a named pipe would wait for a writer forever, a device never ends.
TEST(LineList, RefusesPipesAndDevices) {
  TTempDisc disc;
  disc.MakeFolder("System");
  ASSERT_EQ(mkfifo(disc.PathOf("System\\pipe.ini").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", disc.PathOf("System\\zero.ini"));
  disc.Write("System\\real.ini", "Title=x");
  std::filesystem::create_symlink(disc.PathOf("System\\real.ini"), disc.PathOf("System\\link.ini"));
  TLineList list;
  EXPECT_FALSE(list.LoadFromFile(disc.PathOf("System\\pipe.ini")));
  EXPECT_FALSE(list.LoadFromFile(disc.PathOf("System\\zero.ini")));
  EXPECT_FALSE(list.LoadFromFile(disc.PathOf("System")));
  EXPECT_TRUE(list.LoadFromFile(disc.PathOf("System\\link.ini")));  // a link to a plain file is read
  EXPECT_EQ(list.Value("Title"), "x");
}

// The text ends at its first NUL, and the read stops there: a settings file of a gigabyte of zeros
// after its lines (a sparse one takes no disc space) is read as its lines alone.
TEST(LineList, ReadsUpToTheFirstNulAndNoFurther) {
  TTempDisc disc;
  const std::string longLine =
      "Note=" + std::string(size_t{100} * 1024, 'a') + "\r\n";  // past the first read
  disc.Write("System\\late.ini", "Title=x\r\n" + longLine + std::string("\0App=y\r\n", 8));
  disc.Write("System\\sparse.ini", "Title=z\r\n");
  std::filesystem::resize_file(disc.PathOf("System\\sparse.ini"), std::uintmax_t{1} << 30);
  TLineList list;
  ASSERT_TRUE(list.LoadFromFile(disc.PathOf("System\\late.ini")));
  EXPECT_EQ(list.Lines().size(), 2U);
  EXPECT_EQ(list.Value("App"), "");
  ASSERT_TRUE(list.LoadFromFile(disc.PathOf("System\\sparse.ini")));
  EXPECT_EQ(list.Value("Title"), "z");
  EXPECT_EQ(list.Lines().size(), 1U);
}

}  // namespace
}  // namespace welcome::testing
