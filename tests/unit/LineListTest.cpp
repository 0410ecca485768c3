#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDisc.h"
#include "dialog/LineList.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::testing {
namespace {

using namespace std::string_literals;

constexpr size_t kMost = 1024;

// The settings as the launcher reads them, through the recording desktop.
bool ReadAsTheLauncherDoes(const std::string& path, size_t most, TLineList& list) {
  TRecordingDesktop desktop;
  return ReadSettingsLines(desktop, path, most, list);
}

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

TEST(LineList, ReadsTheFileBytesUnchangedAndFailsOnMissingFile) {
  TTempDisc disc;
  disc.Write("System\\info.ini", "\xEF\xBB\xBFTitle=A\r\nApp=B\r\n");
  TLineList list;
  ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\info.ini"), kMost, list));
  EXPECT_EQ(list.Value("Title"), "");  // the byte-order mark stays part of the first key
  EXPECT_EQ(list.Value("\xEF\xBB\xBFTitle"), "A");
  EXPECT_EQ(list.Value("App"), "B");

  EXPECT_FALSE(ReadAsTheLauncherDoes(disc.PathOf("System\\missing.ini"), kMost, list));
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
  EXPECT_FALSE(ReadAsTheLauncherDoes(disc.PathOf("System\\pipe.ini"), kMost, list));
  EXPECT_FALSE(ReadAsTheLauncherDoes(disc.PathOf("System\\zero.ini"), kMost, list));
  EXPECT_FALSE(ReadAsTheLauncherDoes(disc.PathOf("System"), kMost, list));
  // A link to a plain file is read.
  EXPECT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\link.ini"), kMost, list));
  EXPECT_EQ(list.Value("Title"), "x");
}

struct TBoundCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Lines;
};

// The read stops at a bound: a line the bound cuts has not ended and counts for nothing, so a value is
// never read shorter than it was written.
TEST(LineList, ReadsNoFurtherThanItsBound) {
  const std::string upToTheBound = std::string(10, 'x') + "\r\n";
  const TBoundCase cases[] = {
      {"a file that ends at the bound", "Title=A\r\nApp=B", {"Title=A", "App=B"}},
      {"a line cut by the bound", "Title=A\r\nApp=Bcut off", {"Title=A"}},
      {"a line end just at the bound", "Title=A\r\nApp=BB\r\nExtra=C", {"Title=A", "App=BB"}},
      {"the CR of a CR LF as the last byte", "Title=A\r\nApp=BBBB\r\nExtra=C", {"Title=A", "App=BBBB"}},
      {"one line longer than the bound", "Title=" + std::string(40, 'y'), {}},
      {"a NUL within the bound", "Title=A\nApp=B\0"s + std::string(40, 'z'), {"Title=A", "App=B"}},
      {"a NUL just past the bound", "Title=A\r\nApp=BBBBB\0"s, {"Title=A", "App=BBBBB"}},
  };
  TTempDisc disc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    disc.Write("System\\info.ini", c.Text);
    TLineList list;
    ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\info.ini"), 18, list));
    EXPECT_EQ(std::vector<std::string>(list.Lines().begin(), list.Lines().end()), c.Lines);
  }
}

// A huge file, even one that takes no room on the disc, is not read beyond the bound nor beyond its
// first NUL: a sparse file of 3 GiB reads as fast as a small one.
TEST(LineList, AHugeSparseFileIsNotReadWhole) {
  TTempDisc disc;
  disc.Write("System\\info.ini", "Title=Huge\r\n");
  std::filesystem::resize_file(disc.PathOf("System\\info.ini"), 3ULL << 30);
  TLineList list;
  ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\info.ini"), size_t{1024} * 1024, list));
  EXPECT_EQ(list.Value("Title"), "Huge");
  // The zeros that the file is made of end its text: the line before them is whole.
  disc.Write("System\\info.ini", "Title=" + std::string(100, 'x'));
  std::filesystem::resize_file(disc.PathOf("System\\info.ini"), 3ULL << 30);
  ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\info.ini"), size_t{1024} * 1024, list));
  EXPECT_EQ(list.Value("Title"), std::string(100, 'x'));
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
  ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\late.ini"), kMost * 1024, list));
  EXPECT_EQ(list.Lines().size(), 2U);
  EXPECT_EQ(list.Value("App"), "");
  ASSERT_TRUE(ReadAsTheLauncherDoes(disc.PathOf("System\\sparse.ini"), kMost, list));
  EXPECT_EQ(list.Value("Title"), "z");
  EXPECT_EQ(list.Lines().size(), 1U);
}

}  // namespace
}  // namespace welcome::testing
