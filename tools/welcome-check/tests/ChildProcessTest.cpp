// The programs the checker starts: what they say comes back line by line, and the deadlines hold
// even for a program that says nothing and never ends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDisc.h"

namespace welcome::check {
namespace {

// The deadline is a fixed instant counted from this call, so a caller that waits several times
// must call it again for each wait.
TDeadline In(std::chrono::milliseconds wait) { return std::chrono::steady_clock::now() + wait; }

constexpr std::chrono::seconds kLongEnough{20};

// Each read gets a fresh twenty seconds, so the bound holds per line and not for the whole output.
// The loop stops at the first empty answer, whether the output ended or the wait ran out.
std::vector<std::string> AllLines(TChildProcess& child) {
  std::vector<std::string> lines;
  while (const auto line = child.ReadLine(In(kLongEnough))) lines.push_back(*line);
  return lines;
}

TEST(ChildProcess, GivesItsLinesItsExitCodeAndItsComplaintsOfThisRunOnly) {
  const testing::TTempDisc folder;
  // A longer complaint of an earlier run must not show through this run's shorter one.
  folder.Write("errors.log", "an earlier run's complaint\n");
  folder.Write("input.txt", "from the file\n");
  // The script mixes every channel: the line read comes from input.txt, NAME from the environment,
  // and "last" has no line end yet must still come back as a line.
  TChildProcess child(
      {"/bin/sh", "-c", "read line; printf 'one\\n%s %s\\nlast' \"$line\" \"$NAME\"; echo said >&2; exit 3"},
      EnvironmentWith({"NAME=named"}), -1, folder.PathOf("errors.log"), folder.PathOf("input.txt"));
  ASSERT_TRUE(child.Started()) << child.Failure();
  EXPECT_EQ(AllLines(child), (std::vector<std::string>{"one", "from the file named", "last"}));
  EXPECT_EQ(child.Finish(In(kLongEnough)), 3);
  std::ifstream errors(folder.PathOf("errors.log"), std::ios::binary);
  // The whole file is compared, so any rest of the longer earlier text would show here.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors), {}), "said\n");
}

TEST(ChildProcess, ReadsNothingFromTheCheckersOwnInput) {
  TChildProcess child({"/bin/cat"}, EnvironmentWith({}));
  ASSERT_TRUE(child.Started()) << child.Failure();
  EXPECT_EQ(child.ReadLine(In(kLongEnough)), std::nullopt);
  EXPECT_EQ(child.Finish(In(kLongEnough)), 0);
}

TEST(ChildProcess, ASilentProgramIsEndedAtItsDeadline) {
  TChildProcess child({"/bin/sleep", "600"}, EnvironmentWith({}));
  ASSERT_TRUE(child.Started()) << child.Failure();
  // An empty answer here means the deadline passed, while with cat above it means the output
  // ended.
  EXPECT_EQ(child.ReadLine(In(std::chrono::milliseconds(100))), std::nullopt);
  // The program would sleep for 600 seconds, so -1 stands for a run that was ended without an exit
  // code of its own.
  EXPECT_EQ(child.Finish(In(std::chrono::milliseconds(100))), -1);
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy) {
  const TChildProcess child({"/nonexistent/program"}, EnvironmentWith({}));
  EXPECT_FALSE(child.Started());
  EXPECT_FALSE(child.Failure().empty());
  EXPECT_TRUE(FindOnPath("sh").starts_with('/'));
  EXPECT_EQ(FindOnPath("welcome-no-such-program"), "");
}

}  // namespace
}  // namespace welcome::check
