#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "TempDisc.h"
#include "app/SingleInstanceGuard.h"
#include "platform/Toolkit.h"
#include "platform/posix/FileDescriptor.h"

namespace welcome::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char* kName = "TessalineMutex_tsHelpViewer";

// Abstract socket names are shared by every process of the network namespace: a launcher or another
// test that runs beside these would hold the launcher's own names, so these tests use a stem of their own.
std::string OwnSocketStem() { return std::string(kName) + ".test" + std::to_string(getpid()); }

// Points the guard at a runtime folder of the test's own for as long as the test runs.
class RuntimeFolder : public ::testing::Test {
 protected:
  RuntimeFolder() : FFolder(fs::path(FDisc.Folder()) / "runtime") {
    fs::create_directory(FFolder);
    fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::replace);
    if (const char* previous = getenv("XDG_RUNTIME_DIR")) FPrevious = previous;
    setenv("XDG_RUNTIME_DIR", FFolder.c_str(), 1);
  }
  ~RuntimeFolder() override {
    if (FPrevious) {
      setenv("XDG_RUNTIME_DIR", FPrevious->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  fs::path LockFile() const { return FFolder / (std::string(kName) + ".lock"); }

  TTempDisc FDisc;
  fs::path FFolder;
  std::optional<std::string> FPrevious;
};

// An account without a runtime folder (no session named one, the system made none) still gets one copy
// at a time, through a name that needs no folder and is gone with the process.
TEST_F(RuntimeFolder, WithoutAnyRuntimeFolderTheNameNeedsNoFile) {
  unsetenv("XDG_RUNTIME_DIR");
  if (fs::exists("/run/user/" + std::to_string(geteuid())))
    GTEST_SKIP() << "this account has a runtime folder";
  const std::string stem = OwnSocketStem();
  {
    const auto first = AcquireSingleInstance(stem.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
  }
  EXPECT_NE(AcquireSingleInstance(stem.c_str()), nullptr);
}

// Whoever binds the name without listening, as another account can, cannot be told from a copy that is
// just starting: the launcher starts all the same, and still only once.
TEST_F(RuntimeFolder, WithoutAnyRuntimeFolderANameBoundByAnyoneElseStillAllowsOneCopyOnly) {
  unsetenv("XDG_RUNTIME_DIR");
  if (fs::exists("/run/user/" + std::to_string(geteuid())))
    GTEST_SKIP() << "this account has a runtime folder";
  const std::string stem = OwnSocketStem();
  const std::string name = stem + "." + std::to_string(geteuid());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  name.copy(address.sun_path + 1, name.size());
  const TFileDescriptor squatter(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(squatter);
  // Someone else holding the name already serves as well.
  (void)bind(squatter.Get(), reinterpret_cast<const sockaddr*>(&address),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
  {
    const auto first = AcquireSingleInstance(stem.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
  }
  EXPECT_NE(AcquireSingleInstance(stem.c_str()), nullptr);
}

TEST_F(RuntimeFolder, OneHolderAtATimeAndNothingLeftAfterIt) {
  {
    const auto first = AcquireSingleInstance(kName);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(AcquireSingleInstance(kName), nullptr);  // a second copy gives way
  }
  EXPECT_FALSE(fs::exists(LockFile()));
  EXPECT_NE(AcquireSingleInstance(kName), nullptr);
}

TEST_F(RuntimeFolder, AnyHolderOfTheLockKeepsTheLauncherFromStartingAndItsFileBlocksNothing) {
  const int holder = open(LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(AcquireSingleInstance(kName), nullptr);
  // What a copy that was killed leaves: the file, unlocked.
  close(holder);
  EXPECT_NE(AcquireSingleInstance(kName), nullptr);
}

TEST_F(RuntimeFolder, AFolderTheGuardCannotTrustIsAStartFailureThatNamesIt) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
  } cases[] = {
      {"missing", [](const fs::path& folder) { fs::remove(folder); }, "cannot open the runtime folder"},
      {"writable by others",
       [](const fs::path& folder) { fs::permissions(folder, fs::perms::all, fs::perm_options::replace); },
       "is not private to this user"},
      {"a file, not a folder",
       [](const fs::path& folder) {
         fs::remove(folder);
         FILE* file = fopen(folder.c_str(), "w");
         fclose(file);
       },
       "cannot open the runtime folder"},
      {"a link in place of the lock file",
       [this](const fs::path&) { fs::create_symlink(FFolder / "elsewhere", LockFile()); }, "cannot open"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(FFolder);
    fs::create_directory(FFolder);
    fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::replace);
    test.make(FFolder);
    try {
      AcquireSingleInstance(kName);
      ADD_FAILURE() << "no start failure";
    } catch (const TToolkitFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find(test.said), std::string::npos) << failure.what();
      EXPECT_NE(std::string(failure.what()).find(FFolder.string()), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
}  // namespace welcome::testing
